/*
 * Keeps both VFO frequencies and turns their changes into CI-V frames, panel updates and
 * announcements. A tuning action sets a VFO, shows it now or after a delay timer, and arms
 * TIMER_NEW_TUNING. SetRadioFrequencies updates the band row, sends VFO A through
 * SetCommonFrequencies and then calls SetTxFrequencies, which handles split, RIT/XIT and
 * transverter power ranges. SetCommonFrequencies skips any value equal to g_lastsenta or
 * g_lastsentb, so setting those to 0 forces the next send. File-scope globals carry what was last
 * sent or reported from one call to the next, and the timer handlers at the bottom clear the
 * pending flags that the senders set.
 */
#include "civ/frequency_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/band_files.h"
#include "base/band_plan.h"
#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/settings_options.h"
#include "base/settings_view.h"
#include "base/trace_log.h"
#include "civ/band_table.h"
#include "civ/civ_frame.h"
#include "civ/civ_options.h"
#include "civ/civ_setters.h"
#include "civ/civ_timers.h"
#include "civ/engine_events.h"
#include "civ/engine_options.h"
#include "civ/frame_reader.h"
#include "civ/frequency_options.h"
#include "civ/polling.h"
#include "civ/radio_init.h"
#include "civ/radio_models.h"
#include "civ/radio_port.h"
#include "civ/reply_processing.h"
#include "civ/setter_frames.h"
#include "civ/station_queries.h"
#include "civ/transverters.h"
#include "civ/tuning_state.h"
#include "civ/tuning_view.h"
#include "platform/clock.h"
#include "platform/types.h"

double g_lastsenta = 0;
double g_lastsentb = 0;
int g_split = 0;
int g_selvfo = 'A';
int g_tuning = 0;
double g_tvoffset = 0;
int g_dual = 0;
int g_diversity = 0;
int g_tunemodeon = 0;
int g_sweeprunning = 0;
int g_sweepbrunning = 0;
int g_sweeppause = 0;
int g_tunerrecallarmed = 0;

void ShowTransverterBox(const char* text) { TellOperator({text, "Transverter", plat::MB_OK, nullptr, true}); }
void (*g_transverterbox)(const char* text) = ShowTransverterBox;

int g_lastvfobmodesent = 0;
int g_lastvfobfiltersent = 0;

namespace {
// Hold-off after each frequency send on the g_7600fw2 path and on the client or Perseus paths; a
// split change holds a little longer.
constexpr unsigned kHoldoffMs = 800;
constexpr unsigned kSplitHoldoffMs = 1000;
constexpr int kAmpDriveEdit = 2536;  // the settings window's amplifier drive

// Propagation memory between calls.
int g_radiosplit = 0;          // split as last sent to the radio (0F 01 / 0F 00)
int g_lastsplitstate = 0;      // g_split at the previous SetTxFrequencies
double g_lasttxfreq = 0;       // transmit frequency at the previous SetTxFrequencies
int g_txpowersaved = 0;        // power in use when a transverter range was entered
double g_powerfactorsaved = 1;
// Starts at -1 so the first SetRadioFrequencies always announces the station frequency.
int g_lasthalfkhz = -1;        // VFO A in 0.5 kHz units at the previous SetRadioFrequencies
// Each pending flag lets only one delay timer run at a time; the expiry handler clears it and acts
// on the latest value.
int g_vfobdelaypending = 0;
int g_vfobsendpending = 0;
// These start values differ from any 0/1 flag and from ordinary offsets, so the first g_7600fw2
// pass sends all three.
int g_lastsentriton = -1, g_lastsentxiton = -1, g_lastsentritoffset = 1 << 30;
int g_lastdual = 0;
int g_lastdiversity = 0;
int g_dualchanged = 0;
int g_lastvfobagcsent = 0;
// Tune mode saves.
int g_tunesavedpower = -1;
// Mode and filter in use when tune mode began, restored at its end.
int g_tunesavedmodea = 0, g_tunesavedmodeb = 0, g_tunesavedfilter = 0;
// Set by the first OnTimeStation, so the band, filter and mode change only once.
int g_timestationused = 0;
// RadioStateChanged's last report.
double g_reportedvfoa = 0, g_reportedvfob = 0;
int g_reportedmodea = 0, g_reportedmodeb = 0, g_reportedpower = -1, g_reportedsplit = -1;

// FE FE to ctrl command [sub] f FD; `to` is the radio or 00 for the broadcast.
int BuildFrequencyFrame(std::uint8_t* buf, int to, int command, int sub, double mhz) {
    // Bytes 0-1 come from the header and byte 2 is the destination; the command starts at index 4,
    // so a frame is 11 bytes, or 12 with a sub-command.
    BuildCivHeader(buf);
    buf[2] = std::uint8_t(to);
    int n = 4;
    buf[n++] = std::uint8_t(command);
    if (sub >= 0) buf[n++] = std::uint8_t(sub);
    // A frequency outside the BCD range gives five zero bytes; SetCommonFrequencies checks the
    // range before it gets here.
    if (!FrequencyToBcd(mhz, buf + n)) std::memset(buf + n, 0, 5);
    n += 5;
    buf[n++] = kCivEnd;
    return n;
}

bool ExchangeFileNamed() { return g_pegasustransferfile[0] != 0; }

bool HasNative2m() { return ModelCap(g_has2m) != 0; }

// 2 m transverter offset: 144 MHz minus the IF, plus the crystal correction in Hz. For example, an
// IF of 28 gives 116, so 144.3 MHz is sent as 28.3.
double TwoMeterOffset() { return 144.0 - g_twometerif + g_twometercrystalcorrection / 1e6; }

double TransverterOffset(const Transverter& tv) {
    // Above 30 MHz the radio sits below the range, so the offset is lower minus IF; otherwise it
    // is IF minus lower, and the radio sits above the range.
    const double base = tv.lower > 30 ? tv.lower - tv.ifreq : tv.ifreq - tv.lower;
    return base + tv.crystal / 1e6;
}

// The enabled transverter holding `mhz` within lower - pad .. upper + pad; -1 none.
int TransverterFor(double mhz, double pad) {
    // Only the first five transverter slots are searched, and the first enabled match wins.
    // SetTxFrequencies pads by 0.1 MHz when it tracks power ranges and by 1 MHz when it converts.
    for (int i = 0; i < 5; ++i) {
        const Transverter& tv = g_transverter[i];
        if (TransverterInUse(tv) && mhz > tv.lower - pad && mhz < tv.upper + pad) return i;
    }
    return -1;
}

// The 2 m conversion applies only when the model has no 2 m band of its own and the frequency lies
// strictly between 143 and 149 MHz.
bool In2mTransverter(double mhz) { return !HasNative2m() && mhz > 143 && mhz < 149; }

int PanelDual() { return Tuning().dual; }

bool RowHolds(int row, double mhz) {
    // The upper edge is exclusive, with a 0.1 Hz margin against rounding, so a band's top
    // frequency belongs to the next row.
    return row >= 0 && row < kBandRows && g_bandstack[row].low <= mhz && mhz < g_bandstack[row].high - 1e-7;
}

}  // namespace

