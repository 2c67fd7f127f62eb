/*
 * Turns the radio's stored replies in g_replies into program state and announcements.
 * ProcessCivReplies is the entry: it takes each fresh slot in a fixed order (frequency, filter
 * width, mode, receive meters, data mode, receiver settings, memory contents, transmit meters) and
 * reruns the transmit-enable check when frequency or mode changed. Most replies are skipped while
 * g_client is set, and under g_savemem frequency, filter and mode feed the memory announcements
 * instead of the tuning. BeginTransmit pauses sweeps and scans on each transmit report and arms
 * their resume timers; ProcessSMeter ends the transmit display once g_transmitting is clear.
 */
#include "civ/reply_processing.h"

#include <algorithm>

#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/settings_options.h"
#include "base/settings_view.h"
#include "base/trace_log.h"
#include "civ/civ_frame.h"
#include "civ/civ_options.h"
#include "civ/civ_setters.h"
#include "civ/civ_timers.h"
#include "civ/engine_events.h"
#include "civ/engine_options.h"
#include "civ/filter_widths.h"
#include "civ/frame_reader.h"
#include "civ/frequency_options.h"
#include "civ/frequency_state.h"
#include "civ/radio_init.h"
#include "civ/radio_models.h"
#include "civ/radio_port.h"
#include "civ/reply_slots.h"
#include "civ/reply_store.h"
#include "civ/setter_frames.h"
#include "civ/station_queries.h"
#include "civ/tuning_state.h"
#include "civ/tuning_view.h"

int g_transmitting = 0;
// Set by BeginTransmit and cleared by ProcessSMeter once g_transmitting is zero; while it is
// clear, the next transmit report counts as the first.
int g_transmitmarker = 0;
int g_txbegun = 0;
int g_recallwait = 0;
// Optional; when it returns true, the antenna switches are not sent the new frequency.
bool (*g_antennaheld)() = nullptr;
// Peak-hold value: raised by any higher reading, held for g_peaktime S-meter reports, then cut to
// 80% per report.
int g_smeterpeak = 1;
int g_smeterhold = 0;
// Set when a transmission stopped the memory scan; cleared at once when RESUME is zero, otherwise
// by ResumeMemoryScan.
int g_scanstopped = 0;

namespace {
constexpr unsigned kSweepResumeMs = 2000;
// Caps RESUME so that seconds times 1000 stays below 2^32: 2,000,000 s gives 2,000,000,000 ms.
constexpr int kMaxResumeSeconds = 2000000;
constexpr int kScanStartBox = 2444;  // the settings window's "Start Frequency Scan"
constexpr int kScanStopBox = 2445;   // and "Stop Frequency Scan"

// Two-digit BCD byte to its value: 0x47 gives 4 * 10 + 7 = 47.
int Bcd(int b) { return (b >> 4) * 10 + (b & 0x0F); }

// Unlike ProcessSMeter, a first meter reply here does not ask a client to reinitialise.
void HeardMeter() {
    if (g_radioheard == 0) g_radioheard = 1;
}

// With any external wattmeter set, the radio's own power and SWR readings are not shown.
bool ExternalWattmeter() { return g_wattmetertype || g_wavenode || g_lp500; }

}  // namespace

// Data bytes start at index 2; a missing byte reads as kCivEnd. One byte gives its BCD value; two
// give a four-digit code, 0x12 0x05 giving 1205. With three or more bytes the code keeps the
// FilterWidthReply default.
FilterWidthReply ReadFilterWidthReply(const ReplySlot& slot) {
    FilterWidthReply r;
    r.first = slot.length > 2 ? slot.bytes[2] : kCivEnd;
    r.second = slot.length > 3 ? slot.bytes[3] : kCivEnd;
    const int third = slot.length > 4 ? slot.bytes[4] : kCivEnd;
    if (r.second == kCivEnd)
        r.code = Bcd(r.first);
    else if (third == kCivEnd)
        r.code = Bcd(r.first) * 100 + Bcd(r.second);
    return r;
}

