/*
 * Keeps a ring buffer of CW text waiting to be sent, plus the keyboard panel that shows that text
 * and a paddle echo line. Text reaches the ring through CwKeyboardChar, whether typed, expanded
 * from the five memories by memgen, or read from a file by SendTextFile. Append stores each
 * character and arms TIMER_CW_ELEMENT, which drains the ring elsewhere. g_cwget and g_cwput index
 * the ring, and setting get equal to put empties it; StopCwSending, ShowKeyboard and the
 * pending-clear flag all rely on this. Showing, hiding, popping out and destroying the panel save
 * its position separately for the child and popped-out states.
 */
#include "devices/cw_keyboard.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/settings_store.h"
#include "base/shell_ops.h"
#include "base/trace_log.h"
#include "civ/transmit_record.h"
#include "civ/civ_options.h"
#include "civ/civ_timers.h"
#include "civ/engine_options.h"
#include "civ/frequency_options.h"
#include "devices/cat_out.h"
#include "devices/control_surfaces.h"
#include "devices/cw_keyer.h"
#include "devices/cw_panel.h"
#include "devices/key_events.h"
#include "devices/keyer.h"
#include "devices/keying.h"
#include "devices/remote_link.h"
#include "panel/pop_out_panel.h"
#include "panel/swl_panel.h"
#include "platform/profile.h"

// Five memory texts of kCwMacroSize chars each, expanded by memgen.
char g_cwmacro[5][kCwMacroSize] = {};
// Every read or write of the ring here checks for null first. While it is null, typed characters
// are dropped, but Append still arms the element timer.
std::uint8_t* g_cwring = nullptr;
// g_cwget is the next character to send and g_cwput the next free slot; when they are equal the
// ring is empty.
int g_cwget = 0;
int g_cwput = 0;
// Snapshot of the ring indexes, taken by memgen after a memory that contained a pause code.
int g_cwmemget = 0;
int g_cwmemput = 0;
int g_cwelement = 0;
int g_cwsendenabled = 1;
int g_cwtakesinput = 0;
// Counts up to kSentCountLimit and then wraps to 0. CwRingText shows this many '#' ahead of the
// pending text.
int g_cwsentcount = 0;
int g_cwclearonbreakin = 0;
// When set, the next typed character or memory first empties the ring and clears this flag.
int g_cwclearpending = 0;
// Holds kCwEchoLength characters plus the terminator.
char g_cwecholine[kCwEchoLength + 1] = "";

namespace {
// Only the newest 400 pending characters go to the panel.
constexpr int kShownPending = 400;
constexpr int kSentCountLimit = 35;
constexpr unsigned kEsc = 27, kBackspace = 8;
constexpr std::uint8_t kClearBuffer = 0x0A;  // keyer: drop what it has not sent
constexpr unsigned kRemoteTyped = 2;         // remote message: typed characters
constexpr unsigned kIdStartMs = 1000;        // the identification starts after the mode change
// The pod keys of keyer buttons 6..11 (F6..F11).
constexpr int kPodKeys[6] = {'6', '7', '8', '9', '0', 17};

// Per-memory guard set for the whole of memgen. A memory containing "#n" that leads back to itself
// would otherwise recurse without end.
int g_membusy[5] = {};

// memgen writes "%d" as 256 - d, so "%1" is 255 and "%9" is 247; this range covers exactly those
// codes.
bool IsPauseCode(unsigned c) { return c >= 247 && c <= 255; }

void SendToServer(unsigned c) {
    const std::uint8_t b = std::uint8_t(c);
    sendtopartner(&b, 1, kRemoteTyped);
}

void ShowEchoLine() {
    if (g_cwpanel) g_cwpanel->ShowEcho(g_cwecholine);
}

void ClearRingAndEcho() {
    g_cwget = g_cwput;
    g_cwecholine[0] = '\0';
    ShowEchoLine();
    ShowCwRing();
}

// The timer is armed only while sending is enabled, and, in word-send mode, only on a word
// separator. It is armed with 1000 ms during an identification and 1 ms otherwise.
void Append(unsigned c) {
    if (g_cwsendenabled && (IsWordSeparator(int(c)) || !g_wordsend))
        SetCivTimer(TIMER_CW_ELEMENT, g_doingcwid ? kIdStartMs : 1);
    if (!g_cwring) return;
    g_cwring[g_cwput] = std::uint8_t(c);
    const int next = (g_cwput + 1) % kCwRingSize;
    // One slot stays free: a full ring would look empty.
    if (next != g_cwget) g_cwput = next;
    ShowCwRing();
}

void SetSpeedText(const char* text) {
    if (g_swlpanel) g_swlpanel->ShowCwSpeed(text);
}
}  // namespace