int g_newtuningpending = 0;

void HoldFrequencyReports(unsigned ms) {
    // While g_tuning is set, frequency reports are dropped. Killing the timer first restarts the
    // full period on each call, so the hold-off runs from the last send.
    g_tuning = 1;
    KillCivTimer(TIMER_FREQ_HOLDOFF);
    SetCivTimer(TIMER_FREQ_HOLDOFF, ms);
}

// ---- Pure rules -------------------------------------------------------------

int CompareFrequencies(double a, double b, long long* hza, long long* hzb) {
    // Both values are rounded to whole Hz and zero-padded to nine digits, so the string order
    // matches the numeric order. For example, 14.0740004 and 14.074 both print 014074000 and
    // compare equal.
    char ta[64], tb[64];
    std::snprintf(ta, sizeof ta, "%09.0f", a * 1000000.0);
    std::snprintf(tb, sizeof tb, "%09.0f", b * 1000000.0);
    if (hza) *hza = std::atoll(ta);
    if (hzb) *hzb = std::atoll(tb);
    return std::strncmp(ta, tb, 9);
}

double RadioFrequencyFor(double mhz) {
    for (const Transverter& tv : g_transverter) {
        if (!TransverterInUse(tv)) continue;
        // Ranges that start above 10 MHz accept 1 MHz on each side; lower ranges are matched
        // exactly.
        const double lo = tv.lower > 10 ? tv.lower - 1 : tv.lower;
        const double hi = tv.lower > 10 ? tv.upper + 1 : tv.upper;
        // Example: a range of 144 to 146 MHz with an IF of 28 gives an offset of 116, so 144.2 MHz
        // goes to the radio as 28.2. Below 30 MHz the offset is added instead.
        if (mhz > lo && mhz < hi) return tv.lower > 30 ? mhz - TransverterOffset(tv) : mhz + TransverterOffset(tv);
    }
    if (In2mTransverter(mhz)) return mhz - TwoMeterOffset();
    return mhz;
}

int BandIndex(double mhz) {
    for (int row = 0; row < kBandRows; ++row)
        if (RowHolds(row, mhz)) return row;
    // A frequency that no row holds falls into the general row.
    return kGenBandRow;
}

int BandSearchRow(double mhz, int preferred) {
    // The preferred row keeps a frequency that several rows share, and kNoBandRow skips that test.
    // The search then follows g_bandsearchorder rather than the table order.
    if (preferred != kNoBandRow && RowHolds(preferred, mhz)) return preferred;
    for (int row : g_bandsearchorder)
        if (RowHolds(row, mhz)) return row;
    return -1;
}

int ModeCodeForModeChar(int modeChar) {
    // Several stored characters fold into one code: '8' gives 6, which ModeCharForCode turns back
    // into '7'. Any unlisted character gives 0, meaning no change.
    switch (modeChar) {
        case 0x17: case '5': return 4;
        case '0': return 2;
        case '1': return 3;
        case '3': return 1;
        case '4': return 5;
        case '7': case '8': return 6;
        case '9': case ':': return 7;
        default: return 0;
    }
}

char ModeCharForCode(int code) {
    switch (code) {
        case 1: return '3';
        case 2: return '0';
        case 3: return '1';
        case 4: return '5';
        case 5: return '4';
        case 6: return '7';
        case 7: return '9';
        default: return 0;
    }
}

