/*
 * Drives a serial keyer through a two-step g_keyertype: 1 waits for the answer to the host open,
 * and 2 means the keyer is running. The first answer byte is taken as the version, which sets the
 * extended flag and triggers InitKeyer. After that, each byte is sorted by its high bits into
 * status reports, speed-pot readings, paddle characters during break-in, and echoes of sent
 * characters. Echo counts in-flight characters down and re-arms the CW element timer to release
 * more of the ring. SendToYalt is the one write path: it traces bytes and refuses text while the
 * transmitter is held.
 */
#include "devices/keyer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/trace_log.h"
#include "civ/transmit_record.h"
#include "civ/accessory_ports.h"
#include "civ/civ_options.h"
#include "civ/civ_timers.h"
#include "civ/engine_options.h"
#include "devices/cw_keyboard.h"
#include "devices/cw_keyer.h"
#include "devices/remote_link.h"
#include "panel/swl_panel.h"
#include "platform/profile.h"
#include "platform/serial_port.h"

int g_keyertype = 0;
int g_yaltcount = 0;
int g_yaltversion = 0;
int g_yaltextended = 0;
char g_yaltversiontext[32] = "";
// Characters sent but not yet echoed. Echo releases more text only while this is at or below
// g_yaltthreshold.
int g_yaltinflight = 0;
int g_yaltthreshold = 3;
int g_yaltpause = 0;
int g_yaltbreakin = 0;
int g_spc = 60, g_dit = 60, g_dah = 180, g_bspc = 100;
int g_spcbase = 60, g_ditbase = 60, g_dahbase = 180, g_bspcbase = 100;

namespace {
constexpr int kReadMax = 100;
constexpr unsigned kEchoStepMs = 20;

// Keyer commands.
constexpr std::uint8_t kAdmin = 0x00, kSpeed = 0x02, kWeight = 0x03, kLeadTail = 0x04, kPotSetup = 0x05,
                       kPotRead = 0x07, kPins = 0x09, kMode = 0x0E, kDefaults = 0x0F, kFirstExt = 0x10,
                       kComp = 0x11, kRatio = 0x17;
constexpr std::uint8_t kAdminExtended = 0x0B;
constexpr int kPotRange = 15;

bool Running() { return g_keyertype == 2; }

// The buffer holds 16 bytes, which is exactly the length of InitKeyer's kDefaults block.
void Send(std::initializer_list<std::uint8_t> bytes) {
    std::uint8_t buf[16];
    int n = 0;
    for (std::uint8_t b : bytes) buf[n++] = b;
    SendToYalt(buf, n);
}

// Dropped unless the keyer is running. SetKeyerSpeed and SetKeyerMode use Send and go out
// regardless.
void SendIfRunning(std::initializer_list<std::uint8_t> bytes) {
    if (Running()) Send(bytes);
}

// Clamps values into a byte, so 300 becomes 255 and -5 becomes 0.
std::uint8_t Byte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// Push-button report of an extended keyer: the highest button wins.
int PushButtonFunction(std::uint8_t status) {
    // Bits are checked in the order 0x10, 0x04, 0x02; when none is set, button 1 applies.
    if (status & 0x10) return g_yaltf4;
    if (status & 0x04) return g_yaltf3;
    if (status & 0x02) return g_yaltf2;
    return g_yaltf1;
}

// The keyer echoes the prosign characters as it takes them; an operator
// client passes them on as the prosign characters of the settings' defaults.
char ClientProsign(char c) {
    switch (c) {
    case ':': return '^';
    case ';': return '*';
    case '<': return '+';
    case '=': return '-';
    case '>': return '$';
    default: return c;
    }
}

void AppendPaddleFile(char c) {
    // An empty name turns logging off. The file is opened and closed for each character.
    if (g_cwfilename[0] == '\0') return;
    if (std::FILE* f = plat::OpenRegularFile(g_cwfilename, plat::OpenFor::Append)) {
        std::fputc(c, f);
        std::fclose(f);
    }
}

void PaddleCharacter(std::uint8_t b) {
    // Only bytes 32..127 are handled. The host logs, lowercases and echoes them; a client instead
    // types them into an open keyboard.
    if (b < 32 || b > 127) return;
    char c = char(b);
    if (!g_client) {
        AppendPaddleFile(c);
        if (c >= 'A' && c <= 'Z') c = char(std::tolower(static_cast<unsigned char>(c)));
        AddPaddleEcho(c);
    } else if (CwKeyboardOn()) {
        CwKeyboardChar(static_cast<unsigned char>(ClientProsign(c)));
    }
}

void Echo() {
    if (g_yaltpause) {
        // A timed pause of a repeating memory: nothing is in flight.
        g_yaltinflight = 0;
        return;
    }
    if (g_yaltinflight > 0) --g_yaltinflight;
    // Sending resumes only with text queued, sending enabled, a word ready and the in-flight count
    // at or below threshold.
    if (g_cwput != g_cwget && g_cwsendenabled && CwRingHasWordBreak() && g_yaltinflight <= g_yaltthreshold)
        SetCivTimer(TIMER_CW_ELEMENT, kEchoStepMs);
}

void Status(std::uint8_t b) {
    // For an extended keyer, bit 0x08 is a push-button report rather than a break-in status.
    if (g_yaltextended && (b & 0x08)) {
        RunMacroKey(PushButtonFunction(b));
        return;
    }
    // Bit 0x02 marks break-in: the in-flight count is reset, and the ring is emptied if
    // g_cwclearonbreakin is set.
    if (b & 0x02) {
        g_yaltinflight = 0;
        if (g_cwclearonbreakin) {
            g_cwget = g_cwput;
            ShowCwRing();
        }
        g_yaltbreakin = 1;
    } else {
        g_yaltbreakin = 0;
    }
}

void SpeedPot(std::uint8_t b) {
    if (g_nospeedpot) return;
    // The low six bits give 0..63. For example, keyercw 10 and a pot reading of 15 give 35 wpm.
    g_keyerks = b & 0x3F;
    g_cwspeed = g_keyercw + g_keyerks + 10;
    if (g_swlpanel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_cwspeed);
        g_swlpanel->ShowKeyerSpeed();
        g_swlpanel->ShowCwSpeed(text);
    }
}
}  // namespace