bool IsWordSeparator(int c) { return c == ' ' || c == ',' || c == '.' || c == '?'; }

void CwProsigns(char out[5]) {
    out[0] = g_btchar[0];
    out[1] = g_skchar[0];
    out[2] = g_archar[0];
    out[3] = g_knchar[0];
    out[4] = g_aachar[0];
}

bool IsCwCharacter(unsigned c) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || IsPauseCode(c)) return true;
    if (std::strchr(" ,.|/?@", int(c)) && c != 0) return true;
    char p[5];
    CwProsigns(p);
    for (char x : p)
        if (x && unsigned(static_cast<unsigned char>(x)) == c) return true;
    return false;
}

// The double modulo keeps the count within 0..size-1 after put wraps below get. For example, with
// get at size-3 and put at 2, 5-size becomes 5.
int CwRingPending() { return ((g_cwput - g_cwget) % kCwRingSize + kCwRingSize) % kCwRingSize; }

bool CwRingHasWordBreak() {
    // With word-send off, any pending text counts as ready; otherwise a separator must be queued
    // before Echo releases more text.
    if (!g_wordsend) return true;
    if (!g_cwring) return false;
    for (int i = g_cwget; i != g_cwput; i = (i + 1) % kCwRingSize)
        if (IsWordSeparator(g_cwring[i])) return true;
    return false;
}

// Bytes with the high bit set (the pause codes 247..255) are shown as 'R'.
std::string CwRingText() {
    std::string line(std::size_t(g_cwsentcount), '#');
    const int pending = CwRingPending();
    const int shown = pending > kShownPending ? kShownPending : pending;
    // Starting at pending - shown skips the oldest excess, so the newest characters are the ones
    // shown.
    for (int k = pending - shown; k < pending && g_cwring; ++k) {
        const std::uint8_t c = g_cwring[(g_cwget + k) % kCwRingSize];
        line += (c & 0x80) ? 'R' : char(c);
    }
    return line;
}

void ShowCwRing() {
    // Nothing is shown while an identification is being sent.
    if (g_doingcwid) return;
    if (g_cwpanel) g_cwpanel->ShowPending(CwRingText());
}

// A nonzero g_keyerstate means the keyboard is open; StopCwSending moves state 2 back to 1.
bool CwKeyboardOn() { return g_keyerstate != 0; }

void CountCwSent() {
    if (++g_cwsentcount > kSentCountLimit) g_cwsentcount = 0;
}

// Kills the element timer, empties the ring and echo, and returns state 2 to 1. A running keyer
// (type 2) is also told to drop the characters it has buffered, and the in-flight count is reset.
void StopCwSending() {
    KillCivTimer(TIMER_CW_ELEMENT);
    ClearRingAndEcho();
    g_cwelement = 0;
    if (g_keyerstate == 2) g_keyerstate = 1;
    if (g_keyertype == 2) SendToYalt(&kClearBuffer, 1);
    g_yaltinflight = 0;
}

// When the line is full, it shifts left by one so it scrolls, keeping the newest kCwEchoLength
// characters.
void AddPaddleEcho(char c) {
    const std::size_t n = std::strlen(g_cwecholine);
    if (n < std::size_t(kCwEchoLength)) {
        g_cwecholine[n] = c;
        g_cwecholine[n + 1] = '\0';
    } else {
        std::memmove(g_cwecholine, g_cwecholine + 1, std::size_t(kCwEchoLength) - 1);
        g_cwecholine[kCwEchoLength - 1] = c;
        g_cwecholine[kCwEchoLength] = '\0';
    }
    ShowEchoLine();
}

// Upper case is folded to lower. CW characters are queued unless the transmitter is held, and
// backspace removes the newest unsent character. Esc stops sending and ends any identification.
// Any other character is only forwarded to the server, and only when acting as a client.
void CwKeyboardChar(unsigned c) {
    if (g_cwpopout && g_cwpanel && g_cwpanel->IsWindowVisible()) {
        g_cwpanel->BringWindowToTop();
        g_cwpanel->SetFocus();
    }
    // Emptying the ring before the character means a pending clear starts a fresh buffer with this
    // character.
    if (g_cwclearpending) {
        g_cwclearpending = 0;
        g_cwget = g_cwput;
    }
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (IsCwCharacter(c)) {
        // A closing program sends no more CW, whoever types it.
        if (TransmitterHeld()) return;
        Append(c);
        return;
    }
    if (c == kBackspace) {
        // Only put moves back, wrapping through + kCwRingSize; an empty ring is left alone.
        if (g_cwput != g_cwget) g_cwput = (g_cwput + kCwRingSize - 1) % kCwRingSize;
        ShowCwRing();
        return;
    }
    if (c == kEsc) {
        StopCwSending();
        if (g_client) SendToServer(kEsc);
        EndIdentification();
        return;
    }
    // Queued CW characters return above, so this forwarding reaches only non-CW keys.
    if (g_client) SendToServer(c);
}

