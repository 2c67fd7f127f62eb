/*
 * Runs an LDG automatic tuner over a serial port, or forwards to the radio's own tuner when
 * another tuner type is set. Buttons call Queue, which saves power and mode and starts a step
 * sequence: g_tunerstate and g_tuneraction are set, TIMER_TUNER_STEP is armed, and
 * RunTunerSequence then calls RunAction, which sends one byte and picks the next step. Bytes from
 * the tuner (local, or relayed from a server) build up in a carry buffer that ParseLdg splits into
 * four-byte A5 records. Record turns those into SWR text, tune results and stored settings. A
 * two-byte-per-period image, kept in ldg.dat, lets TunerRecall send a stored setting when the
 * frequency moves, and autotunerexit ends every sequence.
 */
#include "devices/tuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/device_options.h"
#include "base/trace_log.h"
#include "civ/accessory_ports.h"
#include "civ/civ_options.h"
#include "civ/civ_setters.h"
#include "civ/civ_timers.h"
#include "civ/frequency_options.h"
#include "civ/frequency_state.h"
#include "civ/radio_init.h"
#include "civ/radio_port.h"
#include "civ/reply_processing.h"
#include "devices/device_port.h"
#include "devices/keying.h"
#include "devices/remote_link.h"
#include "panel/swl_panel.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"

std::uint8_t* g_ldgimage = nullptr;
plat::PortHandle g_ldgcoaxport = plat::kInvalidPort;
int g_ldgcoax = 0;
int g_ldgmemclear = 0;
int g_ldgbusy = 0;
int g_tunerpending = 0;
// SWR times 100, as computed by LdgSwrFromPower.
int g_ldgswr = 0;  // no power record yet: nothing to show
char g_ldgswrtext[16] = "";
char g_ldgtunertext[16] = "";
int g_ldgantenna = 1;
int g_ldghiz = 0;
int g_ldgrtspulse = 0;

