/*
 * Keeps the SWL panel's VFO, mode, filter, step, meter and tuner state, and draws each change on
 * the view only when one is attached, since every view call is guarded by a null check. The free
 * functions at the top turn a frequency in MHz into text and digit boxes, and they pick, round and
 * caption tuning steps; the member functions use them to redraw. Changes the main window must act
 * on go out through NotifyMainWin, which only sets g_swlpending while a frame is being read or a
 * pod key is handled. Keypad entry collects digits per VFO and sets a hold flag, so SetFrequency
 * and SetFrequency2 leave the keyed digits on screen until Enter or Esc.
 */
#include "panel/swl_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/panel_options.h"
#include "base/trace_log.h"
#include "civ/band_table.h"
#include "civ/civ_options.h"
#include "civ/filter_widths.h"
#include "civ/frame_reader.h"
#include "civ/radio_init.h"
#include "civ/radio_models.h"
#include "panel/filter_table.h"
#include "panel/panel_requests.h"
#include "platform/types.h"
#include "platform/window.h"

int g_manualmode = 0;
int g_inpodkey = 0;
int g_keyentry = 0;
double g_keypadfreq = 0;
CSwlPanel* g_swlpanel = nullptr;

namespace {
constexpr int kVfoA = 0;
constexpr int kVfoB = 1;
constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr double kMaxKeyedHz = 9999999999.0;
}  // namespace

// ---- Pure rules --------------------------------------------------------------

std::string FrequencyText(double mhz) {
    char text[32];
    // Width 9 with six decimals pads values below 10 MHz, so 7.1 gives "07.100000" and the leading
    // zero then becomes a space; 14.074 gives "14.074000" and is left as it is.
    std::snprintf(text, sizeof text, "%09.6f", mhz);
    if (text[0] == '0') text[0] = ' ';
    return text;
}

std::array<std::string, kDigitBoxes> FrequencyDigitBoxes(double mhz, bool removeExtraDecimal) {
    std::array<std::string, kDigitBoxes> boxes;
    const std::string text = FrequencyText(mhz);
    const std::size_t point = text.find('.');
    boxes[0] = text[0] == ' ' ? "  " : std::string(1, text[0]);
    int box = 1;
    // For 7.1 MHz the text is " 7.100000" with the point at index 2, so the boxes are "  ", "7.",
    // "1", "0", "0.", "0", "0", "0". The point never gets a box of its own, and digits beyond
    // kDigitBoxes are dropped.
    for (std::size_t i = 1; i < text.size() && box < kDigitBoxes; ++i) {
        if (i == point) continue;
        std::string digit(1, text[i]);
        // The point follows the MHz digit, and unless switched off a second
        // one marks the kHz digit so that the Hz digits stand apart.
        if (i + 1 == point || (!removeExtraDecimal && point != std::string::npos && i == point + 3)) digit += '.';
        boxes[box++] = digit;
    }
    return boxes;
}

std::string StepCaption(double hz) {
    char text[32];
    if (hz < 1000)
        std::snprintf(text, sizeof text, "%3.0f Hz", hz);
    else
        std::snprintf(text, sizeof text, "%3.1f kHz", hz / 1000);
    return text;
}

std::string StepBCaption(double hz) {
    char text[32];
    if (hz < 1000)
        std::snprintf(text, sizeof text, "%3.0f", hz);
    else
        std::snprintf(text, sizeof text, "%2.1f", hz / 1000);
    return text;
}

double RoundToStep(double mhz, int stepHz) {
    // A step of 0 (a hand-edited setting) would divide by zero.
    const double step = stepHz < 1 ? 1.0 : double(stepHz);
    // perMhz is the number of steps in one MHz. Adding half a step before flooring rounds to the
    // nearest step, so at 1 kHz, 14.0255 becomes 14.026 and 14.0254 becomes 14.025.
    const double perMhz = 1000000.0 / step;
    // The tiny bias keeps a value that sits exactly on a half step (14.0255
    // at 1 kHz) from falling below it through binary rounding.
    const double units = std::floor((mhz + step / 2000000.0) * perMhz + 1e-6);
    return units / perMhz;
}

namespace {
std::array<int, kStepButtons> Sorted(std::array<int, kStepButtons> steps) {
    std::sort(steps.begin(), steps.end());
    return steps;
}
}  // namespace

