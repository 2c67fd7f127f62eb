/*
 * Builds the key-assignment slots of the current control surface (TMate2, FlexControl, keypad pod
 * or remote pod) and picks each slot's function by its saved name. FillSlots clears every slot and
 * gives it the surface's own leading entries and then the offered functions. The Setup functions
 * match that surface's saved texts against the entry names, and SlotAction turns a slot's
 * selection into its action code. The Load functions choose a single surface from the flags:
 * FlexControl first, then TMate2, then a pod.
 */
#include "devices/surface_keys.h"

#include <cstdio>
#include <cstring>

#include "base/device_options.h"
#include "civ/accessory_ports.h"
#include "civ/civ_options.h"
#include "devices/keypad_pod.h"

// Saved key names per surface, one row of up to 127 characters per key, matched against entry
// names by SelectSlotText.
char g_flexkeys[11][128];
char g_tmate2keys[11][128];
char g_podkeys[14][128];

// Entry lists and selections of every slot, rebuilt by FillSlots for g_slotsurface.
AssignmentSlot g_slots[kAssignmentSlots];
Surface g_slotsurface = Surface::RemotePod;

namespace {
// Slots of the eleven saved keys of the TMate2 and the FlexControl, in the
// order of their key tables; their slot 3 comes from a key that is read only.
constexpr int kElevenKeySlots[11] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13};

// Folds only the ASCII letters A to Z, so matching ignores case just for those.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when text is a case-blind prefix of entry; an empty text matches every entry.
bool BeginsWith(const char* entry, const char* text) {
    for (; *text; ++entry, ++text)
        if (!*entry || Lower(*entry) != Lower(*text)) return false;
    return true;
}

// The two leading entries of a pod key row, the digit and "UP n": both put
// VFO B n kHz above VFO A with split on (key 0 counts 10). Typing a
// frequency needs no entry: after Enter every digit key types.
void PodDigitEntries(AssignmentSlot& s, std::uint8_t key) {
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kUps[10] = {"UP 10", "UP 1", "UP 2", "UP 3", "UP 4",
                                         "UP 5",  "UP 6", "UP 7", "UP 8", "UP 9"};
    // key must be '0' to '9'; '0' picks index 0, whose up entry is "UP 10".
    const int d = key - '0';
    s.entries.push_back({kDigits[d], kActNumericOffset});
    s.entries.push_back({kUps[d], kActNumericOffset});
}

void AppendFunctions(AssignmentSlot& s) {
    for (const FunctionEntry& e : OfferedFunctions()) s.entries.push_back(e);
}

// Without a slot map, text i goes to slot i.
void SelectTexts(const char (*texts)[128], int count, const int* slots) {
    for (int i = 0; i < count; ++i) SelectSlotText(slots ? slots[i] : i, texts[i]);
}
}  // namespace

const char* SlotCaptionFor(Surface s, int slot) {
    // Out-of-range slots get an empty caption, and the remote pod takes its own caption.
    if (slot < 0 || slot >= kAssignmentSlots) return "";
    const SlotCaption& c = kSlotCaptions[slot];
    switch (s) {
    case Surface::TMate2: return c.tmate2;
    case Surface::FlexControl: return c.flex;
    case Surface::KeypadPod: return c.pod;
    case Surface::RemotePod: break;
    }
    return c.remotePod;
}

int SlotForKey(std::uint8_t code) {
    // Clears the release bit so that a key's press and release find the same slot; the result is
    // -1 when no slot has the code.
    code &= std::uint8_t(~kKeyRelease);
    for (int i = 0; i < kAssignmentSlots; ++i)
        if (kSlotKeyCodes[i] == code) return i;
    return -1;
}

int SlotAction(int slot) {
    if (slot < 0 || slot >= kAssignmentSlots) return 0;
    const AssignmentSlot& s = g_slots[slot];
    // An empty slot, such as the TMate2's slots 4 and 5, or a selection out of range gives action
    // 0.
    if (s.selection < 0 || s.selection >= int(s.entries.size())) return 0;
    return s.entries[std::size_t(s.selection)].action;
}