// Returns 0 when the reply carries no filter byte. The byte is shifted up one on models with the
// g_filterbase capability; on DSP models filters 1 to 3 go through the button tables, e.g. byte
// 0x02 with the shift gives f = 3 and buttons[2].
int FilterFromModeReply(const ReplySlot& slot, bool dsp, char mode) {
    if (slot.length < 3 || slot.bytes[2] == kCivEnd) return 0;  // no filter byte: keep the filter
    int f = slot.bytes[2] + (ModelCap(g_filterbase) ? 1 : 0);
    if (dsp && f >= 1 && f <= 3) {
        const bool am = mode == '4' || mode == '5' || mode == ';';
        const int* buttons = am && ModelCap(g_hasamfmwidth) ? g_amfilterbuttons : g_filterbuttons;
        f = buttons[f - 1];
    }
    return f;
}

namespace {
// True only when VFO A took a new frequency. A discarded report has its fresh flag cleared so it
// is not taken again.
bool ProcessFrequency() {
    ReplySlot& slot = g_replies.freq;
    WriteTracef("g_doingcwid %d, g_client %d, g_tuning %d, g_savemem %d", g_doingcwid, g_client, g_tuning, g_savemem);
    if (g_doingcwid || g_client || (g_tuning && !g_firstpoll && !g_savemem)) {
        WriteTrace("Throw away freq message tuning on");
        slot.fresh = false;
        return false;
    }
    WriteTrace("received freq");
    // Frames from the remote link reach the slot without the reader's check.
    if (!BcdValid(slot.bytes + 5, 5)) {
        WriteTrace("Throw away bad BCD " + HexBytes(slot.bytes, slot.length < 11 ? slot.length : 11));
        slot.fresh = false;
        return false;
    }
    // The frequency's BCD digits sit at bytes 5 to 9.
    const double f = BcdToFrequency(slot.bytes + 5, g_tvoffset);
    // When the memory announcement takes the frequency, the tuning is left alone.
    if (g_savemem && Announce().MemoryFrequency(f)) return false;
    WriteTrace("not savemem");
    // On these radios a reply marked with sub-receiver 0x01 is VFO B's and never touches VFO A.
    if (g_7600fw2 && g_replies.freqsub == 0x01) {
        SetVfoBFrequency(f);
        if (g_dual) SendFreqToRX340();
        SendVfoBFreq();
        return false;
    }
    bool ignore = false;
    if (g_split) {
        const bool isA = CompareFrequencies(f, g_vfoafreq) == 0;
        const bool isB = CompareFrequencies(f, g_vfobfreq) == 0;
        // A report equal to VFO B is ignored even when it also equals VFO A; one equal to VFO A
        // alone falls to the equal-to-A test below, so while split a report never changes VFO A.
        if ((!isA && !isB) || isB) {
            WriteTrace("ignore");
            ignore = true;
        }
    }
    // A report that arrives while the operator's own tuning waits to be sent
    // is older than that tuning (the meter poll asks every tick). Not so
    // under the start-up hold: the program starts from the radio's
    // frequency, and the tuning then pending is only the saved one that the
    // panel showed at creation.
    // A keypad entry in progress is no tuning yet: the report is taken and
    // shows when the entry ends (the typed digits stay meanwhile).
    const bool panelPending = !g_firstpoll && (g_swlpending || g_newtuningpending == 1);
    if (ignore || panelPending || CompareFrequencies(f, g_vfoafreq) == 0) return false;

    WriteTrace("new freq");
    // Armed once; the flag stops further reports from re-arming the recall timer.
    if (g_internaltuner == 4 && !g_tunerrecallarmed) {
        g_tunerrecallarmed = 1;
        SetCivTimer(TIMER_TUNER_RECALL, 100);
    }
    SetVfoAFrequency(f);
    g_lastsenta = f;
    // Diversity keeps VFO B on VFO A's frequency, equalises main and sub (through
    // SetRadioFrequenciesVFOB when g_pegasustransferfile is set) and leaves VFO A selected.
    if (g_diversity) {
        WriteTrace("a eq b");
        SendVfoAFreq();
        Announce().StationFrequency(f);
        if (g_pegportsel) Announce().BandChanged();
        SetVfoBFrequency(f);
        SendVfoBFreq();
        if (g_pegasustransferfile[0])
            SetRadioFrequenciesVFOB();
        else
            EqualizeMainSub();
        WriteTrace("scr 14");
        SelectVfo('A');
    } else {
        WriteTrace("process new freq");
        SendVfoAFreq();
        Announce().StationFrequency(f);
        UpdateBandStack(f, 1);
        if (g_pegportsel) Announce().BandChanged();
    }
    if (g_pegasustransferfile[0] && g_rawmode && !g_dual) SendFreqToRX340();
    const bool held = g_antennaheld && g_antennaheld();
    if (!held && (g_denkovi || g_ldg1000 || g_pelx || g_tavnag) && !g_radioserver) Announce().AntennaFrequency(f);
    return true;
}

void ProcessFilterWidth() {
    const FilterWidthReply r = ReadFilterWidthReply(g_replies.filterwidth);
    const int b1 = r.first, b2 = r.second;
    // A code without a table entry names no filter; taking the code itself as
    // the index would point past the table.
    const bool am = UsesAmTable(g_vfoamode) && ModelCap(g_hasamfmwidth);
    const int index = FilterIndexForCode(r.code, am);
    // The casts print each byte as exactly two hex digits.
    WriteTracef("number %d, 2 %02x 3 %02x", index, unsigned(std::int8_t(b1)) & 0xFFu, unsigned(std::int8_t(b2)) & 0xFFu);
    // Saving a memory: the width in Hz goes to the memory, not the tuning.
    if (g_savemem) {
        Announce().MemoryFilterWidth(FilterWidthHz(index, am));
        return;
    }
    if (g_tunemodeon) return;
    // Index 0 (no table entry) and the current filter change nothing.
    if (index >= 1 && index != g_rxfilter) {
        SetRxFilter(index);
        TuningDisplay().ShowFilter(index);
        TuningDisplay().Show(TuningShow::FilterButtons, index);
    }
    // On DSP models the start-up sequence continues from here, after the 1A 03 request sent by
    // ProcessMode.
    if (g_firstpoll) FirstPoll();
}

// True when the mode character changed.
bool ProcessMode() {
    const ReplySlot& slot = g_replies.mode;
    WriteTrace("Mode received");
    if (slot.length < 2) return false;
    const int civ = slot.bytes[1];
    if (g_savemem) {
        // The filter byte is sent as -1 when the reply has none.
        Announce().MemoryMode(civ, slot.length > 2 && slot.bytes[2] != kCivEnd ? slot.bytes[2] : -1);
        return false;
    }
    // Outside raw mode on models without g_hasdigisel, a USB or LSB report keeps a data mode
    // already shown, since the radio reports those modes with the plain sideband byte.
    const bool keepDigital = !g_rawmode && !ModelCap(g_hasdigisel);
    const int m = ModeCharForCivByte(civ, g_vfoamode, keepDigital);
    bool changed = false;
    if (m && m != g_vfoamode) {
        WriteTracef("Mode change %d", m);
        SetVfoModes(m, m);
        TuningDisplay().Show(TuningShow::ModeCaptions);
        TuningDisplay().ShowTuning(g_vfoafreq, char(m), g_step, g_rxfilter, g_vfobfreq, char(m));
        if (g_rawmode && g_pegasustransferfile[0]) SendFreqToRX340();
        changed = true;
    }
    // The filter.
    const char mode = char(g_vfoamode);
    const bool dsp = ModelCap(g_hasfilterwidth) != 0;
    const bool amfm = mode == 0x17 || mode == '4' || mode == '5';
    bool fromReply = false;
    // DSP models outside AM/FM ask for the filter width separately, and its reply comes back
    // through ProcessFilterWidth; the other modes read it from the mode reply.
    if (dsp && !amfm) {
        if (!g_rawmode) SendCiv({0x1A, 0x03});
    } else {
        fromReply = true;
        const int f = FilterFromModeReply(slot, dsp, mode);
        if (f >= 1 && f != g_rxfilter) {
            SetRxFilter(f);
            TuningDisplay().ShowFilter(f);
        }
    }
    // Only the path that read the filter here continues start-up; the DSP path does so in
    // ProcessFilterWidth.
    if (g_firstpoll && !g_rawmode && fromReply) FirstPoll();
    return changed;
}

void ProcessSMeter() {
    if (g_radioheard == 0) {
        g_radioheard = 1;
        if (g_client) g_reinitrequest = 1;
    }
    const ReplySlot& slot = g_replies.smeter;
    int r = pdtoi(slot.bytes + 1);
    int s = SMeterSteps(r, g_perseus != 0);
    if (g_perseus) r = r * 10 / 9;
    // Outside a sweep, compensation adds whole steps of 256 per 6 units: g_smetercomp 12 adds 512.
    if (!g_sweeprunning) s += (g_smetercomp / 6) * 256;
    s = std::max(s, 256);
    if (g_sweeprunning || g_sweepbrunning) {
        KillCivTimer(TIMER_SWEEP_RETRY);
        const int dyn = g_sweepdynamic > 0 ? g_sweepdynamic : 5;
        // The default dynamic of 5 leaves the reading unscaled; 10 halves it.
        Announce().SweepReading(g_sweeprunning ? g_vfoafreq : g_vfobfreq, s * 5 / dyn);
    }
    // Example: peak 1000 with the hold run out decays to 800 on this report.
    if (s > g_smeterpeak) {
        g_smeterpeak = s;
        g_smeterhold = g_peaktime;
    } else if (g_smeterhold == 0) {
        g_smeterpeak = g_smeterpeak * 8 / 10;
    } else {
        --g_smeterhold;
    }
    s = std::max(s, 1);
    g_smeterpeak = std::max(g_smeterpeak, 1);
    AnnounceMeter(s, 4);
    AnnounceMeterPeak(g_smeterpeak, 4);
    // The first S-meter report after transmitting stops undoes BeginTransmit's display and sends
    // "TQ0;" where BeginTransmit sent "TQ1;".
    if (g_transmitmarker && !g_transmitting) {
        Announce().SecondReceiverMute(2);
        AnnounceTransmit('A', 0);
        AnnounceTransmit('B', 0);
        g_transmitmarker = 0;
        g_txbegun = 0;
        if (g_thp && !g_sweeprunning && !g_sweepbrunning) {
            Announce().CatOutText(reinterpret_cast<const std::uint8_t*>("TQ0;"), 4, true);
        }
    }
}

// The type picks both the scaling and which meter selection shows it: 1 power, 3 SWR times 100, 5
// compression scaled to 0-30 (255 gives 30), 6 ALC as 0-100.
void ProcessMeter(const ReplySlot& slot, int type) {
    HeardMeter();
    const int reading = ThreeDigitReading(slot.bytes + 1);
    int value = 0;
    bool show = false;
    switch (type) {
        case 1:
            value = PowerReading(reading, g_radiotype);
            show = g_metertype == 1 && !ExternalWattmeter();
            break;
        case 3:
            value = SwrTimes100(reading);
            show = g_metertype == 3 && !ExternalWattmeter();
            break;
        case 5:
            value = reading * 30 / 255;
            show = g_metertype == 5;
            break;
        case 6:
            value = reading * 100 / 255;
            show = g_metertype == 6;
            break;
        default: break;
    }
    if (show) AnnounceMeter(value, type);
}

void ProcessDataMode() {
    const ReplySlot& slot = g_replies.datamode;
    if (slot.length < 3) return;
    // An end byte in the data position counts as data mode off.
    const int byte = slot.bytes[2] == kCivEnd ? 0 : slot.bytes[2];
    if (g_afsk) {
        // In AFSK, g_afskhold skips that many replies; after it, data mode counts only in mode
        // '1'.
        if (g_afskhold > 0) --g_afskhold;
        if (g_afskhold > 0) return;
        const int dm = byte != 0 && g_vfoamode == '1' ? 1 : 0;
        if (dm != g_radiodatamode) {
            WriteTracef("DM changed %d", dm);
            g_radiodatamode = dm;
            if (g_rawmode && g_pegasustransferfile[0]) SendFreqToRX340();
        }
        return;
    }
    g_datamode = byte;
    // The display toggle is flipped only when it disagrees with the radio.
    if (Tuning().dataMode != byte) TuningDisplay().Toggle(TuningToggle::DataMode);
}

// Each slot is used only when fresh and not running as a client.
void ProcessReceiverReplies() {
    if (g_replies.vsc.fresh && !g_client && g_replies.vsc.length > 2) {
        g_vsc = g_replies.vsc.bytes[2];
        if (Tuning().vsc != g_vsc) TuningDisplay().Toggle(TuningToggle::Squelch);
    }
    const ReplySlot& ant = g_replies.antenna;
    if (ant.fresh && !g_client && !g_tuning && ant.length > 1 && ant.bytes[1] != kCivEnd) {
        // The radio counts antennas from 0, the panel from 1.
        const int antenna = ant.bytes[1] + 1;
        Tuning().antenna = antenna;
        TuningDisplay().Show(TuningShow::Antenna);
        if (ant.length > 2 && ant.bytes[2] != kCivEnd) {
            WriteTrace("rx ant");
            Tuning().rxAntenna = ant.bytes[2];
            TuningDisplay().Show(TuningShow::RxAntenna);
        }
    }
    const ReplySlot& att = g_replies.attenuator;
    if (att.fresh && !g_client && att.length > 1 && att.bytes[1] != kCivEnd) {
        int step = Bcd(att.bytes[1]);
        // These models report attenuation at three times the step count: BCD 0x18 gives 18, then
        // step 6.
        if (ModelCap(g_hasdigisel)) step /= 3;
        if (Tuning().attenuator != step) {
            Tuning().attenuator = step;
            TuningDisplay().Show(TuningShow::Attenuator);
        }
    }
    const ReplySlot& pre = g_replies.preamp;
    if (pre.fresh && !g_client && pre.length > 2 && pre.bytes[2] != kCivEnd) {
        if (Tuning().preamp != pre.bytes[2]) {
            Tuning().preamp = pre.bytes[2];
            TuningDisplay().Show(TuningShow::Preamp);
        }
    }
}
}  // namespace