// Returns the smallest configured step above the current one, wrapping to the smallest when none
// is larger; with steps 10, 100 and 1000, a step of 1000 goes to 10.
int StepAbove(double step, const std::array<int, kStepButtons>& steps) {
    const auto s = Sorted(steps);
    for (int v : s)
        if (v > step) return v;
    return s.front();
}

// Mirrors StepAbove: returns the largest step below the current one and wraps to the largest, so
// with steps 10, 100 and 1000, a step of 10 goes to 1000.
int StepBelow(double step, const std::array<int, kStepButtons>& steps) {
    const auto s = Sorted(steps);
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (*it < step) return *it;
    return s.back();
}

// Matches the truncated step against the steps in button order, not in sorted order, and returns
// -1 when no configured step equals it.
int StepButtonFor(double step, const std::array<int, kStepButtons>& steps) {
    const int whole = int(step);
    for (int i = 0; i < kStepButtons; ++i)
        if (steps[i] == whole) return i;
    return -1;
}

// A fixed scale always uses 1; on a variable scale a finer step gives a finer scale, so 50 Hz
// gives 100, 500 Hz gives 10 and 5000 Hz gives 1.
int ScaleResolution(double step, bool variableScale) {
    if (!variableScale) return 1;
    if (step < 100) return 100;
    if (step < 1000) return 10;
    return 1;
}

// Names below 20 are read as kHz and names from 20 up as Hz, so "2.4" gives 2400 and "500" gives
// 500; a name atof cannot read gives 0.
int FilterNameWidth(const char* name) {
    if (!name) return 0;
    const double value = std::atof(name);
    return value < 20 ? int(std::lround(value * 1000)) : int(value);
}

// Index i holds the step of button i+1, which StepButton and StepButtonFor both rely on.
std::array<int, kStepButtons> ConfiguredSteps() { return {g_step1, g_step2, g_step3, g_step4, g_step5, g_step6}; }

// ---- Update operations -----------------------------------------------------------

void CSwlPanel::SetPanelTuning(double freqA, char modeA, double stepHz, int filterIndex, double freqB, char modeB) {
    // A zero frequency, zero step, zero filter index or nul mode leaves that part unchanged, and
    // setting enabled first lets NotifyMainWin send at all. The mode is set before the filter so
    // the readout uses the right table, and VFO A is set before the step so SetStep rounds the new
    // frequency.
    enabled = 1;
    if (modeA) {
        vfoAMode = modeA;
        if (view_) view_->ShowModeCaption(kVfoA, modeA);
        ShowFilterNameB();
        ShowMode();
        ReturnFocus();
    }
    if (modeB) {
        vfoBMode = modeB;
        if (view_) view_->ShowModeCaption(kVfoB, modeB);
        ReturnFocus();
    }
    if (freqA != 0) {
        vfoAFreq = freqA;
        if (view_) view_->MoveFrequencyScale(freqA);
        SetFrequency(freqA);
    }
    if (filterIndex) SetFilter(filterIndex);
    if (stepHz != 0) SetStep(int(stepHz));
    if (freqB != 0) {
        vfoBFreq = freqB;
        SetFrequency2(freqB);
    }
    // PBT is redrawn only when the shift differs from the one last drawn, and the raw shift is
    // drawn whether or not PBT is lit.
    if (pbtShift != pbtShown) {
        pbtShown = pbtShift;
        if (view_) view_->ShowPbt(pbtShift);
    }
}

void CSwlPanel::SetFrequency(double mhz) {
    WriteTracef("SetFrequency %s", FrequencyText(mhz).c_str());
    // A zero frequency is ignored. While VFO A keypad entry holds the display, an incoming
    // frequency is not drawn, though the trace above still records it.
    if (mhz == 0 || keyA.hold) return;
    if (view_) view_->ShowDigits(kVfoA, FrequencyDigitBoxes(mhz, g_removeextradecimal != 0));
    // The control surface's LCD shows VFO A as the panel does.
    Requests().ShowTMate2Freq(mhz);
}

void CSwlPanel::SetFrequency2(double mhz) {
    WriteTracef("SetFrequency2 %s", FrequencyText(mhz).c_str());
    if (mhz == 0 || keyB.hold) return;
    if (view_) view_->ShowDigits(kVfoB, FrequencyDigitBoxes(mhz, g_removeextradecimal != 0));
}