int BandPlanModeCode(double f) {
    // Each later test overrides the earlier ones, so their order decides. For example, 29.5 MHz
    // first gets 2 from the 10 m phone range and then 4 from 29-29.7.
    int code = 5;  // AM everywhere by default
    auto in = [f](double lo, double hi) { return f >= lo && f < hi; };
    // Example: with g_20meterline at 14.15, 14.07 lands here as 1, while 14.2 misses this test and
    // gets 2 below.
    if (in(1.8, g_160meterline) || in(3.5, g_80meterline) || in(7, g_40meterline) || in(10.1, 10.15) ||
        in(14, g_20meterline) || in(18.068, 18.11) || in(21, g_15meterline) || in(24.89, 24.93) ||
        in(28, g_10meterline) || in(50, 50.107) || in(144, 144.1))
        code = 1;
    if (in(g_160meterline, 2) || in(g_80meterline, 4) || in(g_40meterline, 7.3)) code = 3;
    if (in(5.3, 5.41) || in(g_20meterline, 14.35) || in(g_15meterline, 21.45) || in(g_10meterline, 29.7) ||
        in(18.11, 18.168) || in(24.93, 24.99) || in(50.107, 52) || in(144.1, 144.5) || f >= 148)
        code = 2;
    if (in(29, 29.7) || in(52, 54) || in(144.5, 148)) code = 4;
    if (SegmentListHolds(g_rttysegments, f)) code = 6;
    // A configured SSB segment gives the lower sideband code below 10 MHz and the upper one above,
    // except that 5.3-5.41 MHz stays on the upper code.
    if (SegmentListHolds(g_ssbsegments, f)) code = (f < 10 && !in(5.3, 5.41)) ? 3 : 2;
    return code;
}

namespace {
int g_txenablefinal = 0;  // set by the close: nothing may limit the power again
}  // namespace

void GiveBackTxEnable() {
    // Runs at close: transmit is switched back on, and the flag keeps every later CheckTxEnable
    // from disabling it again.
    if (!g_txenable) SetTxEnable(1);
    g_txenablefinal = 1;
}

void CheckTxEnable() {
    if (g_txenablefinal) return;
    // The setting decides whether the licence is followed at all; the test
    // runs also while transmit is disabled, so that tuning back into the
    // band enables it again.
    if (!g_txenablesetting) return;
    if (!g_followlicense) {
        if (!g_txenable) SetTxEnable(1);
        return;
    }
    // The current tuning is packed for IsTxAllowed. The XIT offset goes into the ritoffset field,
    // since only XIT moves the transmit frequency.
    TxTuning t;
    t.bandrow = g_bandrow;
    t.vfoa = g_vfoafreq;
    t.modea = char(g_vfoamode);
    t.vfob = g_vfobfreq;
    t.modeb = char(g_vfobmode);
    t.xit = g_xiton != 0;
    t.ritoffset = g_xitoffset;
    t.split = g_split != 0;
    const int allowed = IsTxAllowed(t);
    // The radio is told only when the allowed state changes, and g_txenable records what was sent.
    if (allowed != g_txenable) {
        SetTxEnable(allowed);
        g_txenable = allowed;
    }
}

// ---- Sending ---------------------------------------------------------------------

void SetCommonFrequencies(int rit, double f, char v) {
    WriteTracef("SetCommonFrequencies ritadj %d, vfo %d, radio_freq2 %010.6f, split %d", rit, v, f, g_split);
    // On g_7600fw2 the RIT offset is not added, because SetTxFrequencies sends RIT and XIT to that
    // radio as command 21.
    if (!g_7600fw2) f += rit / 1e6;
    double& last = v == 'A' ? g_lastsenta : g_lastsentb;
    // An unchanged frequency is not sent again. The value is still stored, and on g_7600fw2 the
    // report hold-off still restarts.
    if (CompareFrequencies(f, last) == 0) {
        last = f;
        if (g_7600fw2) HoldFrequencyReports(kHoldoffMs);
        return;
    }
    std::uint8_t bcd[5];
    if (!FrequencyToBcd(f, bcd)) {
        // Outside the five BCD bytes (negative, or 1000 MHz and above): a
        // frame of zeros would tune the radio to 0 Hz.
        WriteTracef("frequency %f not sent", f);
        return;
    }
    // The VFO was tuned from somewhere other than its digits: a keypad
    // entry still open there would hide the new frequency behind typed
    // digits, so it ends as Escape ends it.
    EndKeyEntry(v);
    WriteTrace("scr 3");
    std::uint8_t buf[40];
    bool left = true;  // the frequency frame passed the send filter
    const bool mainsub = ModelCap(g_hasmainsub) != 0;
    // In raw mode VFO B is reached by selecting it, both separately and within one combined write,
    // with 50 ms pauses. Afterwards the radio is left on A, which g_selvfo records.
    if (v == 'B' && g_rawmode) {
        const std::uint8_t on = mainsub ? 0xD1 : 0x01;
        const std::uint8_t off = mainsub ? 0xD0 : 0x00;
        SendCiv({0x07, on});
        plat::SleepMs(50);
        // One write of three frames: select B, its frequency, back to A.
        int n = BuildCivFrame(buf, {0x07, on});
        n += BuildFrequencyFrame(buf + n, g_radioadr, 0x05, -1, f);
        n += BuildCivFrame(buf + n, {0x07, off});
        sendtoradio(buf, n);
        plat::SleepMs(50);
        SendCiv({0x07, off});
        g_selvfo = 'A';
    } else if (g_7600fw2 && g_rawmode) {
        // Raw mode lets only commands below 08 out, so command 25 would never
        // reach the radio; the radio stays on VFO A there and takes 05.
        const int n = BuildFrequencyFrame(buf, g_pw1 ? 0x00 : g_radioadr, g_pw1 ? 0x00 : 0x05, -1, f);
        left = PassesSendFilter(buf, n);
        sendtoradio(buf, n);
    } else if (g_7600fw2) {
        int to = g_radioadr;
        // With g_pw1, VFO A is first written through the 00/00 frame, and the 25 frame then goes
        // to 00 as well.
        if (g_pw1 && v == 'A') {
            sendtoradio(buf, BuildFrequencyFrame(buf, 0x00, 0x00, -1, f));
            to = 0x00;
        }
        // Command 25 takes sub-command 00 for VFO A and 01 for VFO B, so no VFO select is needed
        // on this path.
        const int n = BuildFrequencyFrame(buf, to, 0x25, v == 'A' ? 0x00 : 0x01, f);
        left = PassesSendFilter(buf, n);
        sendtoradio(buf, n);
    } else {
        // Other radios need the VFO selected first, then the frequency written with 05, or with
        // 00/00 under g_pw1. Only the filtered branches can leave `left` false.
        SelectVfo(v);
        if (g_pw1)
            sendtoradio(buf, BuildFrequencyFrame(buf, 0x00, 0x00, -1, f));
        else
            sendtoradio(buf, BuildFrequencyFrame(buf, g_radioadr, 0x05, -1, f));
    }
    // A frame the send filter held back never reached the radio: keep the
    // old value so the next send tries again.
    if (left) last = f;
    if (g_7600fw2) HoldFrequencyReports(kHoldoffMs);
}