namespace {

constexpr int kLdgTunerType = 4;
// Two little-endian bytes per period cell.
constexpr int kPeriods = kLdgImageSize / 2;
// Upper cap on the period index searched upward in TunerRecall.
constexpr int kSearchLimit = 11498;
constexpr std::uint8_t kRecordStart = 0xA5;
constexpr const char kLdgFile[] = "ldg.dat";

DeviceCarry g_ldgrx;

// The recall's memory of what the tuner holds.
int g_lastperiod = -10;
// -1 never equals a 16-bit setting, so the first found setting is always sent.
int g_lastsetting = -1;
int g_lastantenna = 0;
// Flags of the tune in progress and of the file.
int g_storepending = 0;
int g_clearpending = 0;
int g_tuneinprogress = 0;
int g_goodtune = 0;
int g_badtune = 0;
int g_settingrequested = 0;
// The tune's SWR watch.
int g_swrlast = 20000;
int g_stablecount = 0;
// Power and mode saved while a button makes the tuner work.
int g_savedpower = -1;
char g_savedmode = 0;
// The start-up chain and the action that follows 99.
constexpr int kChain[] = {21, 22, 23, 24, 35};
int g_chainnext = 0;

double TxFreq() { return g_split ? g_vfobfreq : g_vfoafreq; }

void SendByte(std::uint8_t b) { sendtoldg(&b, 1); }

// Sets the state RunTunerSequence reads next and arms the step timer for `ms`.
void Step(int state, unsigned ms) {
    g_tunerstate = state;
    SetCivTimer(TIMER_TUNER_STEP, ms);
}

void SetLdgRts() {
    if (g_ldgrtspulse) {
        // The tuner sleeps between commands; an RTS pulse wakes it.
        SetRTS(1, g_ldgport);
        WriteTrace("turn on LDG RTS\n");
        plat::SleepMs(4);
        SetRTS(0, g_ldgport);
        WriteTrace("turn off LDG RTS\n");
        plat::SleepMs(2);
    } else {
        plat::SleepMs(5);
    }
}

// The panel's tuner fields and buttons show what the tuner state says.
void ShowTunerSwr() {
    if (g_swlpanel) g_swlpanel->ShowTunerSwr(g_ldgswrtext);
}
void ShowTunerResult() {
    if (g_swlpanel) g_swlpanel->ShowTunerResult(g_ldgtunertext);
}
void ShowTunerCaptions() {
    if (g_swlpanel) g_swlpanel->ShowTunerCaptions(g_ldgantenna, g_ldghiz);
}

void Record(const std::uint8_t* r) {
    switch (r[1]) {
    // Type 6 carries a power byte in r[3]; see LdgSwrFromPower.
    case 6: g_ldgswr = LdgSwrFromPower(r[3]); break;
    case 7: {
        if (g_ldgswr != 0) {
            std::snprintf(g_ldgswrtext, sizeof g_ldgswrtext, "%2.2f", g_ldgswr / 100.0);
            ShowTunerSwr();
        }
        // Only a type 7 that follows a tune end or a recall request stores the setting; otherwise
        // it just refreshes the SWR text.
        if (!g_settingrequested) break;
        g_settingrequested = 0;
        const int period = LdgPeriod(TxFreq());
        // Outside the recall range there is no cell the setting could be
        // recalled from.
        if (period < 0) break;
        // Big-endian on the wire. Example: r[2] = 0x12 and r[3] = 0x34 give 0x1234, which
        // StoreLdgSetting keeps little-endian in the image.
        const std::uint16_t value = std::uint16_t(r[2] * 256 + r[3]);
        StoreLdgSetting(period, value);
        g_lastsetting = value;
        g_lastantenna = g_ldgantenna;
        // The file is written later by TunerRecall, not here.
        g_storepending = 1;
        WriteTracef("returned tuner act period %d, calc period %d", period, g_lastperiod);
        break;
    }
    case 9:
        // Tune results count only while state 3, the tune's SWR watch, is running.
        if (g_tunerstate != 3) break;
        WriteTrace("good tune exit");
        g_goodtune = 1;
        g_settingrequested = 1;
        SetCivTimer(TIMER_AUTOTUNE, 10);
        break;
    case 10:
        if (g_tunerstate != 3) break;
        WriteTrace("bad tune exit");
        g_badtune = 1;
        SetCivTimer(TIMER_AUTOTUNE, 10);
        break;
    case 12:
        WriteTrace("mem clear complete");
        // The tuner forgot its settings: so does the image, at the recall.
        g_clearpending = 1;
        ShowTunerResult();
        SetCivTimer(TIMER_TUNER_RECALL, 100);
        break;
    default: break;
    }
}

// A button that makes the tuner work: tune power, CW, and its action.
void Queue(int action, unsigned watchdogMs) {
    // Ignored unless idle, so a second button press during a sequence does nothing.
    if (g_tunerstate != 0) return;
    // The tuner's power is the power in use until the sequence ends: the
    // CW that follows resends it, not the operator's. It comes from the
    // settings file: no percentage the radio cannot take.
    g_savedpower = g_power;
    g_power = std::clamp(g_at200pctunerpower, 0, 100);
    SetTxPower(g_power);
    if (g_swlpanel) g_swlpanel->ShowPower();
    g_savedmode = char(g_vfoamode);
    // With g_amtnactive set, the mode is not changed.
    if (!g_amtnactive && g_swlpanel) g_swlpanel->PressModeButton('3');
    g_tuneraction = action;
    // The first step runs after 20 ms; TIMER_AUTOTUNE is armed with the caller's limit alongside
    // it.
    Step(1, 20);
    SetCivTimer(TIMER_AUTOTUNE, watchdogMs);
}

void CapInd(int action) {
    // Above 30 MHz the capacitor and inductor buttons do nothing.
    if (TxFreq() > 30.0) return;
    if (g_tunerstate == 2 && g_tuneraction == action) {
        // Pressed again while waiting: one more step.
        Step(6, 20);
        return;
    }
    Queue(action, 8000);
}

void RunAction(int action) {
    switch (action) {
    case 0:
        SendByte(0x06);
        // The tuner tunes on a carrier; the end of the tune keys off again.
        keyon();
        // The SWR starts at 100.00 until power records arrive.
        g_ldgswr = 10000;
        g_swrlast = 20000;
        g_stablecount = 0;
        // State 3 samples the SWR after 1000 ms and then every 500 ms until the tuner's result
        // record ends it.
        Step(3, 1000);
        break;
    case 1:
        SendByte(0x2C);
        autotunerexit();
        break;
    case 2: case 3: case 4: case 5: {
        static constexpr std::uint8_t kBytes[] = {0x04, 0x03, 0x02, 0x01};
        SendByte(kBytes[action - 2]);
        Step(9, 2000);
        break;
    }
    case 6:
    case 7:
        SendByte(action == 6 ? 0x09 : 0x08);
        Step(9, 1000);
        break;
    case 9:
        // In RTS-pulse mode the key is left alone here, and autotunerexit keys off in any case.
        if (!g_ldgrtspulse) keyoff();
        // Action 30 falls through to the default case, so the next step ends the sequence.
        g_tuneraction = 30;
        Step(2, 500);
        break;
    case 10:
        SendByte(0x2E);
        WriteTracef("tuner save radiofreq %09.6f", g_vfoafreq);
        Step(9, 100);
        break;
    case 11:
        SendByte(0x05);
        g_settingrequested = 1;
        Step(3, 500);
        break;
    case 20:
        SendByte(g_ldgantenna == 2 ? 0x0B : 0x0A);
        // A recall is scheduled for the newly selected antenna.
        SetCivTimer(TIMER_TUNER_RECALL, 500);
        g_tuneraction = 9;
        Step(2, 200);
        break;
    case 21: case 22: case 23: case 24: case 35: {
        if (action == 21) SendByte(0x3F);
        if (action == 22) SendByte(0x3B);
        if (action == 23) SendByte(g_ldghiz ? 0x08 : 0x09);
        if (action == 24) {
            SendByte(g_ldgantenna == 2 ? 0x0B : 0x0A);
            ShowTunerCaptions();
        }
        if (action == 35) SendByte(0x2D);
        int next = 0;
        // Finds the entry after `action` in kChain; 35 and anything not in the chain give 0, which
        // ends the chain.
        for (std::size_t i = 0; i + 1 < std::size(kChain); ++i)
            if (kChain[i] == action) next = kChain[i + 1];
        g_chainnext = next;
        g_tuneraction = 99;
        Step(2, 100);
        break;
    }
    case 99:
        SendByte(0x00);
        // With no next link, state 9 ends the sequence on the next step.
        if (g_chainnext == 0) {
            Step(9, 100);
        } else {
            g_tuneraction = g_chainnext;
            Step(2, 100);
        }
        break;
    default:  // 12, 30 and anything unknown end the sequence
        autotunerexit();
        break;
    }
}

}  // namespace