void CSwlPanel::SetTransmitA(int on) {
    transmitA = on;
    if (view_) view_->SetTransmitColour(kVfoA, on != 0);
}

void CSwlPanel::SetTransmitB(int on) {
    transmitB = on;
    if (view_) view_->SetTransmitColour(kVfoB, on != 0);
}

void CSwlPanel::SetMode(char mode) {
    vfoAMode = mode;
    // Only these mode codes press a mode button; any other code, '6' included, is stored without
    // pressing one.
    switch (mode) {
        case '0': case '1': case '2': case '3': case '4': case '5':
        case '7': case '8': case '9': case ':': case ';': case '<':
            PressModeButton(mode);
            break;
        default:
            break;
    }
}

void CSwlPanel::ShowMode() {
    Requests().ShowTMate2Mode(vfoAMode);
    if (!view_) return;
    // Control 105 reads WFM only in mode '<'. Outside Perseus, control 109 reads PSKR in mode ':'
    // and otherwise shows g_rttylabel2.
    view_->SetControlText(105, vfoAMode == '<' ? "WFM" : "FM");
    if (!g_perseus) view_->SetControlText(109, vfoAMode == ':' ? "PSKR" : g_rttylabel2);
    // The filter buttons and the readout may have changed tables with the mode.
    RefreshFilters();
}

void CSwlPanel::RefreshFilters() {
    if (!view_) return;
    view_->LightModeButton(vfoAMode);
    // The AM width table is used only when the mode uses it and the model reports the
    // g_hasamfmwidth capability.
    const std::string name = FilterReadout(filter, UsesAmTable(vfoAMode) && ModelCap(g_hasamfmwidth));
    view_->ShowFilterName(name);
    view_->SetFilterGraphicWidth(FilterNameWidth(name.c_str()));
    ShowFilterNameB();
    ShowFilterButtons(filter);
}

// The readout and the lit button always show the same filter.
void CSwlPanel::SetFilter(int index) {
    filter = index;
    const std::string name = FilterReadout(index, UsesAmTable(vfoAMode) && ModelCap(g_hasamfmwidth));
    if (view_) {
        view_->ShowFilterName(name);
        view_->SetFilterGraphicWidth(FilterNameWidth(name.c_str()));
    }
    ShowFilterButtons(index);
    ReturnFocus();
}

void CSwlPanel::SelectFilter(int index) {
    // Does what SetFilter does and also notifies the main window, so the main window acts on the
    // chosen filter.
    SetFilter(index);
    ShowFilterButtons(index);
    NotifyMainWin();
}

void CSwlPanel::ShowFilterButtons(int index) {
    if (view_) view_->LightFilterButtons(index);
}

void CSwlPanel::ShowBand() {
    if (view_) view_->LightBandButton(g_bandrow);
}

void CSwlPanel::SetStep(int stepHz) {
    // A step below 1 Hz becomes 1 Hz, matching the guard in RoundToStep.
    step = stepHz < 1 ? 1 : stepHz;
    // Rounding moves VFO A like any tuning: a multiple of the step the radio
    // cannot tune (5 kHz on 60 Hz gives 0) leaves it where it is.
    if (!g_manualmode) {
        // In manual mode VFO A keeps its exact frequency; otherwise, for example, 14.0254 MHz at a
        // 1 kHz step becomes 14.025.
        const double rounded = RoundToStep(vfoAFreq, int(step));
        if (CheckCoverage(rounded) == 0) vfoAFreq = rounded;
    }
    NotifyMainWin();
    if (view_) view_->MoveFrequencyScale(vfoAFreq);
    SetFrequency(vfoAFreq);
    ShowStep(step);
    ReturnFocus();
}

void CSwlPanel::ShowStep(double stepHz) {
    stepHz = std::max(stepHz, 1.0);
    if (view_) {
        view_->ShowStepCaption(StepCaption(stepHz));
        view_->LightStepButton(StepButtonFor(stepHz, ConfiguredSteps()));
        view_->SetScaleResolution(ScaleResolution(stepHz, g_variablefrequencyscale != 0));
    }
    NotifyMainWin();
}

void CSwlPanel::ShowStepB() {
    if (view_) view_->ShowStepBCaption(StepBCaption(g_stepb));
}