namespace {
// Each state (child or popped out) keeps its own place.
void RememberPlace() {
    if (!g_cwpanel || !g_cwpanel->IsCreated()) return;
    const plat::Point at = g_cwpanel->Place();
    if (g_cwpanel->PoppedOut()) {
        g_cwleftpopout = at.x;
        g_cwtoppopout = at.y;
    } else {
        g_cwleft = at.x;
        g_cwtop = at.y;
    }
}

// The place is saved before the window is hidden. The speed text is blanked only when
// g_speeddisplay is zero, and ShowKeyboard sets it to 1.
void HideKeyboard() {
    RememberPlace();
    if (g_swlpanel) {
        g_swlpanel->SetCwCaption("");
        g_swlpanel->ShowCwKeyboardButtons(0);
    }
    if (g_cwpanel) {
        g_cwpanel->ShowWindow(plat::SW_HIDE);
        CPopOutPanel::Hidden(g_cwpanel);
    }
    StopCwSending();
    if (!g_speeddisplay) SetSpeedText("  ");
    g_keyerstate = 0;
    g_cwtakesinput = 0;
    // An identification cut short gives the radio its mode and frequency back.
    EndIdentification();
}

// During an identification, nothing is shown and the speed is left alone; only the ring and the
// state are reset.
void ShowKeyboard() {
    if (!g_doingcwid) {
        if (g_cwpanel) {
            g_cwpanel->ShowWindow(plat::SW_SHOW);
            // In the frame it goes where it covers no other window.
            CPopOutPanel::Shown(g_cwpanel);
            g_cwpanel->SetFocus();
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_cwspeed);
        SetSpeedText(text);
        g_speeddisplay = 1;
        if (g_swlpanel) {
            g_swlpanel->ShowCwKeyboardButtons(1);
            g_swlpanel->SetCwCaption("Cw Kb");
        }
    }
    // Opening discards whatever was left in the ring.
    g_cwget = g_cwput;
    g_keyerstate = 1;
    g_cwtakesinput = 1;
    ShowCwRing();
}
}  // namespace

// Toggles the keyboard, but only in modes '2' or '3' (checked on both the radio and the panel) or
// while an identification runs.
void OnShowCwKeyboard() {
    // The radio window asks while its mode change is on the way to the
    // radio: its own mode counts as well.
    const char panelMode = g_swlpanel ? g_swlpanel->vfoAMode : g_vfoamode;
    const bool cw = g_vfoamode == '3' || g_vfoamode == '2' || panelMode == '3' || panelMode == '2';
    if (!cw && !g_doingcwid) return;
    if (CwKeyboardOn())
        HideKeyboard();
    else
        ShowKeyboard();
}

// Append arms the timer only while sending is enabled, so re-enabling with text still queued must
// restart it here.
void OnToggleCwSend() {
    g_cwsendenabled = !g_cwsendenabled;
    if (g_cwsendenabled && g_cwput != g_cwget && CwKeyboardOn()) SetCivTimer(TIMER_CW_ELEMENT, 1);
}