void SetRadioFrequencies() {
    // In raw mode with an exchange file named, nothing is propagated until the first poll has run.
    if (g_rawmode && ExchangeFileNamed() && g_firstpoll) return;
    if (g_sweeprunning) Announce().SweepFrequency(g_vfoafreq);
    // The tuner recall is armed once per change series; the recall timer's handler clears the
    // flag.
    if (g_internaltuner == 4 && !g_tunerrecallarmed) {
        g_tunerrecallarmed = 1;
        SetCivTimer(TIMER_TUNER_RECALL, 100);
    }
    if (!g_radioserver) Announce().AntennaFrequency(g_vfoafreq);
    if (g_pegportsel) Announce().BandChanged();
    if (!g_sweeprunning) UpdateBandStack(g_vfoafreq, 0);
    if (g_allowed) {
        // RIT moves VFO A only when neither dual watch nor split is on; otherwise the offset is 0.
        const int rit = g_riton && !g_dual && !g_split ? g_ritoffset : 0;
        SetCommonFrequencies(rit, RadioFrequencyFor(g_vfoafreq), 'A');
        SetTxFrequencies();
    }
    if (!g_sweeprunning) {
        UpdateBandStack(g_vfoafreq, 0);
        // VFO A in 0.5 kHz units. For example, 14.0741 MHz gives 28148, so tuning within the same
        // 500 Hz step does not announce again.
        const int half = int(g_vfoafreq * 2000);
        if (half != g_lasthalfkhz) {
            g_lasthalfkhz = half;
            Announce().StationFrequency(g_vfoafreq);
        }
        CheckTxEnable();
    }
    // Diversity makes VFO B copy VFO A. With an exchange file named the copy is sent to the radio;
    // otherwise main and sub are equalized.
    if (g_diversity) {
        SetVfoBFrequency(g_vfoafreq);
        SendVfoBFreq();
        if (ExchangeFileNamed())
            SetRadioFrequenciesVFOB();
        else
            EqualizeMainSub();
    }
    if (g_client || g_perseus || (g_perseuspan && g_thp) || g_thppoll) HoldFrequencyReports(kHoldoffMs);
}

void SetRadioFrequenciesVFOB() {
    // In dual watch with an exchange file named, VFO B belongs to the second receiver, so it is
    // handled by SendFreqToRX340 instead of a frequency frame.
    if (g_dual && ExchangeFileNamed()) {
        SendFreqToRX340();
        return;
    }
    WriteTrace("SetRadioFrequenciesVFOB");
    if (g_sweepbrunning) Announce().SweepFrequency(g_vfobfreq);
    SetCommonFrequencies(0, RadioFrequencyFor(g_vfobfreq), 'B');
    // In split, VFO B is the transmit frequency, so the transmit side is recomputed too.
    if (g_split) SetTxFrequencies();
}