// ---- Reply arithmetic ------------------------------------------------------------

int SMeterSteps(int reading, bool perseus) {
    int r = reading;
    if (perseus) r = r * 10 / 9;
    // Tenths of the reading become steps of 256: reading 37 gives 768 + 179 = 947, then 947 * 7 /
    // 10 = 662.
    int s = (r / 10) * 256 + ((r % 10) * 256) / 10;
    if (s < 1) s = 1;
    return s * 7 / 10;
}

// Two linear pieces meeting at 80: w = 40 gives 150 (SWR 1.5), w = 120 gives 300.
int SwrTimes100(int w) { return w < 80 ? w * 5 / 4 + 100 : (w - 80) * 5 / 2 + 200; }

int PowerReading(int p, int radiotype) {
    switch (radiotype) {
        // For these radio types the reading is halved less 5, never below 0: 205 gives 97.
        case 3: case 12: case 13: case 18: case 23: return std::max(p / 2 - 5, 0);
        case 11: return p / 30;
        default: return p;
    }
}

int ThreeDigitReading(const unsigned char* two) {
    // Three BCD digits, the hundreds in the low nibble of the first byte: 0x02 0x55 gives 255.
    return (two[0] & 0x0F) * 100 + (two[1] >> 4) * 10 + (two[1] & 0x0F);
}