int LdgPeriod(double mhz) {
    // Out of range, NaN included, gives -1.
    if (!(mhz > kLdgLowMHz && mhz < kLdgHighMHz)) return -1;
    // Example: 14.2 MHz gives period 1442, and 7.1 MHz gives 2884.
    return int(20480.0 / mhz);
}

std::uint16_t LdgSetting(int period) {
    // 0 doubles as an empty cell, so a stored setting of 0 cannot be told from none.
    if (!g_ldgimage || period < 0 || period >= kPeriods) return 0;
    return std::uint16_t(g_ldgimage[2 * period] | (g_ldgimage[2 * period + 1] << 8));
}

void StoreLdgSetting(int period, std::uint16_t value) {
    if (!g_ldgimage || period < 0 || period >= kPeriods) return;
    g_ldgimage[2 * period] = std::uint8_t(value & 0xFF);
    g_ldgimage[2 * period + 1] = std::uint8_t(value >> 8);
}

int LdgSwrFromPower(std::uint8_t b3) {
    // Example: b3 = 64 gives s = 0.5 and an SWR of 300, shown as 3.00. A byte of 0 gives 100, and
    // bit 7 is ignored.
    const double s = std::sqrt((b3 & 0x7F) / 256.0);
    return int(100.0 * (1.0 + s) / (1.0 - s));
}