// In memory text, "#n" runs memory n nested, '"' sends the file named by the rest of the text,
// "%d" inserts a pause code, and every other character is typed through CwKeyboardChar.
void memgen(int index) {
    WriteTrace("memgen");
    if (index < 0 || index > 4 || TransmitterHeld()) return;
    if (g_yaltkeyer == 3) {
        // A text-line keyer on the CAT ports takes the memory as a line.
        WriteTrace("test3");
        char line[kCwMacroSize + 1];
        int n = 0;
        // Stopping at kCwMacroSize - 1 leaves room for the '\r' inside the buffer.
        for (const char* p = g_cwmacro[index]; *p && n < kCwMacroSize - 1; ++p)
            line[n++] = char(std::tolower(static_cast<unsigned char>(*p)));
        line[n++] = '\r';
        SendToTHP(reinterpret_cast<const std::uint8_t*>(line), n);
        return;
    }
    MyWindowFocus();
    if (g_cwclearpending) {
        g_cwclearpending = 0;
        g_cwget = g_cwput;
    }
    // A pending clear is consumed even when the memory is then refused.
    if (!g_cwsendenabled || g_membusy[index]) return;
    g_membusy[index] = 1;
    bool pause = false;
    const char* text = g_cwmacro[index];
    for (std::size_t i = 0; text[i] && i < std::size_t(kCwMacroSize); ++i) {
        const char c = text[i];
        const char next = text[i + 1];
        if (c == '#' && next >= '1' && next <= '5') {
            memgen(next - '1');
            ++i;
        } else if (c == '"' && next) {
            SendTextFile(text + i + 1);
            break;  // the path runs to the end of the memory
        } else if (c == '%' && next >= '1' && next <= '9') {
            // For example, "%3" queues code 253.
            CwKeyboardChar(unsigned(256 - (next - '0')));
            pause = true;
            ++i;
        } else {
            CwKeyboardChar(static_cast<unsigned char>(c));
        }
    }
    // A trailing space ends the last word, so word-send mode releases it.
    CwKeyboardChar(' ');
    if (pause) {
        // The snapshot is taken after the whole memory, including the trailing space, has been
        // queued.
        g_cwmemget = g_cwget;
        g_cwmemput = g_cwput;
    }
    g_membusy[index] = 0;
}

// Keys 1..5 type a memory only when the keyboard is open and that memory is not empty; otherwise
// they press pod button '1'..'5'.
void RunMemoryKey(int n) {
    if (n < 1 || n > 5) return;
    if (CwKeyboardOn() && g_cwmacro[n - 1][0])
        memgen(n - 1);
    else
        PressPodButton('0' + n);
}

// Keys 1..5 run memories whether or not the keyboard is open; 6..11 press pod keys, and other
// numbers are ignored.
void RunMacroKey(int n) {
    if (n >= 1 && n <= 5)
        memgen(n - 1);
    else if (n >= 6 && n <= 11)
        PressPodButton(kPodKeys[n - 6]);
}

void SendTextFile(const char* path) {
    // A file the ring cannot hold is not sent at all: a cut-off part of a
    // message is no message.
    std::string why;
    bool tooLarge = false;
    // The limit of kCwRingSize - 1 is the most the ring can hold, since one slot stays free. Each
    // character then goes through CwKeyboardChar and is filtered like typed text.
    auto text = plat::ReadBoundedFile(path, std::size_t(kCwRingSize - 1), &why, &tooLarge);
    if (tooLarge) TellFileTooLarge(path, why);
    if (!text) return;
    for (char c : *text) CwKeyboardChar(static_cast<unsigned char>(c));
}

// The panel object is created once and rebuilt on each call, in the current pop-out state.
void CreateCwKeyboard(plat::Window* parent) {
    if (!g_cwpanel) g_cwpanel = new CCWPanel;
    g_cwpanel->Build(parent, g_cwpopout != 0);
}

void OpenCwKeyboard() {
    // "KEYER STATE" tells whether the keyboard was open at the last exit.
    if (g_keyerstate == 0) return;
    ShowKeyboard();
}

// The place is saved under the old state before Tear. The panel is rebuilt under the same parent,
// refilled with the pending and echo text, and shown again only if it was visible before.
void ApplyCwPopOut() {
    if (!g_cwpanel) return;
    plat::Window* parent = g_cwpanel->GetParent();
    const bool shown = g_cwpanel->IsWindowVisible();
    RememberPlace();
    g_cwpanel->Tear();
    g_cwpanel->Build(parent, g_cwpopout != 0);
    g_cwpanel->ShowPending(CwRingText());
    g_cwpanel->ShowEcho(g_cwecholine);
    if (shown) g_cwpanel->ShowWindow(plat::SW_SHOW);
}

// The place is saved before the panel is torn down and deleted, and the pointer is nulled so later
// calls see no panel.
void DestroyCwKeyboard() {
    if (!g_cwpanel) return;
    RememberPlace();
    g_cwpanel->Tear();
    delete g_cwpanel;
    g_cwpanel = nullptr;
}

plat::Window* CwKeyboardWindow() { return g_cwpanel; }

// The function table's CW memory functions type the memory into the ring.
void mem1() { memgen(0); }
void mem2() { memgen(1); }
void mem3() { memgen(2); }
void mem4() { memgen(3); }
void mem5() { memgen(4); }