int SelectSlotText(int slot, const char* text) {
    if (slot < 0 || slot >= kAssignmentSlots) return 0;
    AssignmentSlot& s = g_slots[slot];
    // The selection falls back to entry 0 when text is null or nothing matches.
    s.selection = 0;
    if (!text) return 0;
    // The whole name first: "Tune" is "Tune", not the "Tuner On" above it.
    for (std::size_t i = 0; i < s.entries.size(); ++i)
        if (BeginsWith(s.entries[i].name, text) && std::strlen(s.entries[i].name) == std::strlen(text)) {
            s.selection = int(i);
            return s.selection;
        }
    // Then the first entry that begins with the text, e.g. "up" on FlexControl slot 0 picks "UP
    // B+1".
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        if (BeginsWith(s.entries[i].name, text)) {
            s.selection = int(i);
            break;
        }
    }
    return s.selection;
}

// A pod counts as configured when its port setting starts with C in either case.
bool PodConfigured() { return g_pegasuscomport[0] == 'C' || g_pegasuscomport[0] == 'c'; }

void FillSlots(Surface surface) {
    g_slotsurface = surface;
    // A keypad pod raises g_functioncount to kFunctionsAll before the lists are built.
    if (surface == Surface::KeypadPod) g_functioncount = kFunctionsAll;
    for (int slot = 0; slot < kAssignmentSlots; ++slot) {
        AssignmentSlot& s = g_slots[slot];
        s.entries.clear();
        s.selection = 0;
        const std::uint8_t key = kSlotKeyCodes[slot];
        switch (surface) {
        case Surface::TMate2:
            // TMate2 slots 0 to 2 hold only the knob functions; continue skips the offered
            // functions.
            if (slot <= 2) {
                for (const FunctionEntry& e : g_knobfunctions) s.entries.push_back(e);
                continue;
            }
            if (slot == 4 || slot == 5) continue;  // the TMate2 has no such keys
            break;
        case Surface::FlexControl:
            if (slot == 4 || slot == 5) continue;
            // FlexControl's leading entry: slots 0 to 2 and 12 step B by 1, slots 6 to 8 and 13 by
            // 2, and the rest by 5.
            if (slot <= 2 || slot == 12)
                s.entries.push_back({"UP B+1", kActUpB1});
            else if ((slot >= 6 && slot <= 8) || slot == 13)
                s.entries.push_back({"UP B+2", kActUpB2});
            else
                s.entries.push_back({"UP B+5", kActUpB5});
            break;
        case Surface::KeypadPod:
        case Surface::RemotePod:
            // Pod slots 0 to 2 and the '.' key step B by 1; every other key is a digit and gets
            // its two numeric entries.
            if (slot <= 2 || key == '.')
                s.entries.push_back({"UP B+1", kActUpB1});
            else
                PodDigitEntries(s, key);
            break;
        }
        AppendFunctions(s);
    }
}

void SetupPodSlots() {
    // A pod state of 2 or more is kept; a lower one follows whether the port is set.
    if (g_podstate < 2) g_podstate = PodConfigured() ? 1 : 0;
    FillSlots(PodConfigured() ? Surface::KeypadPod : Surface::RemotePod);
    SelectTexts(g_podkeys, 14, nullptr);
}

void SetupTMate2Slots() {
    FillSlots(Surface::TMate2);
    SelectTexts(g_tmate2keys, 11, kElevenKeySlots);
    // Slot 3 is set on its own, after the eleven saved rows.
    SelectSlotText(3, g_tm2leftbutton);
}

void SetupFlexSlots() {
    FillSlots(Surface::FlexControl);
    SelectTexts(g_flexkeys, 11, kElevenKeySlots);
    SelectSlotText(3, g_flxknoblong);
}

void LoadPodKeys() {
    // Only one surface loads: the FlexControl knob wins, then the TMate2, and otherwise the pod.
    if (!g_flexknob && !g_usetmate2) SetupPodSlots();
}

void LoadTMate2Keys() {
    if (!g_flexknob && g_usetmate2) SetupTMate2Slots();
}

void LoadFlexKeys() {
    if (g_flexknob) SetupFlexSlots();
}