void SetTxFrequencies() {
    WriteTrace("SetTxFrequencies");
    const double tx = g_split ? g_vfobfreq : g_vfoafreq;
    const bool xitApplies = g_xiton && !g_dual && !g_split;
    // Radios other than g_7600fw2 carry a RIT or XIT transmit frequency on VFO B in split.
    // Clearing g_lastsentb makes the next B frame always go out.
    const bool ritxit = !g_7600fw2 && !g_dual && !g_split && (g_riton || g_xiton);
    if (ritxit) g_lastsentb = 0;

    if (g_split != g_lastsplitstate) {
        g_lastsplitstate = g_split;
        HoldFrequencyReports(kSplitHoldoffMs);
        WriteTrace("Split changed");
    }

    // Transverter ranges: leaving one restores the power, entering one
    // limits it to the transverter's.
    const int before = TransverterFor(g_lasttxfreq, 0.1);
    const int after = TransverterFor(tx, 0.1);
    // 0 means no earlier transmit frequency, so the first call never counts as leaving the 2 m
    // range.
    const bool was2m = g_lasttxfreq != 0 && In2mTransverter(g_lasttxfreq);
    const bool is2m = In2mTransverter(tx);
    // The new transmit frequency counts as seen before any box is shown:
    // the box runs a nested loop, and a push from it must not find the
    // same range left a second time.
    g_lasttxfreq = tx;
    auto leave = [](const char* warning, int& powerlast) {
        // The transverter's power stays in force until the operator has
        // answered, so the radio's full power never reaches a transverter
        // still connected; the timer loop holds everything but the meter.
        if (!g_suppresstransverterwarnings && !g_transverterhold) {
            WriteTrace(warning);
            g_transverterhold = 1;
            g_transverterbox(warning);
            g_transverterhold = 0;
        }
        powerlast = g_power;
        g_power = g_txpowersaved;
        g_powerfactor = g_powerfactorsaved;
        SetTxPower(g_power);
    };
    // Leaving a range shows the warning, keeps the range's power in powerlast for the next entry,
    // and restores the power saved on entry.
    if (before >= 0 && after != before)
        leave("Turn off Transverter\n", g_transverter[before].powerlast);
    else if (was2m && !is2m && after < 0)
        leave("Turn off 2 Meter Transverter\n", g_twometerpowerlast);
    // Entering a range saves the current power and factor, then caps the power at the
    // transverter's full power. For example, full 10 and last 25 give a power of 10 and a factor
    // of 10.0. A full power below 1 counts as 1.
    auto enter = [](int full, int last) {
        g_txpowersaved = g_power;
        g_powerfactorsaved = g_powerfactor;
        if (full < 1) full = 1;
        g_powerfactor = 100.0 / full;
        g_power = last < full ? last : full;
        SetTxPower(g_power);
    };
    if (after >= 0 && after != before)
        enter(g_transverter[after].power, g_transverter[after].powerlast);
    else if (after < 0 && is2m && !was2m)
        enter(g_twometerpower, g_twometerpowerlast);

    double f = tx;
    const int tv = TransverterFor(tx, 1);
    if (tv >= 0) {
        const double off = TransverterOffset(g_transverter[tv]);
        // g_tvoffset carries the opposite sign of the conversion applied here, so adding it to a
        // frequency read from the radio gives back the displayed frequency.
        g_tvoffset = g_transverter[tv].lower > 30 ? off : -off;
        f = g_transverter[tv].lower > 30 ? tx - off : tx + off;
    } else if (In2mTransverter(tx)) {
        g_tvoffset = TwoMeterOffset();
        f = tx - g_tvoffset;
    } else {
        g_tvoffset = 0;
    }

    if (xitApplies) f += g_xitoffset / 1e6;
    // Split on the radio is switched only on a change, as g_radiosplit records. Entering split
    // sends the B frequency first; leaving it sends the A frequency, then 0F 00.
    if (g_split || ritxit) {
        SetCommonFrequencies(0, f, 'B');
        if (!g_radiosplit) {
            g_radiosplit = 1;
            SendCiv({0x0F, 0x01});
            // The mirror poll writes it once more, straight to the port, so
            // the split its next replies report is the one set here.
            g_pollrequests.splitOn = 1;
            SetModeB(g_vfobmode);
        }
    } else if (g_radiosplit) {
        g_radiosplit = 0;
        SetCommonFrequencies(0, f, 'A');
        SendCiv({0x0F, 0x00});
        g_pollrequests.splitOff = 1;
    }

    if (g_7600fw2) {
        if (g_riton != g_lastsentriton) {
            g_lastsentriton = g_riton;
            SendCiv({0x21, 0x01, std::uint8_t(g_riton ? 1 : 0)});
        }
        if (g_xiton != g_lastsentxiton) {
            g_lastsentxiton = g_xiton;
            SendCiv({0x21, 0x02, std::uint8_t(g_xiton ? 1 : 0)});
        }
        const int offset = g_riton ? g_ritoffset : g_xiton ? g_xitoffset : 0;
        if (offset != g_lastsentritoffset) {
            g_lastsentritoffset = offset;
            // Only the magnitude, capped at 9999 Hz, goes into the BCD pair; the last byte is 1
            // for a negative offset.
            int mag = offset < 0 ? -offset : offset;
            if (mag > 9999) mag = 9999;
            std::uint8_t two[2];
            LevelToBcd(mag, two);
            // Least significant pair first, then the sign.
            SendCiv({0x21, 0x00, two[1], two[0], std::uint8_t(offset < 0 ? 1 : 0)});
        }
    }
}

// ---- Display ---------------------------------------------------------------------

void SendVfoAFreq() {
    if (g_frequencydelay == 0) {
        TuningDisplay().ShowFrequency('A', g_vfoafreq);
        return;
    }
    // While a delay is pending, further changes only update g_vfoafreq; the timer shows whatever
    // value holds at expiry.
    if (g_vfoadelaypending) return;
    g_vfoadelaypending = 1;
    SetCivTimer(TIMER_VFOA_DELAY, unsigned(g_frequencydelay));
}

void SendVfoBFreq() {
    // On g_7600fw2, VFO B is always shown at once, whatever the delay setting.
    if (g_frequencydelay == 0 || g_7600fw2) {
        TuningDisplay().ShowFrequency('B', g_vfobfreq);
        return;
    }
    if (g_vfobdelaypending) return;
    g_vfobdelaypending = 1;
    SetCivTimer(TIMER_VFOB_DELAY, unsigned(g_frequencydelay));
}

void OnVfoADelayTimer() {
    KillCivTimer(TIMER_VFOA_DELAY);
    g_vfoadelaypending = 0;
    TuningDisplay().ShowFrequency('A', g_vfoafreq);
}

void OnVfoBDelayTimer() {
    KillCivTimer(TIMER_VFOB_DELAY);
    g_vfobdelaypending = 0;
    TuningDisplay().ShowFrequency('B', g_vfobfreq);
}

void OnFreqHoldoffTimer() {
    KillCivTimer(TIMER_FREQ_HOLDOFF);
    g_tuning = 0;
}

// ---- Tuning ------------------------------------------------------------------------