void ReadLdgPort() {
    for (;;) {
        const int n = g_ldgrx.ReadFrom(g_ldgport);
        // Reading stops when nothing is left or the read fails.
        if (n <= 0) return;
        if (g_radioserver) {
            // The client's tuner parser reads these.
            sendtopartner(g_ldgrx.buf + g_ldgrx.len, n, 7);
            continue;
        }
        // Only the incomplete tail stays in the buffer.
        g_ldgrx.len = ParseLdg(g_ldgrx.buf, g_ldgrx.len + n);
    }
}

void ParseLdgFromServer(const std::uint8_t* data, int len) {
    while (len > 0) {
        // A full buffer with no complete record is discarded, so the chunk always has room.
        if (g_ldgrx.len >= DeviceCarry::kSize) g_ldgrx.len = 0;
        const int take = std::min(len, DeviceCarry::kSize - g_ldgrx.len);
        std::memcpy(g_ldgrx.buf + g_ldgrx.len, data, std::size_t(take));
        g_ldgrx.len = ParseLdg(g_ldgrx.buf, g_ldgrx.len + take);
        data += take;
        len -= take;
    }
}

int ParseLdg(std::uint8_t* buf, int len) {
    int j = 0;
    while (j < len && buf[j] != kRecordStart) ++j;
    if (g_trace > 0) {
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "From LDG  j=%d count %02X ", j, len);
        TraceHex(prefix, buf, len);
    }
    // Records are four bytes from an A5; a byte that is not A5 where a
    // record should start is noise, skipped until the next A5.
    while (j < len) {
        if (buf[j] != kRecordStart) {
            ++j;
            continue;
        }
        // A record cut off at the end stays for the next read. Example: 00 A5 06 00 40 A5 07
        // parses one record and keeps A5 07 as two leftover bytes.
        if (len - j < 4) break;
        Record(buf + j);
        j += 4;
    }
    const int left = len - j;
    if (left > 0) {
        WriteTracef("leftover cnt %d, j2 %d, st %d", left, j, g_tunerstate);
        std::memmove(buf, buf + j, std::size_t(left));
    }
    return left;
}

void sendtoldg(const std::uint8_t* data, int length) {
    if (length <= 0) return;
    if (g_client) {
        WriteTrace("Send to ldg server");
        std::uint8_t msg[64];
        // At most 63 data bytes go to the server; the extra byte carries the RTS-pulse flag for
        // the server's own send.
        const int n = std::min(length, int(sizeof msg) - 1);
        std::memcpy(msg, data, std::size_t(n));
        msg[n] = std::uint8_t(g_ldgrtspulse);
        sendtopartner(msg, n + 1, 7);
        return;
    }
    // With no tuner port open, nothing is sent.
    if (g_ldgport == plat::kInvalidPort) return;
    SetLdgRts();
    WriteDevice(g_ldgport, "Send to LDG ", "Send failed to LDG %d %d\n", data, length);
}

void RunTunerSequence() {
    if (g_internaltuner != kLdgTunerType) return;
    switch (g_tunerstate) {
    case 1:
    case 2:
    case 6:
        g_tunerstate = 2;
        RunAction(g_tuneraction);
        break;
    case 3: {
        // A change of more than 9 (0.09 SWR) restarts the stable-sample count.
        const int diff = std::abs(g_swrlast - g_ldgswr);
        if (diff > 9)
            g_stablecount = 0;
        else
            ++g_stablecount;
        g_swrlast = g_ldgswr;
        Step(3, 500);
        break;
    }
    case 4:
        // Drops DTR on the radio port and then returns to the SWR watch.
        SetDTR(0, g_radioport);
        Step(3, 1000);
        break;
    case 9: autotunerexit(); break;
    default: break;
    }
}

void ClearTuneResults() {
    g_goodtune = 0;
    g_badtune = 0;
}