std::uint8_t BuildKeyerMode() {
    // g_iambica fills bits 4-5, and 0x44 is always set. For example, iambic 1 with reversed
    // paddles gives 0x10|0x44|0x08 = 0x5C.
    std::uint8_t m = std::uint8_t(((g_iambica & 0x03) << 4) | 0x44);
    if (g_reversepaddle) m |= 0x08;
    if (g_autospace) m |= 0x02;
    if (g_contestspace) m |= 0x01;
    return m;
}

std::uint8_t KeyerPinByte() {
    // An extended keyer adds 8 to the pin value; a client uses fixed values.
    if (g_yaltextended) return g_client ? 15 : Byte(g_yaltpin5 + 8);
    return g_client ? 6 : Byte(g_yaltpin5);
}

std::string KeyerVersionText(int version) {
    char buf[32];
    // The version is shown as one character offset from '0', so version 5 prints '5'.
    std::snprintf(buf, sizeof buf, "YALT VERSION %c", char(version + 48));
    return buf;
}

void SendToYalt(const std::uint8_t* data, int length) {
    if (g_trace) {
        std::string line = "Send to YALT ";
        char hex[8];
        for (int i = 0; i < length; ++i) {
            std::snprintf(hex, sizeof hex, "%02hX ", static_cast<unsigned short>(data[i]));
            line += hex;
        }
        WriteTrace(line);
    }
    if (g_yaltport == plat::kInvalidPort) return;
    // Closing: the keyer may be told to stop, clear and let go, but sends
    // no text and keys nothing.
    if (TransmitterHeld() && length > 0 && (data[0] >= 0x20 || (data[0] == 0x0B && length > 1 && data[1] != 0))) {
        WriteTrace("keyer send refused, closing");
        return;
    }
    const int rc = plat::SerialWrite(g_yaltport, data, length);
    if (rc < 0) WriteTracef("YALT WriteFile error %ld", long(rc));
    if (g_trace) WriteTracef("YALT write rc=%d, length=%d", rc, length);
}

void SetKeyerSpeed(int speed) {
    int s = speed;
    // A speed of 0 stays 0 while the pot is in use. Without a pot, it becomes the linked server's
    // speed or keyercw + pot + 10.
    if (speed == 0) {
        if (g_nospeedpot)
            s = g_radioserver && g_linkstate == 3 ? g_cwspeed : g_keyercw + g_keyerks + 10;
    }
    // 0 lets the pot rule; any other value stays inside what the keyer takes.
    if (s != 0) s = std::clamp(s, kMinWpm, kMaxWpm);
    Send({kSpeed, Byte(s)});
}