namespace {
void ArmNewTuning() {
    // Repeated tuning within the delay arms the timer only once.
    if (g_newtuningpending) return;
    g_newtuningpending = 1;
    SetCivTimer(TIMER_NEW_TUNING, unsigned(g_tuningdelay));
}

void TuneBy(double hz) {
    const double f = g_vfoafreq + hz / 1e6;
    // A non-zero CheckCoverage result drops the step completely: the VFO, the display and the
    // timer are all left alone.
    if (CheckCoverage(f) != 0) return;
    SetVfoAFrequency(f);
    SendVfoAFreq();
    ArmNewTuning();
}

double Step() {
    const double s = Tuning().step;
    // A step below 1 Hz is raised to 1 Hz, so the buttons always move the VFO.
    return s < 1 ? 1 : s;
}
}  // namespace

void OnVfoBSendTimer() {
    KillCivTimer(TIMER_VFOB_SEND);
    g_vfobsendpending = 0;
    SetRadioFrequenciesVFOB();
}

void TuneUp() { TuneBy(Step()); }
void TuneDown() { TuneBy(-Step()); }
void OnFastTuneUp() { TuneBy(Step() * g_fasttuningmult); }
void OnFastTuneDown() { TuneBy(-Step() * g_fasttuningmult); }

void TuneVfoA(int deltaHz) {
    // While the sweep runs it owns VFO A. A step outside coverage leaves the frequency unchanged
    // but still refreshes the display and arms the send.
    if (g_sweeprunning) return;
    const double f = g_vfoafreq + deltaHz / 1e6;
    if (CheckCoverage(f) == 0) SetVfoAFrequency(f);
    SendVfoAFreq();
    ArmNewTuning();
}

void TuneVfoB(int deltaHz) {
    if (g_sweepbrunning) return;
    const double f = g_vfobfreq + deltaHz / 1e6;
    if (CheckCoverage(f) == 0) SetVfoBFrequency(f);
    // VFO B reaches the radio only when it matters, in split or dual watch, through
    // TIMER_VFOB_SEND after the tuning delay.
    if ((g_split || g_dual) && !g_vfobsendpending) {
        g_vfobsendpending = 1;
        SetCivTimer(TIMER_VFOB_SEND, unsigned(g_tuningdelay));
    }
    SendVfoBFreq();
}

namespace {
// Hz that one wheel click on digit box `id` moves; 0 for none.
double DigitStep(unsigned id, unsigned first, double mhz) {
    // Seven boxes starting at `first` cover 1 MHz down to 1 Hz.
    if (id < first || id > first + 6) return 0;
    double hz = std::pow(10.0, 6 - int(id - first));  // 1 MHz down to 1 Hz
    if (mhz >= 10000) return 0;
    // Above 100 MHz each box moves ten times as much, and above 1000 MHz a hundred times. For
    // example, box first+2 moves 10 kHz, but 100 kHz at 432 MHz. From 10 GHz the wheel does
    // nothing.
    if (mhz >= 1000) return hz * 100;
    if (mhz >= 100) return hz * 10;
    return hz;
}
}  // namespace

void TuneDigitA(unsigned id, int clicks) {
    const double hz = DigitStep(id, IDC_DIGITS_A + 1, g_vfoafreq);
    if (hz != 0) TuneVfoA(int(hz * clicks));
}

void TuneDigitB(unsigned id, int clicks) {
    const double hz = DigitStep(id, IDC_DIGITS_B + 1, g_vfobfreq);
    if (hz != 0) TuneVfoB(int(hz * clicks));
}

void OnVScroll(int delta) {
    // The new step is clamped to 0..100000 before the display takes it.
    double s = Tuning().step + delta;
    if (s < 0) s = 0;
    if (s > 100000) s = 100000;
    TuningDisplay().SetStep(int(s));
}

// ---- Band stack ------------------------------------------------------------------

void UpdateBandStack(double f, int store) {
    // Nothing changes while the frequency stays inside the current row.
    if (RowHolds(g_bandrow, f)) return;
    const int before = g_bandrow;
    const int row = BandSearchRow(f, g_prevbandrow);
    const bool storing = store && !g_sweeprunning && !g_sweepbrunning && !g_memscan;
    // A frequency outside every row is stored only into the general row, and g_bandrow then keeps
    // its old value.
    const int target = row >= 0 ? row : (storing ? kGenBandRow : -1);
    if (row >= 0) g_bandrow = row;
    // Stores are skipped during sweeps and memory scans, so passing frequencies do not overwrite a
    // row's last frequency, mode or filter.
    if (storing && target >= 0) {
        BandStackEntry& e = g_bandstack[target];
        e.last = f;
        // The second frequency is kept only in split; otherwise it is stored as 0.
        e.second = g_split ? g_vfobfreq : 0;
        e.mode = g_vfoamode;
        e.filter = g_rxfilter;
    }
    if (g_bandrow != before) TuningDisplay().Show(TuningShow::Band);
    if (g_experton && g_bandrow >= 0 && g_bandrow < kBandRows) {
        const int drive = g_ampdrive[g_bandrow];
        char text[16];
        // The drive shown is the band's own value when g_ampdrivebyband is set, otherwise the
        // single drive factor.
        std::snprintf(text, sizeof text, "%d", g_ampdrivebyband ? drive : g_ampdrivefactor);
        SettingsWindow().SetEditText(kAmpDriveEdit, text);
        WriteTracef("band amp drive %d, band %d", drive, g_bandrow);
    }
}