void CSwlPanel::StepUp() { SetStep(StepAbove(step, ConfiguredSteps())); }

void CSwlPanel::StepDown() { SetStep(StepBelow(step, ConfiguredSteps())); }

// n counts from 1 like the buttons; any n outside 1 to kStepButtons is ignored.
void CSwlPanel::StepButton(int n) {
    const auto steps = ConfiguredSteps();
    if (n < 1 || n > kStepButtons) return;
    SetStep(steps[n - 1]);
    ReturnFocus();
}

bool CSwlPanel::OnCommand(unsigned id) {
    // The step buttons have consecutive ids starting at IDC_STEP1, so IDC_STEP1 + 2 selects the
    // third step; ids not handled here go to OnPanelCommand.
    if (id >= IDC_STEP1 && id < IDC_STEP1 + kStepButtons) {
        StepButton(int(id - IDC_STEP1) + 1);
        return true;
    }
    switch (id) {
        case IDC_STEP_UP: StepUp(); return true;
        case IDC_STEP_DOWN: StepDown(); return true;
        case IDC_KEY_DIGIT_A: KeyDigitA(); return true;
        case IDC_KEY_DIGIT_B: KeyDigitB(); return true;
        default: return OnPanelCommand(id);
    }
}

void CSwlPanel::RefreshFrequency() {
    if (g_frequencydelay != 0) return;  // the main frame's delay timer shows it
    SetFrequency(vfoAFreq);
    if (view_) view_->MoveFrequencyScale(vfoAFreq);
}

void CSwlPanel::NotifyMainWin() {
    // Nothing is sent until SetPanelTuning has enabled the panel, or while notifyHold is positive.
    // Unlike the reader case below, which sets g_swlpending, these cases are not queued.
    if (!enabled || notifyHold > 0) return;
    if (g_inreader || g_inpodkey) {
        g_swlpending = 1;
        return;
    }
    if (parent_) parent_->SendMessage(plat::WM_COMMAND, IDC_RADIO_WINDOW, 0);
}

void CSwlPanel::NotifyVfoB() {
    if (parent_) parent_->SendMessage(plat::WM_COMMAND, IDC_VFOB_CHANGED, 0);
}

void CSwlPanel::ReturnFocus() {
    // Focus stays where it is while a frame is read or a pod key is handled.
    if (g_inreader || g_inpodkey) return;
    if (parent_) parent_->SetFocus();
}

void CSwlPanel::ShowMeterReading(int value, int type) {
    meterValue = value;
    meterType = type;
    if (view_) view_->ShowMeter(value, type);
}

void CSwlPanel::ShowPowerReading(int forward, int reflected) {
    meterValue = forward;
    meterType = 1;
    if (view_) view_->ShowPowerMeter(forward, reflected);
}

void CSwlPanel::ShowStoreCaption(const std::string& text) {
    storeCaption = text;
    if (view_) view_->ShowStoreCaption(text);
}

void CSwlPanel::ShowMeterPeak(int peak, int type) {
    meterPeak = peak;
    if (view_) view_->ShowMeterPeak(peak, type);
}

void CSwlPanel::ShowTunerSwr(const std::string& text) {
    tunerSwr = text;
    if (view_) view_->SetControlText(kTunerSwrField, text);
}

void CSwlPanel::ShowTunerResult(const std::string& text) {
    tunerResult = text;
    if (view_) view_->SetControlText(kTunerField, text);
}

void CSwlPanel::ShowTunerCaptions(int antenna, int hiz) {
    // Any antenna number other than 2 is treated as antenna 1.
    tunerAntenna = antenna == 2 ? 2 : 1;
    tunerHiZ = hiz != 0;
    if (!view_) return;
    view_->SetControlText(kTunerAntennaButton, tunerAntenna == 2 ? "Ant2" : "Ant1");
    view_->SetControlText(kTunerImpedanceButton, tunerHiZ ? "HiZ" : "LoZ");
}

void CSwlPanel::ShowTuner() {
    // Sends the stored tuner strings and captions through the setters again, so the view shows
    // them.
    ShowTunerSwr(tunerSwr);
    ShowTunerResult(tunerResult);
    ShowTunerCaptions(tunerAntenna, tunerHiZ);
}

// ---- Keypad entry ------------------------------------------------------------------