void autotunerexit() {
    // Read before the state is cleared, because only a tune started from the Tune button shows a
    // result.
    const bool wasTune = g_tuneinprogress != 0;
    g_tunerstate = 0;
    g_tuneraction = 0;
    keyoff();
    KillCivTimer(TIMER_TUNER_STEP);
    KillCivTimer(TIMER_AUTOTUNE);
    WriteTrace("attimer state 0");
    if (wasTune) {
        g_tuneinprogress = 0;
        std::snprintf(g_ldgtunertext, sizeof g_ldgtunertext, "%s", g_goodtune ? "Tuned" : "No Tune");
        if (g_badtune) {
            std::snprintf(g_ldgswrtext, sizeof g_ldgswrtext, "%s", "High");
            ShowTunerSwr();
        }
        g_goodtune = g_badtune = 0;
        ShowTunerResult();
        // The ';' byte goes to the tuner only after a real tune.
        SendByte(';');
        WriteTrace("back from sendtoldg");
    }
    // Power and mode are restored only without the RTS pulse; with it, only the flag is cleared,
    // and the saved values stay as they are.
    if (!g_ldgrtspulse) {
        WriteTrace("check 1");
        if (g_savedmode && !g_amtnactive && g_swlpanel) g_swlpanel->PressModeButton(g_savedmode);
        WriteTrace("check 2");
        if (g_savedpower >= 0) {
            g_power = g_savedpower;
            WriteTrace("check 3");
            SetTxPower(g_power);
            if (g_swlpanel) g_swlpanel->ShowPower();
            WriteTrace("check 4");
        }
        g_savedpower = -1;
        g_savedmode = 0;
        WriteTrace("check 5");
    } else {
        g_ldgrtspulse = 0;
    }
    WriteTrace("autotunerexit exit");
}

void TunerRecall() {
    // The timer fired: the next frequency change arms it again.
    g_tunerrecallarmed = 0;
    // While a sequence runs or the tuner is busy, the recall retries every 500 ms.
    if (g_tunerstate != 0 || g_ldgbusy) {
        g_tunerrecallarmed = 1;
        SetCivTimer(TIMER_TUNER_RECALL, 500);
        return;
    }
    if (g_storepending) {
        g_storepending = 0;
        WriteLdgFile();
    }
    if (g_clearpending) {
        g_clearpending = 0;
        // The image is zeroed to match the cleared tuner memory before it is written out.
        if (g_ldgimage) std::memset(g_ldgimage, 0, kLdgImageSize);
        WriteLdgFile();
    }
    if (g_transmitting || !g_ldgimage) return;
    const double f = g_vfoafreq;
    const int period = LdgPeriod(f);
    if (period < 0) return;
    // A move of at most one period on the same antenna is ignored.
    if (std::abs(period - g_lastperiod) <= 1 && g_ldgantenna == g_lastantenna) return;
    int value = LdgSetting(period);
    if (value == 0) {
        // Search width in cells each way. Example: 14.2 MHz gives 205. The nearest filled cell
        // wins, and a tie goes to the lower period.
        int range = int(29200.0 / (10.0 * f));
        int rangeup = range;
        if (period + rangeup > kSearchLimit) rangeup = kSearchLimit - period;
        int up = 30000, dn = 30000;
        for (int i = 1; i <= rangeup; ++i)
            if (LdgSetting(period + i)) {
                up = i;
                break;
            }
        for (int i = 1; i <= range && period - i >= 0; ++i)
            if (LdgSetting(period - i)) {
                dn = i;
                break;
            }
        WriteTracef("rangeup %d, rangedn %d, periodup %d, perioddn %d, period %d", rangeup, range, up, dn, period);
        if (up == 30000 && dn == 30000) {
            WriteTrace("period not found");
            return;
        }
        value = dn <= up ? LdgSetting(period - dn) : LdgSetting(period + up);
    }
    if (value == g_lastsetting && g_ldgantenna == g_lastantenna) {
        WriteTrace("period not changed");
        return;
    }
    // Example: setting 0x1234 is sent as 'C', 0x12, 0x34.
    const std::uint8_t cmd[3] = {'C', std::uint8_t(value >> 8), std::uint8_t(value & 0xFF)};
    const int pulse = g_ldgrtspulse;
    // The RTS pulse is forced on for this one send, then the caller's setting is put back.
    g_ldgrtspulse = 1;
    sendtoldg(cmd, 3);
    g_ldgrtspulse = pulse;
    g_lastperiod = period;
    g_lastsetting = value;
    g_lastantenna = g_ldgantenna;
    WriteTracef("tuner rcl radiofreq %09.6f, act period %d, calc period %d", f, period, period);
}