void TuneToFrequency(double f, int source) {
    if (CheckCoverage(f) != 0) return;
    const int before = g_bandrow;
    // The old frequency is saved to its band before the VFO moves.
    TuningDisplay().StoreBand(g_vfoafreq);
    SetVfoAFrequency(f);
    SetRadioFrequencies();
    SendVfoAFreq();
    UpdateBandStack(f, 0);
    const bool bandChanged = g_bandrow != before;
    if (bandChanged && !g_passive) {
        const int r = g_bandrow;
        TuningState& t = Tuning();
        TuningView& view = TuningDisplay();
        // A band power of 0 keeps the current power, a stored antenna of 9 keeps the current
        // antenna, and a cut of 355 keeps the current PBT.
        if (g_bandpower[r] != 0) {
            OperatingPower() = g_bandpower[r];
            g_powerchanged = 1;
            view.Show(TuningShow::Power);
        }
        // The panel shows the band's values at once; the next push sends them.
        t.preamp = g_bandpreamp[r];
        view.Show(TuningShow::Preamp);
        t.attenuator = g_bandattn[r];
        view.Show(TuningShow::Attenuator);
        if (g_bandmainant[r] != 9) {
            t.antenna = g_bandmainant[r];
            view.Show(TuningShow::Antenna);
        }
        if (g_bandsubant[r] != 9) {
            t.rxAntenna = g_bandsubant[r];
            view.Show(TuningShow::RxAntenna);
        }
        if (g_bandlocut[r] != 355) view.SetPbt(PbtCut::Inner, g_bandlocut[r]);
        if (g_bandhicut[r] != 355) view.SetPbt(PbtCut::Outer, g_bandhicut[r]);
    }
    int code = 0;
    // An explicit source, raw mode or g_modeoldway off all use `source` as the code. Otherwise the
    // row's stored mode decides inside a band, and the band plan decides outside one.
    if (source != 0 || g_rawmode || !g_modeoldway)
        code = source;
    else if (RowHolds(g_bandrow, f))  // no band-plan option exists: the row decides inside its band
        code = ModeCodeForModeChar(g_bandstack[g_bandrow].mode);
    else
        code = BandPlanModeCode(f);
    const char mode = ModeCharForCode(code);
    if (mode) TuningDisplay().SelectPresetMode(mode);
}

// ---- Tune mode -----------------------------------------------------------------------

int& OperatingPower() { return g_tunemodeon && g_tunesavedpower >= 0 ? g_tunesavedpower : g_power; }

void SetTuneMode(int on) {
    // Power is left alone when g_notunesave or g_amtnactive is set, or when VFO A lies in a
    // transverter range.
    const bool keepPower = g_notunesave || g_amtnactive || TransverterFor(g_vfoafreq, 1) >= 0;
    if (on) {
        g_tunemodeon = 1;
        g_tunesavedpower = -1;
        if (!keepPower) {
            // The tune power is the power in use until Off: the mode sent
            // next, a band row, a knob or the slider all send it (or what
            // the operator sets meanwhile).
            g_tunesavedpower = g_power;
            g_power = g_tunepower;
            if (g_power != g_tunesavedpower) SetTxPower(g_power);
            TuningDisplay().Show(TuningShow::Power);
        }
        g_tunesavedmodea = g_vfoamode;
        g_tunesavedmodeb = g_vfobmode;
        g_tunesavedfilter = g_rxfilter;
        // When VFO A's mode is '4' the modes stay as they are; otherwise both VFOs switch to '7'
        // or '3', depending on g_rttytunemode.
        if (g_vfoamode != '4') {
            const int tm = g_rttytunemode ? '7' : '3';
            const bool already = g_vfoamode == tm && g_vfobmode == tm;
            SetVfoModes(tm, tm);
            // The mode is sent when it actually changes, or always when g_notunesave is set.
            if (g_notunesave || !already) SetModeA(tm, tm);
        }
        SetRadioFrequencies();
        TuningDisplay().Show(TuningShow::TuneButton, 1);
        Announce().KeyOn();
        if (g_autostarttuner) StartTuner();
        return;
    }
    Announce().KeyOff();
    g_tunemodeon = 0;
    if (!keepPower && g_tunesavedpower >= 0) {
        // Any power the operator set during tuning becomes the next tune power, and the saved
        // operating power returns.
        g_tunepower = g_power;
        g_power = g_tunesavedpower;
        if (g_tunepower != g_power) SetTxPower(g_power);
        TuningDisplay().Show(TuningShow::Power);
    }
    g_tunesavedpower = -1;
    const int tunemode = g_vfoamode;
    SetVfoModes(g_tunesavedmodea, g_tunesavedmodeb);
    // The saved modes are sent unless both VFOs already match the tune mode; B gets its own mode
    // only in split.
    if (!(g_vfoamode == tunemode && g_vfobmode == tunemode)) SetModeA(g_vfoamode, g_split ? g_vfobmode : g_vfoamode);
    SetRadioFrequencies();
    TuningDisplay().Show(TuningShow::TuneButton, 0);
    // The filter is restored last, after the modes have been sent back.
    g_rxfilter = g_tunesavedfilter;
    SetFilterWidthA(g_rxfilter);
    Tuning().filter = g_rxfilter;
    TuningDisplay().Show(TuningShow::FilterButtons, g_rxfilter);
}

// ---- Second receiver and dual watch -------------------------------------------------

void ForgetVfoBSent() {
    g_lastvfobmodesent = 0;
    g_lastvfobagcsent = 0;
    g_lastvfobfiltersent = 0;
}