void CSwlPanel::KeyDigitA() { KeyDigit(kVfoA); }
void CSwlPanel::KeyDigitB() { KeyDigit(kVfoB); }

// Lifts the hold just long enough to draw the keyed value, then sets it again so frequencies
// reported in the meantime cannot overwrite the digits being typed.
void CSwlPanel::ShowKeyedDigits(int vfo, double mhz) {
    KeyEntry& k = vfo == kVfoA ? keyA : keyB;
    k.hold = 0;
    if (vfo == kVfoA)
        SetFrequency(mhz);
    else
        SetFrequency2(mhz);
    k.hold = 1;
}

void CSwlPanel::KeyDigit(int vfo) {
    // The key is used up here: g_keyentry is cleared, so a later call with no new key sees 0 and
    // returns at the key filter.
    const int key = g_keyentry;
    g_keyentry = 0;
    KeyEntry& k = vfo == kVfoA ? keyA : keyB;
    WriteTracef(vfo == kVfoA ? "SWL key digit %d" : "SWL vfob key digit %d", key);
    auto showStored = [&] {
        if (vfo == kVfoA)
            SetFrequency(vfoAFreq);
        else
            SetFrequency2(vfoBFreq);
    };

    // Esc abandons entry and redraws the VFO's stored frequency.
    if (key == kEsc) {
        k.active = 0;
        k.hold = 0;
        showStored();
        ReturnFocus();
        return;
    }
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.' && key != kEnter) return;

    // Typing into VFO A switches SPLIT off first.
    if (vfo == kVfoA && split) ToggleSplit();
    // The first accepted key starts a fresh entry; a weight of 100000 is the Hz value of the first
    // digit after the point.
    if (!k.active) {
        k.active = 1;
        k.accumulator = 0;
        k.fraction = 0;
        k.hold = 1;
        k.weight = 100000;
        if (vfo == kVfoA) {
            ShowBand();
            StoreCurrentBand(vfoAFreq);
        }
    }

    // The accumulator holds Hz. Before the point each digit shifts it left, and the point then
    // scales it up to MHz, so typing 7, '.', 1 gives 7, then 7000000, then 7100000, which is 7.1
    // MHz. Pressing Enter without a point reads the digits as Hz, so 7100 gives 0.0071 MHz.
    if (digit) {
        const int d = key - '0';
        // The boxes hold 9999.999999 MHz at most; digits past it are dropped.
        if (!k.fraction && k.accumulator * 10 + d > kMaxKeyedHz) return;
        if (k.fraction) {
            k.accumulator += double(d) * k.weight;
            k.weight /= 10;
        } else {
            k.accumulator = k.accumulator * 10 + d;
        }
        ShowKeyedDigits(vfo, k.accumulator / 1000000);
        return;
    }
    if (key == '.') {
        // A second point would scale the typed value once more.
        if (!k.fraction) {
            // A point that would push the value past the box limit is ignored, and the entry stays
            // in whole digits.
            if (k.accumulator * 1000000 > kMaxKeyedHz) return;
            k.accumulator *= 1000000;
        }
        ShowKeyedDigits(vfo, k.accumulator / 1000000);
        k.fraction = 1;
        return;
    }

    // Enter.
    k.active = 0;
    k.hold = 0;
    const double f = k.accumulator / 1000000;
    // An out-of-coverage result ends the entry and redraws the stored frequency instead of tuning
    // to it.
    if (CheckCoverage(f) != 0) {
        showStored();
        ReturnFocus();
        return;
    }
    if (vfo == kVfoA) {
        // In manual mode the panel tunes VFO A itself. Otherwise the value goes to the parent
        // through g_keypadfreq and ID_STORED_FREQ, and vfoAFreq is not changed here.
        if (g_manualmode) {
            vfoAFreq = f;
            SetFrequency(f);
            if (view_) view_->MoveFrequencyScale(f);
            NotifyMainWin();
        } else {
            g_keypadfreq = f;
            if (parent_) parent_->SendMessage(plat::WM_COMMAND, ID_STORED_FREQ, 0);
        }
        ReturnFocus();
    } else {
        // VFO B is set directly; the main window is notified and IDC_VFOB_CHANGED is sent as well.
        vfoBFreq = f;
        SetFrequency2(f);
        ReturnFocus();
        NotifyMainWin();
        NotifyVfoB();
    }
}