// Returns 0 for an unknown byte, which leaves the mode unchanged.
int ModeCharForCivByte(int civ, int lastMode, bool keepDigital) {
    switch (civ) {
        case 0x02: return '4';
        case 0x03: return '3';
        case 0x07: return '2';
        case 0x05: return '5';
        case 0x04: return '7';
        case 0x08: return '8';
        case 0x12: return '9';
        case 0x13: return ':';
        case 0x17: return 0x17;
        // Byte 0x01 keeps data modes '8' and '9'; byte 0x00 keeps '7' and ':'.
        case 0x01: return keepDigital && (lastMode == '8' || lastMode == '9') ? lastMode : '0';
        case 0x00: return keepDigital && (lastMode == '7' || lastMode == ':') ? lastMode : '1';
        default: return 0;
    }
}

// ---- Processing --------------------------------------------------------------------

void ProcessCivReplies() {
    bool applied = false;
    if (g_replies.freq.fresh) applied = ProcessFrequency();
    if (g_replies.filterwidth.fresh && !g_client) ProcessFilterWidth();
    // ProcessMode is called before the OR, so it runs even when the frequency was applied.
    if (g_replies.mode.fresh && !g_doingcwid && !g_client) applied = ProcessMode() || applied;
    // Not gated on g_txenable: the band-plan test must also run while it has
    // disabled transmit, or tuning the radio back into the band never lifts it.
    if (applied) CheckTxEnable();
    // Receive meters go early, transmit meters last.
    ProcessMeterReplies(false);
    if (g_replies.datamode.fresh && !g_client) ProcessDataMode();
    ProcessReceiverReplies();
    if (g_replies.memory.fresh && g_savemem) Announce().MemoryContents(g_replies.memory.bytes, g_replies.memory.length);
    ProcessMeterReplies(true);
}