void SetKeyerWeight() { SendIfRunning({kWeight, Byte(g_yaltweight)}); }
void SetKeyerLead() { SendIfRunning({kLeadTail, Byte(g_yaltlead), Byte(g_yalttail)}); }
void SetKeyerTail() { SendIfRunning({kLeadTail, Byte(g_yaltlead), Byte(g_yalttail)}); }
void SetupKeyerPot() { SendIfRunning({kPotSetup, Byte(g_keyercw + 10), Byte(kPotRange), 0xFF}); }
void ReadKeyerPot() { SendIfRunning({kPotRead}); }
void SetKeyerPins() { SendIfRunning({kPins, KeyerPinByte()}); }
void SetKeyerMode() { Send({kMode, BuildKeyerMode()}); }
void SetKeyerFirstExt() { SendIfRunning({kFirstExt, Byte(g_yalt1st)}); }
void SetKeyerComp() { SendIfRunning({kComp, Byte(g_yaltkeycomp)}); }
void SetKeyerRatio() { SendIfRunning({kRatio, Byte(g_yaltditdah)}); }

// The extended admin command goes first, then the defaults block and the individual settings, with
// the mode last.
void InitKeyer() {
    if (g_yaltextended) Send({kAdmin, kAdminExtended});
    Send({kDefaults, BuildKeyerMode(), 0x00, 0x06, 0x32, 0x00, 0x00, Byte(g_keyercw + 10), Byte(kPotRange), 0x00, 0x00,
          0x0A, Byte(g_yaltswitchpoint), 0x32, KeyerPinByte(), 0x0F});
    SetupKeyerPot();
    SetKeyerSpeed(0);
    SetKeyerLead();
    SetKeyerTail();
    SetKeyerFirstExt();
    SetKeyerWeight();
    SetKeyerComp();
    SetKeyerRatio();
    ReadKeyerPot();
    SetKeyerMode();
}

void ProcessKeyerBytes(const std::uint8_t* data, int length) {
    if (length <= 0) return;
    if (g_keyertype == 1) {
        // The answer to the host open: its first byte is the version.
        g_yaltversion = data[0];
        g_yaltextended = g_yaltversion > 19;
        std::snprintf(g_yaltversiontext, sizeof g_yaltversiontext, "%s", KeyerVersionText(g_yaltversion).c_str());
        // Type 2 is set before InitKeyer so that its SendIfRunning calls are not dropped.
        g_keyertype = 2;
        InitKeyer();
        return;
    }
    if (g_keyertype != 2) return;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = data[i];
        // 0xC0 and above is status, 0x80..0xBF is the speed pot, and anything lower is a paddle
        // character during break-in or otherwise an echo.
        if (b >= 0xC0)
            Status(b);
        else if (b >= 0x80)
            SpeedPot(b);
        else if (g_yaltbreakin)
            PaddleCharacter(b);  // every paddle character of the read counts
        else
            Echo();
    }
}

void ReadYaltPort() {
    std::uint8_t data[kReadMax];
    // Reads at most kReadMax bytes per call, and each read is processed as one batch.
    const int n = plat::SerialRead(g_yaltport, data, kReadMax);
    if (n < 0) {
        // An unplugged keyer: close it and say so once; the keying it may
        // hold is released by the port-loss hook. Waiting for a host-open
        // answer again lets the one-second upkeep reopen it.
        ReportDefectivePort(g_yaltport);
        g_keyertype = 1;
        g_yaltcount = 0;
        return;
    }
    if (n == 0) return;
    if (g_trace) {
        std::string line = "From YALT ";
        char hex[16];
        std::snprintf(hex, sizeof hex, "count %02X ", unsigned(n));
        line += hex;
        for (int i = 0; i < n; ++i) {
            std::snprintf(hex, sizeof hex, "%02X ", unsigned(data[i]));
            line += hex;
        }
        WriteTrace(line);
    }
    ProcessKeyerBytes(data, n);
}

void CloseKeyerPort() { plat::SerialClose(g_yaltport); }