void ReadLdgFile() {
    if (!g_ldgimage) return;
    // Zeroed first, so a missing file leaves every cell empty.
    std::memset(g_ldgimage, 0, kLdgImageSize);
    auto data = plat::ReadWholeFile(kLdgFile, kLdgFileSize);
    if (!data) return;
    // A short file leaves the cells it does not reach empty.
    std::memcpy(g_ldgimage, data->data(), data->size());
    WriteTracef("ldg.dat read %d bytes", int(data->size()));
}

void WriteLdgFile() {
    if (!g_ldgimage) return;
    std::string why;
    // kLdgFileSize bytes of the image are replaced in one step; a failure is only traced.
    if (!plat::WriteFileAtomic(kLdgFile, std::string(reinterpret_cast<const char*>(g_ldgimage), kLdgFileSize), &why))
        WriteTrace("ldg.dat not written: " + why);
}

// The port opener starts the chain through its hook.
const bool kChainHooked = (g_ldgportopened = StartLdgChain, true);

void StartLdgChain() {
    if (g_internaltuner != kLdgTunerType) return;
    // The chain starts in RTS-pulse mode; its ending autotunerexit clears the flag.
    g_ldgrtspulse = 1;
    g_tuneraction = 21;
    // The tuner needs the time after the port opens before it listens.
    Step(2, 200);
}

namespace {
// The radio's own tuner takes its command at the click, and nothing else goes
// with it: its tune keys the radio by itself, at the power and in the mode
// the radio has.
void RadioTunerCommand(int action) {
    if (!g_rawmode) SendTunerCommand(action);
}
}  // namespace

void OnTunerTune() {
    // Ignored unless idle; the radio's own tuner is handled the same way.
    if (g_tunerstate != 0) return;
    if (g_internaltuner != kLdgTunerType) {
        RadioTunerCommand(2);
        return;
    }
    g_tuneinprogress = 1;
    // The tune gets a 20 s limit, while other buttons get 8 s.
    Queue(0, 20000);
}
void OnTunerBypass() {
    if (g_internaltuner != kLdgTunerType) {
        RadioTunerCommand(0);
        return;
    }
    // Bypass has no idle check of its own; Queue drops it while busy.
    Queue(1, 8000);
}
void OnTunerCap1() { CapInd(2); }
void OnTunerCap2() { CapInd(3); }
void OnTunerInd1() { CapInd(4); }
void OnTunerInd2() { CapInd(5); }
void OnTunerRecall() { Queue(11, 8000); }
void OnTunerStore() { Queue(10, 8000); }
void OnTunerHiLoZ() {
    if (g_tunerstate != 0) return;
    g_ldghiz = !g_ldghiz;
    ShowTunerCaptions();
    // High impedance sends 0x08 and low sends 0x09, the same bytes as the start-up chain.
    Queue(g_ldghiz ? 7 : 6, 8000);
}

void ToggleTunerAntenna() {
    // Power and mode are not saved, so autotunerexit restores nothing for this sequence.
    if (g_tunerstate != 0 || TxFreq() > 30.0) return;
    g_ldgantenna = g_ldgantenna == 2 ? 1 : 2;
    ShowTunerCaptions();
    g_ldgrtspulse = 1;
    g_tuneraction = 20;
    Step(2, 20);
    SetCivTimer(TIMER_AUTOTUNE, 8000);
}

// The radio window's tuner buttons (right clicks on "Cap" and "Ind" give
// 568 and 570).
bool OnTunerButton(unsigned id) {
    switch (id) {
    case 564: OnTunerTune(); break;
    case 566: OnTunerBypass(); break;
    case 567: OnTunerCap1(); break;
    case 568: OnTunerCap2(); break;
    case 569: OnTunerInd1(); break;
    case 570: OnTunerInd2(); break;
    case 576: OnTunerStore(); break;
    case 594: OnTunerRecall(); break;
    case 595: OnTunerHiLoZ(); break;
    case 6120: ToggleTunerAntenna(); break;
    // Any other id is left to the caller.
    default: return false;
    }
    return true;
}

void SendToSteppir(const std::uint8_t* data, int length) {
    WriteDevice(g_steppirport, "Send to Steppir ", "Send failed to Steppir %d %d\n", data, length);
}
