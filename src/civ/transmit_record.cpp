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
unsigned g_keyedlines = 0;
bool g_held = false;

// The transmit-off on the line and the radio's word on it.
std::uint32_t g_offwrittenat = 0;
bool g_offlast = false;            // nothing written since it
bool g_offechoed = false;          // its echo came back intact
std::uint32_t g_offechoat = 0;
// Since the key-on: a transmit-off went out, the radio echoed or answered
// anything after it, and why the last one was not taken.
bool g_offsent = false;
bool g_offheard = false;
const char* g_offrefusal = nullptr;
// Transmit-offs sent again since the key-on (or the close began).
int g_offresends = 0;
constexpr int kMaxOffResends = 5;
// The radio has echoed something since its port opened (one that only
// echoes never counts as heard by the reader).
bool g_echoheard = false;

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

bool BodyIsOne(const std::uint8_t* frame, int length, std::uint8_t code) {
    int n = 0;
    const std::uint8_t* body = Body(frame, length, n);
    return body && n == 1 && body[0] == code;
}

void SetRadioKey(RadioKey k) {
    if (g_radiokey == k) return;
    g_radiokey = k;
    ArmRadioReleaseFromRecord();
}

// A new keying: nothing owed, nothing tried yet.
void StartOffEpisode() {
    g_offsent = g_offheard = false;
    g_offrefusal = nullptr;
    g_offresends = 0;
}

void Taken() {
    WriteTrace("transmit-off taken by the radio");
    SetRadioKey(RadioKey::Unkeyed);
}

// The radio did not take the transmit-off on the line: it stays owed and
// goes again, a bounded number of times.
void NotTaken(const char* why) {
    g_offrefusal = why;
    WriteTracef("transmit-off not taken by the radio: %s", why);
    SetRadioKey(RadioKey::Keyed);
    if (g_offresends >= kMaxOffResends) {
        if (g_offresends++ == kMaxOffResends) WriteTracef("transmit-off not taken after %d tries", kMaxOffResends + 1);
        return;
    }
    ++g_offresends;
    SendTransmitOffAgain();
}

// The radio's answer after the transmit-off, with nothing of it in between
// to say otherwise.
void JudgeAnswer(const std::uint8_t* frame, int length) {
    if (BodyIs(frame, length, 0x1C, 0x00, 0x00)) {
        Taken();  // it reports itself receiving
        return;
    }
    if (g_radiokey != RadioKey::OffWritten) return;
    const bool ng = BodyIsOne(frame, length, kCivNg);
    if (g_offechoed) {
        // The first answer after the intact echo: the radio answers each
        // frame before it reads the next, so only an NG says it refused.
        if (ng)
            NotTaken("answered NG");
        else
            Taken();
        return;
    }
    if (g_offlast && ng) {
        NotTaken("answered NG");
    } else if (g_offlast && BodyIsOne(frame, length, kCivOk)) {
        Taken();
    } else if (!g_offlast && BodyIs(frame, length, 0x1C, 0x00, 0x01)) {
        NotTaken("the radio still reports itself transmitting");
    }
    // Any other answer may belong to an earlier frame: no word on the off.
}

// Our own frame back from the bus while the transmit-off awaits its echo.
void JudgeEcho(const std::uint8_t* frame, int length) {
    if (g_radiokey != RadioKey::OffWritten || g_offechoed) return;
    if (IsTransmitOff(frame, length)) {
        g_offechoed = true;
        g_offechoat = plat::GetTickCount();
        return;
    }
    // Its length and header, other bytes, with nothing written since: the
    // off met another sender's bytes on the bus and the radio heard noise.
    std::uint8_t off[kCivHeaderLen + 4];
    const int n = BuildTransmitFrame(off, false);
    if (g_offlast && length == n && std::memcmp(frame, off, 4) == 0) NotTaken("its echo came back garbled");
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

void NoteFrameWritten(const std::uint8_t* frame, int length, bool whole) {
    if (whole && IsTransmitOn(frame, length)) {
        WriteTrace("transmitter keyed on the line");
        StartOffEpisode();
        SetRadioKey(RadioKey::Keyed);
    } else if (whole && IsTransmitOff(frame, length) && g_radiokey != RadioKey::Unkeyed) {
        g_offwrittenat = plat::GetTickCount();
        g_offlast = true;
        g_offechoed = false;
        g_offsent = true;
        SetRadioKey(RadioKey::OffWritten);
        return;
    }
    g_offlast = false;
}

void NoteFrameRead(const std::uint8_t* frame, int length, bool echo) {
    if (echo) g_echoheard = true;
    if (g_radiokey == RadioKey::Unkeyed || !g_offsent) return;
    g_offheard = true;
    if (echo)
        JudgeEcho(frame, length);
    else if (length > 3 && frame[2] == std::uint8_t(g_myaddr))
        JudgeAnswer(frame, length);
}

void NotePumpTick() {
    if (g_radiokey != RadioKey::OffWritten || g_radioport == plat::kInvalidPort) return;
    const std::uint32_t now = plat::GetTickCount();
    // A silent line: nothing will ever say more.
    if (g_radioheard == 0 && !g_echoheard) {
        if (now - g_offwrittenat >= kSendPeriodMs) SetRadioKey(RadioKey::Unkeyed);
        return;
    }
    // Room for the radio to answer, and for a busy machine to read it.
    const unsigned word = 2 * AnswerWindowMs(kCivHeaderLen + 4);
    if (g_offechoed) {
        if (now - g_offechoat >= word) Taken();  // no NG came: an echoing radio that does not answer
    } else if (now - g_offwrittenat >= word + kSendPeriodMs) {
        NotTaken("no echo or answer");
    }
}

void NoteRadioPortOpened() {
    if (g_radiokey == RadioKey::OffWritten) g_radiokey = RadioKey::Keyed;
    // Another device may answer on it now; its word starts afresh.
    g_echoheard = false;
    StartOffEpisode();
    ArmRadioReleaseFromRecord();
}

bool RadioMayBeKeyed() { return g_radiokey != RadioKey::Unkeyed; }

bool TransmitOffAwaitingWord() { return g_radiokey == RadioKey::OffWritten; }

std::string TransmitOffRefusal() {
    if (!RadioMayBeKeyed() || !g_offsent || !g_offheard || !g_offrefusal) return {};
    return std::string("the radio's transmit-off frame not taken (") + g_offrefusal + ")";
}

void SendTransmitOffAgain() {
    std::uint8_t frame[kCivHeaderLen + 4];
    const int n = BuildTransmitFrame(frame, false);
    WriteTrace("transmit-off sent again");
    PutTransmitOffFirst(frame, n);
}

void ResetTransmitRecord() {
    g_radiokey = RadioKey::Unkeyed;
    g_keyedlines = 0;
    g_held = false;
    g_echoheard = false;
    StartOffEpisode();
    plat::fatal_release::Disarm(plat::fatal_release::kRadioFrame);
}

void NoteLineKeyed(unsigned means, bool keyed) {
    if (keyed)
        g_keyedlines |= means;
    else
        g_keyedlines &= ~means;
}

unsigned KeyedLines() { return g_keyedlines; }

void HoldTransmitter(bool hold) {
    g_held = hold;
    // The close's transmit-off gets its full share of tries.
    if (hold) g_offresends = 0;
}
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