void ProcessMeterReplies(bool transmitSide) {
    if (!transmitSide) {
        if (g_replies.smeter.fresh) ProcessSMeter();
        if (g_replies.power.fresh) ProcessMeter(g_replies.power, 1);
        if (g_replies.swr.fresh) ProcessMeter(g_replies.swr, 3);
        return;
    }
    if (g_replies.comp.fresh) ProcessMeter(g_replies.comp, 5);
    if (g_replies.alc.fresh) ProcessMeter(g_replies.alc, 6);
}

// Runs on every transmit report; only the first since the marker cleared announces transmit and
// sends "TQ1;".
void BeginTransmit() {
    g_txbegun = 1;
    const bool first = !g_transmitmarker;
    if (g_txenable && first) {
        Announce().SecondReceiverMute(0);
        // In split the transmit shows on VFO B; otherwise on VFO A only when g_redfreqonxmit is
        // set.
        if (g_split)
            AnnounceTransmit('B', 1);
        else if (g_redfreqonxmit)
            AnnounceTransmit('A', 1);
    }
    if (first && g_thp && !g_sweeprunning && !g_sweepbrunning) {
        Announce().CatOutText(reinterpret_cast<const std::uint8_t*>("TQ1;"), 4, true);
    }
    g_transmitmarker = 1;
    // A sweep pauses for the transmission. Every transmit report pushes its
    // restart back, so it resumes only 2 s after the radio stopped sending.
    if (g_sweeprunning || g_sweepbrunning) {
        Announce().StopSweep();
        g_sweeprunning = 0;
        g_sweepbrunning = 0;
        g_sweeppause = 1;
    }
    // Re-armed by each report, so a paused sweep resumes 2 s after the last one.
    if (g_sweeppause) SetCivTimer(TIMER_SWEEP_RESUME, kSweepResumeMs);
    if (g_memscan) {
        g_memscan = 0;
        TuningDisplay().Show(TuningShow::MemoryScanButton, 0);
        KillCivTimer(TIMER_SCAN);
        g_scanstopped = 1;
    }
    // A nonzero g_scanfreq means a range scan is running.
    if (g_scanfreq > 0.01) {
        // The range scan ends for good: the settings window shows it stopped.
        SettingsWindow().SetCheck(kScanStartBox, false);
        SettingsWindow().SetCheck(kScanStopBox, true);
        KillCivTimer(TIMER_SCAN);
        g_scanfreq = 0;
    }
    // The memory scan resumes "RESUME" seconds after the last transmit report.
    if (g_scanstopped) {
        // Example: RESUME 5 arms a 5000 ms timer, pushed back by each report.
        if (g_resume > 0)  // held to what a timer can count in ms
            SetCivTimer(TIMER_SCAN_RESUME, unsigned(std::min(g_resume, kMaxResumeSeconds)) * 1000u);
        else
            g_scanstopped = 0;
    }
}

void ResumeMemoryScan() {
    // Cleared whether or not the scan restarts, so the next transmission starts the wait afresh.
    g_scanstopped = 0;
    // Scanning again only makes sense with stations to scan and nothing
    // else holding the radio; a scan the operator restarted meanwhile runs on.
    if (g_memscan || g_sweeprunning || g_sweepbrunning || !Ask().HasStations()) return;
    g_memscan = 1;
    TuningDisplay().Show(TuningShow::MemoryScanButton, 1);
    Announce().ScanNextStation();
}