void SendFreqToRX340() {
    WriteTrace("SendFreqToRX340");
    // DualFrequencyFile reports whether the second receiver is served by a named file; in that
    // case only the diversity follow-up at the end runs.
    const bool named = Announce().DualFrequencyFile();
    // The Perseus on CAT-out port 1 serves as the second receiver.
    const bool secondRx = g_perseuspan && Ask().CatOutPortOpen(1);
    if ((!named && ModelCap(g_hasmainsub) && !g_rawmode) || secondRx) {
        const int dual = PanelDual();
        Announce().SecondReceiverChanged();
        if (g_perseuspan && g_thp) {
            WriteTracef("Invalidate dual X1 dual %d", g_dual);
            HoldFrequencyReports(500);
        }
        g_dual = dual;
        // With the Perseus as the second receiver, dual watch only mutes or unmutes it, and the
        // call returns before the radio's own dual-watch handling.
        if (secondRx) {
            // Dual watch is the second receiver heard (1) or muted (0); the
            // transmit start and end mute it on their own.
            if (!g_transmitting) Announce().SecondReceiverMute(g_dual ? 1 : 0);
            if (g_lastdiversity && !g_diversity && !named) SetModeB(g_vfobmode);
            g_lastdiversity = g_diversity;
            return;
        }
        // A dual-watch change toggled elsewhere first unmutes the sub, then updates the menu flag.
        if (g_dualchanged) {
            if (!g_submuted) ToggleSubMute();
            SetMenuDualFlag();
            g_dualchanged = 0;
        }
        if (g_dual) {
            g_vfobmode = Tuning().vfoBMode;
            // Dual watch is switched on in the radio only on the edge from off. Mode, AGC and
            // filter for VFO B are sent only when they differ from what was last sent.
            if (!g_lastdual) {
                SetDualWatch(1);
                g_pollrequests.dualOn = 1;
                SetMenuDualFlag();
            }
            if (g_vfobmode != g_lastvfobmodesent) {
                g_lastvfobmodesent = g_vfobmode;
                SetModeB(g_vfobmode);
                SetFilterWidthA(Tuning().filter);
            }
            if (g_agcmodevfob != g_lastvfobagcsent) {
                g_lastvfobagcsent = g_agcmodevfob;
                SetAgcB(g_agcmodevfob);
            }
            if (g_vfobrxfilter != g_lastvfobfiltersent) {
                g_lastvfobfiltersent = g_vfobrxfilter;
                SetFilterWidthB(g_vfobrxfilter);
            }
            g_vfobfreq = Tuning().vfoBFreq;
            // VFO B's frequency goes out through the same delayed send as wheel tuning.
            if (!g_vfobsendpending) {
                g_vfobsendpending = 1;
                SetCivTimer(TIMER_VFOB_SEND, unsigned(g_tuningdelay));
            }
            if (g_dual != g_lastdual) {
                WriteTrace("scr 5");
                SelectVfo('A');
            }
            if (g_submuted) ToggleSubMute();
        } else {
            // Dual off uses command 16 59 00 on models that have g_dualby1659, otherwise 07 C0.
            // The sub is then muted and VFO A selected.
            if (ModelCap(g_dualby1659))
                SendCiv({0x16, 0x59, 0x00});
            else
                SendCiv({0x07, 0xC0});
            g_pollrequests.dualOff = 1;
            WriteTrace("scr 6");
            SelectVfo('A');
            SetMenuDualFlag();
            if (!g_submuted) ToggleSubMute();
        }
        g_lastdual = g_dual;
    }
    // When diversity has just ended, VFO B's own mode is sent back.
    if (g_lastdiversity && !g_diversity && !named) SetModeB(g_vfobmode);
    g_lastdiversity = g_diversity;
}

int RadioStateChanged() {
    // Below 0.1 MHz VFO A is treated as not yet known: the answer is 0 and the stored snapshot is
    // kept.
    if (g_vfoafreq < 0.1) return 0;
    int changed = 0;
    if (CompareFrequencies(g_vfoafreq, g_reportedvfoa) != 0 || g_vfoamode != g_reportedmodea) changed = 1;
    // In raw mode with an exchange file named, split is derived as VFO A and B more than 9 Hz
    // apart.
    const int split = (g_rawmode && ExchangeFileNamed()) ? std::fabs(g_vfoafreq - g_vfobfreq) > 9e-6 : g_split;
    if (!changed && (g_vfobmode != g_reportedmodeb || g_power != g_reportedpower || split != g_reportedsplit ||
                     CompareFrequencies(g_vfobfreq, g_reportedvfob) != 0))
        changed = 1;
    // The snapshot is always replaced, so each change is reported once.
    g_reportedvfoa = g_vfoafreq;
    g_reportedvfob = g_vfobfreq;
    g_reportedmodea = g_vfoamode;
    g_reportedmodeb = g_vfobmode;
    g_reportedpower = g_power;
    g_reportedsplit = split;
    return changed;
}

void OnTimeStation(double mhz) {
    // The first use saves the band and switches to filter 2 and mode '4'. Later calls only retune,
    // which keeps any filter or mode the operator has changed since.
    if (!g_timestationused) {
        g_timestationused = 1;
        TuningDisplay().StoreBand(g_vfoafreq);
        g_rxfilter = 2;
        g_vfoamode = '4';
        Tuning().filter = 2;
        TuningDisplay().ShowFilter(2);
        Tuning().vfoAMode = '4';
        SetModeA('4', '4');
    }
    SetVfoAFrequency(mhz);
    SendVfoAFreq();
    SetRadioFrequencies();
    SetFilterWidthA(g_rxfilter);
}
