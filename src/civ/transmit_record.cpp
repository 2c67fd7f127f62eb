#include "civ/transmit_record.h"

#include <cstring>

#include "base/trace_log.h"
#include "civ/civ_frame.h"
#include "civ/frame_reader.h"
#include "civ/radio_models.h"
#include "civ/radio_port.h"
#include "civ/send_queue.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

namespace {
enum class RadioKey { Unkeyed, Keyed, OffWritten };
RadioKey g_radiokey = RadioKey::Unkeyed;
std::uint32_t g_offwrittenat = 0;
unsigned g_keyedlines = 0;
bool g_held = false;

// The body (command onwards) of a CI-V frame, past a longer preamble run.
const std::uint8_t* Body(const std::uint8_t* frame, int length, int& n) {
    n = 0;
    if (!frame || length < kMinCivFrame || frame[0] != kCivPreamble) return nullptr;
    int s = 0;
    while (s + 2 < length && frame[s + 2] == kCivPreamble) ++s;
    n = length - s - 5;  // FE FE to from ... FD
    return n > 0 ? frame + s + 4 : nullptr;
}

bool BodyIs(const std::uint8_t* frame, int length, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    int n = 0;
    const std::uint8_t* body = Body(frame, length, n);
    return body && n == 3 && body[0] == a && body[1] == b && body[2] == c;
}

void SetRadioKey(RadioKey k) {
    if (g_radiokey == k) return;
    g_radiokey = k;
    ArmRadioReleaseFromRecord();
}
}  // namespace

bool IsTransmitOn(const std::uint8_t* frame, int length) { return BodyIs(frame, length, 0x1C, 0x00, 0x01); }
bool IsTransmitOff(const std::uint8_t* frame, int length) { return BodyIs(frame, length, 0x1C, 0x00, 0x00); }

int BuildTransmitFrame(std::uint8_t* frame, bool on) {
    return BuildCivFrame(frame, {0x1C, 0x00, std::uint8_t(on ? 0x01 : 0x00)});
}

bool StartsTransmission(const std::uint8_t* frame, int length) {
    int n = 0;
    const std::uint8_t* body = Body(frame, length, n);
    if (!body) return false;
    return IsTransmitOn(frame, length) || BodyIs(frame, length, 0x1C, 0x01, 0x02) || body[0] == 0x17;
}

void NoteFrameWritten(const std::uint8_t* frame, int length) {
    if (IsTransmitOn(frame, length)) {
        WriteTrace("transmitter keyed on the line");
        SetRadioKey(RadioKey::Keyed);
    } else if (IsTransmitOff(frame, length) && g_radiokey != RadioKey::Unkeyed) {
        g_offwrittenat = plat::GetTickCount();
        SetRadioKey(RadioKey::OffWritten);
    }
}

void NoteFrameRead(const std::uint8_t* frame, int length, bool echo) {
    if (g_radiokey != RadioKey::OffWritten) return;
    // Its echo, or any answer addressed to us after it: the radio has read
    // the line past the transmit-off.
    const bool taken = echo ? IsTransmitOff(frame, length) : length > 3 && frame[2] == std::uint8_t(g_myaddr);
    if (!taken) return;
    WriteTrace("transmit-off taken by the radio");
    SetRadioKey(RadioKey::Unkeyed);
}

void NotePumpTick() {
    if (g_radiokey != RadioKey::OffWritten || g_radioheard != 0) return;
    if (g_radioport == plat::kInvalidPort) return;
    if (plat::GetTickCount() - g_offwrittenat < kSendPeriodMs) return;
    SetRadioKey(RadioKey::Unkeyed);
}

void NoteRadioPortOpened() {
    if (g_radiokey == RadioKey::OffWritten) g_radiokey = RadioKey::Keyed;
    ArmRadioReleaseFromRecord();
}

bool RadioMayBeKeyed() { return g_radiokey != RadioKey::Unkeyed; }

void ResetTransmitRecord() {
    g_radiokey = RadioKey::Unkeyed;
    g_keyedlines = 0;
    g_held = false;
    plat::fatal_release::Disarm(plat::fatal_release::kRadioFrame);
}

void NoteLineKeyed(unsigned means, bool keyed) {
    if (keyed)
        g_keyedlines |= means;
    else
        g_keyedlines &= ~means;
}

unsigned KeyedLines() { return g_keyedlines; }

void HoldTransmitter(bool hold) { g_held = hold; }
bool TransmitterHeld() { return g_held; }

void ArmRadioReleaseFromRecord() {
    namespace fatal = plat::fatal_release;
    if (g_radiokey == RadioKey::Unkeyed || g_radioport == plat::kInvalidPort) {
        // A port closed meanwhile leaves nothing for the handler to write
        // to; the record still shows the radio keyed.
        fatal::Disarm(fatal::kRadioFrame);
        return;
    }
    std::uint8_t frame[kCivHeaderLen + 4];
    const int n = BuildTransmitFrame(frame, false);
    fatal::Arm(fatal::kRadioFrame, g_radioport, frame, n);
}
