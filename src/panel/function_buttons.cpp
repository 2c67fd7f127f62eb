// The receiver and transmitter function buttons and the labels they drive.
// Each handler changes a panel flag or level, shows it and notifies the main
// frame, whose state push sends what changed; nothing here builds a frame.
#include "panel/function_buttons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/device_options.h"
#include "base/panel_options.h"
#include "base/settings_options.h"
#include "civ/band_table.h"
#include "civ/civ_options.h"
#include "civ/frame_reader.h"
#include "civ/frequency_options.h"
#include "civ/frequency_state.h"
#include "civ/polling.h"
#include "civ/radio_init.h"
#include "civ/radio_models.h"
#include "panel/cw_id.h"
#include "panel/knob_functions.h"
#include "panel/knob_state.h"
#include "panel/mirror_panel.h"
#include "panel/station_caption.h"
#include "panel/swl_panel.h"
#include "platform/types.h"
#include "platform/window.h"

// ---- Rules -------------------------------------------------------------------------

namespace {
// One attenuator series: the values in order, the first always 0.
struct AttenuatorSeries {
    // Only the first count entries of values are in the series.
    int count;
    int values[9];
};
// Values in dB, stepped through in order and wrapping back to 0.
constexpr AttenuatorSeries kSixDb = {4, {0, 6, 12, 18}};
constexpr AttenuatorSeries kPerseusDb = {4, {0, 10, 20, 30}};
constexpr AttenuatorSeries kTwentyDb = {2, {0, 20}};
constexpr AttenuatorSeries kTwelveDb = {2, {0, 12}};
// Step numbers rather than dB: StepsOfThreeDb models show each step as 3 dB, so step 7 reads
// "Atn-21".
constexpr AttenuatorSeries kSteps7 = {8, {0, 1, 2, 3, 4, 5, 6, 7}};
constexpr AttenuatorSeries kSteps8 = {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}};

// Returns null for radio types with no series; NextAttenuator then returns the value unchanged,
// and CycleAttenuator does nothing.
const AttenuatorSeries* SeriesOf(const FunctionModel& m) {
    // The Perseus runs as type 13 and the IC-7610 as type 18: they come first.
    if (m.perseus) return &kPerseusDb;
    if (m.model7610) return &kSteps8;
    switch (m.radiotype) {
    case 0: case 1: case 12: case 18: return &kSixDb;
    case 2: case 3: case 4: case 7: case 11: case 17: case 21: case 23: return &kTwentyDb;
    case 13: return &kTwelveDb;
    case 5: case 16: return &kSteps7;
    default: return nullptr;
    }
}

// True for exactly the models whose series count 3 dB steps (types 5 and 16 and the IC-7610).
bool StepsOfThreeDb(const FunctionModel& m) { return m.model7610 || m.radiotype == 5 || m.radiotype == 16; }

// Overwrites characters in place and never grows the line: text past the line's end is cut off.
void Put(std::string& line, int column, const char* text) {
    for (int i = 0; text[i] && column + i < int(line.size()); ++i) line[std::size_t(column + i)] = text[i];
}
}  // namespace

int NextAttenuator(int value, const FunctionModel& m) {
    const AttenuatorSeries* s = SeriesOf(m);
    if (!s) return value;
    // Example with kSixDb: 12 gives 18, and 18 wraps to 0.
    for (int i = 0; i < s->count; ++i)
        if (s->values[i] == value) return i + 1 < s->count ? s->values[i + 1] : 0;
    // A value outside the series (a reply from another setting) starts it over.
    return 0;
}

std::string AttenuatorCaption(int value, const FunctionModel& m) {
    if (value == 0) return "Attn";
    char text[16];
    // Example: 6 on type 0 gives "Atn- 6", and step 4 on type 5 gives "Atn-12".
    std::snprintf(text, sizeof text, "Atn-%2d", StepsOfThreeDb(m) ? value * 3 : value);
    return text;
}

// Example with maxLevel 2: 0, 1, 2, then 0 again. With maxLevel 0, the result is always 0.
int NextPreamp(int level, int maxLevel) { return level + 1 > maxLevel ? 0 : level + 1; }

// Level 0 also reads "PreAmp"; only the button's light tells it apart from level 1.
std::string PreampCaption(int level) { return level == 2 ? "PreAm2" : "PreAmp"; }

int NextAntenna(int antenna, int radiotype) {
    // Types 5 and 16 cycle antennas 1..4 and every other type 1..2. Example: 2 on type 0 gives 1,
    // and 0 or a negative value gives 1.
    const int last = radiotype == 5 || radiotype == 16 ? 4 : 2;
    return antenna + 1 > last || antenna < 1 ? 1 : antenna + 1;
}

std::string AntennaCaption(int antenna) {
    char text[16];
    std::snprintf(text, sizeof text, "Ant %1d", antenna);
    return text;
}

std::string ApfCaption(int setting) {
    switch (setting) {
    // Any setting other than 1..3 shows the plain "APF"; ShowApf lights the button for any nonzero
    // setting.
    case 1: return "APF320";
    case 2: return "APF160";
    case 3: return "APF80";
    default: return "APF";
    }
}

std::string BreakInCaption(int value) {
    switch (value) {
    case 1: return "BSemi";
    case 2: return "BFull";
    default: return "Bk-In";
    }
}

int NextBreakIn(int value) {
    // A stored value outside 0..2 (the settings key's default is 20) is off.
    return value == 0 || value == 1 ? value + 1 : value == 2 ? 0 : 1;
}

std::string NotchWidthCaption(int width) {
    // Width 0, or any value outside 1..2, reads as wide.
    switch (width) {
    case 1: return "Mn Mid";
    case 2: return "Mn Nar";
    default: return "Mn Wid";
    }
}

// The mode codes in which IDC_VSC may switch voice squelch on.
bool IsVscMode(char mode) { return mode == '0' || mode == '1' || mode == '4' || mode == '5'; }

// Example: one step up from kKeyerKsMax stays at kKeyerKsMax, and one down from 0 stays at 0.
int ClampKeyerKs(int ks, int delta) { return std::clamp(ks + delta, 0, kKeyerKsMax); }

std::string DspStatusLine(const PanelFunctions& f, int agcCodeB) {
    // Each flag has a fixed column (0, 3, 6, 9, 14 and 17), so a flag keeps its place whether or
    // not the others are shown.
    std::string line(kStatusLineLength, ' ');
    if (f.noiseReductionB) Put(line, 0, "nr");
    if (f.noiseBlankerB) Put(line, 3, "nb");
    if (f.autoNotchB) Put(line, 6, "an");
    // Manual AGC wins over the code. Codes other than '1'..'3' leave the AGC column blank.
    if (f.agcVrB)
        Put(line, 9, "magc");
    else if (agcCodeB == '1')
        Put(line, 9, "agcs");
    else if (agcCodeB == '2')
        Put(line, 9, "agcm");
    else if (agcCodeB == '3')
        Put(line, 9, "agcf");
    if (f.manualNotchB) Put(line, 14, "mn");
    if (f.twinPeakB) Put(line, 17, "tp");
    return line;
}

std::string RfStatusLine(const PanelFunctions& f) {
    std::string line(kStatusLineLength, ' ');
    char text[16];
    if (f.antennaB) {
        // % 10 keeps the antenna to one digit, so it cannot spill into the next column.
        std::snprintf(text, sizeof text, "ant%1d", f.antennaB % 10);
        Put(line, 0, text);
    }
    if (f.rxAntennaB) Put(line, 5, "rx");
    if (f.attenuatorB) {
        // attenuatorB counts 3 dB steps: step 7 prints "at21". A value of 0 shows nothing.
        std::snprintf(text, sizeof text, "at%2d", (f.attenuatorB * 3) % 100);
        Put(line, 8, text);
    }
    if (f.preampB) {
        std::snprintf(text, sizeof text, "pa%1d", f.preampB % 10);
        Put(line, 13, text);
    }
    // Only APF settings 1..3 are shown; 0 or a value out of range leaves the column blank.
    if (f.apfB >= 1 && f.apfB <= 3) Put(line, 17, f.apfB == 1 ? "af320" : f.apfB == 2 ? "af160" : "af80");
    return line;
}

// ---- The panel's handlers ----------------------------------------------------------

namespace {
// Built again from the globals on each call, so a model change is seen at the next press.
FunctionModel RunningModel() { return {g_radiotype, g_perseus != 0, g_model7610 != 0}; }

// On model 5 with the slider row on the sub receiver, the DSP buttons work
// the sub receiver's copy of their flag.
bool SubDsp() { return ModelCap(g_hassubreceiver) && g_subsliders && g_dual; }

// Any nonzero value goes to 0, so a flag set to 2 (the Perseus noise blanker) goes off on the next
// toggle.
int Toggled(int v) { return v ? 0 : 1; }

constexpr unsigned kCwMemoryButton = 589;    // 589..593
// Button 589 + n sends command 5020 + n, for n in 0..4.
constexpr unsigned kCwMemoryCommand = 5020;  // 5020..5024, F1..F5

void SendToMainFrame(CSwlPanel& p, unsigned command) {
    // SendMessage runs the main frame's handler before this returns. Without a parent, nothing is
    // sent.
    if (p.Parent()) p.Parent()->SendMessage(plat::WM_COMMAND, command, 0);
}
}  // namespace

void CSwlPanel::ShowAntenna() {
    if (View()) View()->SetControlText(IDC_ANTENNA, AntennaCaption(antenna));
}

void CSwlPanel::ShowRxAntenna() { LightFunctionButton(IDC_RXANT, rxAntenna); }

void CSwlPanel::ShowAttenuator() {
    if (!View()) return;
    View()->SetControlText(IDC_ATTN, AttenuatorCaption(attenuator, RunningModel()));
    // The caption shows the value, and the light shows whether any attenuation is on.
    View()->LightButton(IDC_ATTN, attenuator != 0);
}

void CSwlPanel::ShowPreamp() {
    if (!View()) return;
    View()->SetControlText(IDC_PREAMP, PreampCaption(preamp));
    View()->LightButton(IDC_PREAMP, preamp != 0);
}

void CSwlPanel::ShowApf() {
    if (!View()) return;
    View()->SetControlText(IDC_APF, ApfCaption(fn.apf));
    View()->LightButton(IDC_APF, fn.apf != 0);
}

void CSwlPanel::ShowBreakIn(int value) {
    // fn.breakIn is updated before the view check, so the state changes even when no view exists.
    fn.breakIn = value;
    if (!View()) return;
    View()->SetControlText(IDC_BREAKIN, BreakInCaption(value));
    View()->LightButton(IDC_BREAKIN, value == 1 || value == 2);
}

void CSwlPanel::ShowMeterSetting() {
    if (View()) View()->SetControlText(IDC_METER_SEL, MeterSettingCaption(g_metersetting));
}

void CSwlPanel::ShowVox(int on) {
    // The start-up shows the radio's VOX: the panel's flag follows, so the
    // first push does not switch it off again.
    vox = on;
    fn.vox = on;
    LightFunctionButton(IDC_VOX, on);
}

void CSwlPanel::ShowTransmitButton(int on) { LightFunctionButton(IDC_PTT, on); }
void CSwlPanel::SetTuneButton(int on) { LightFunctionButton(IDC_TUNE, on); }
void CSwlPanel::SetMemoryScanButton(int on) { LightFunctionButton(IDC_MEMSCAN, on); }

void CSwlPanel::ShowSwr(const char* text) {
    if (View()) View()->SetControlText(IDC_SWR_LABEL, text ? text : "");
}

void CSwlPanel::ShowClocks(const char* local, const char* utc) {
    if (!View()) return;
    View()->SetControlText(IDC_LOCAL_CLOCK, local ? local : "");
    View()->SetControlText(IDC_UTC_CLOCK, utc ? utc : "");
    ShowRadioContact();
    // The settings window and the station lookups change these without a
    // word to the panel: the clock tick keeps them current.
    ShowStationCaption();
    ShowCallSign();
    ShowBearing();
}

void CSwlPanel::ShowRadioContact() {
    // Never heard, or heard once and silent since (polls unanswered).
    const int silent = g_radioheard == 0 || RadioFellSilent() ? 1 : 0;
    // silentShown holds the last state shown, so the view is touched only when contact is lost or
    // found again.
    if (!View() || silent == silentShown) return;
    silentShown = silent;
    char text[96];
    // The address is printed as two hex digits of its low byte.
    std::snprintf(text, sizeof text, "No answer from the radio\n%s at address %02X", RadioModelName(),
                  unsigned(g_radioadr) & 0xFFu);
    View()->ShowRadioSilent(silent != 0, text);
}

void CSwlPanel::ShowMute(int muted) {
    // statusText is kept so that disarming the ID can put this text back in the status label.
    statusText = muted ? "Mute" : "    ";
    if (View()) View()->SetControlText(IDC_STATUS_LABEL, statusText);
    LightFunctionButton(IDC_MUTE, muted);
}

void CSwlPanel::ShowIdLabel() {
    if (!View()) return;
    View()->SetControlText(IDC_CWID, "I D");
    View()->SetButtonOnColour(IDC_CWID, g_buttonselectedtextcolor);
}

void CSwlPanel::ShowIdFlash(int selected) {
    const plat::Colour c = selected ? g_specialbuttonselectedtextcolor : g_buttonselectedtextcolor;
    if (View()) View()->SetButtonOnColour(IDC_CWID, c);
}

void CSwlPanel::ShowIdReminder(const char* call) {
    LightFunctionButton(IDC_CWID, 1);
    // The call replaces what the status label shows, but not statusText, so disarming the ID
    // restores the mute text.
    if (View()) View()->SetControlText(IDC_STATUS_LABEL, call ? call : "");
}

void CSwlPanel::ShowStationCaption() {
    if (View()) View()->SetControlText(kStationLabel, g_stationcaption);
}

void CSwlPanel::ShowCallSign() {
    if (!View()) return;
    View()->SetCallSignStyle(g_callsize, g_callcolor);
    // The length is bounded by the array, so an unterminated g_callsign is not read past its end.
    View()->SetControlText(kCallSignLabel, std::string(g_callsign, strnlen(g_callsign, sizeof g_callsign)));
}

// The typed bearing as the settings window shows it: three characters, none
// while the rotor has no target ('Z').
void CSwlPanel::ShowBearing() {
    if (!View()) return;
    // At most three characters are taken, and the buffer need not be terminated.
    const std::size_t n = g_rotortarget[0] == 'Z' ? 0 : strnlen(g_rotortarget, 3);
    View()->SetControlText(kBearingLabel, std::string(g_rotortarget, n));
}

void CSwlPanel::ShowCwSpeed(const char* text) {
    if (View()) View()->SetControlText(IDC_SPEED_LABEL, text ? text : "");
}

void CSwlPanel::SetCwCaption(const char* text) {
    if (View()) View()->SetControlText(IDC_CWKB_LABEL, text ? text : "");
}

// Only the flag is stored; nothing on the view changes here.
void CSwlPanel::ShowCwKeyboardButtons(int on) { cwKeyboard = on; }

void CSwlPanel::ShowRfStatusLine() {
    // Models without a sub receiver never show this line.
    if (!ModelCap(g_hassubreceiver) || !View()) return;
    View()->SetControlText(IDC_RF_STATUS, RfStatusLine(fn));
}

void CSwlPanel::ShowDspStatusLine() {
    if (!ModelCap(g_hassubreceiver) || !View()) return;
    View()->SetControlText(IDC_DSP_STATUS, DspStatusLine(fn, g_agcmodevfob));
}

void CSwlPanel::LightFunctionButton(unsigned command, int on) {
    if (View()) View()->LightButton(command, on);
}

namespace {
// The on/off buttons that show a main-receiver flag as it stands.
struct FlagButton {
    unsigned button;
    // A pointer to the PanelFunctions member holding the flag, read through fn.*flag.
    int PanelFunctions::*flag;
};
// Only the main-receiver flags are listed; the sub receiver's copies show on the status lines
// instead.
constexpr FlagButton kFlagButtons[] = {
    {IDC_NB, &PanelFunctions::noiseBlanker},     {IDC_NR, &PanelFunctions::noiseReduction},
    {IDC_ANOTCH, &PanelFunctions::autoNotch},    {IDC_MNOTCH, &PanelFunctions::manualNotch},
    {IDC_TPF, &PanelFunctions::twinPeak},        {IDC_DIGISEL, &PanelFunctions::digiSel},
    {IDC_IPPLUS, &PanelFunctions::ipPlus},       {IDC_MONITOR, &PanelFunctions::monitor},
    {IDC_PTT, &PanelFunctions::pttRequest},      {IDC_TUNE, &PanelFunctions::tuneRequest},
};
}  // namespace

void CSwlPanel::ShowFunctionButtons() {
    if (!View()) return;
    // Any nonzero flag lights its button, for example the Perseus noise-blanker value 2.
    for (const FlagButton& b : kFlagButtons) LightFunctionButton(b.button, fn.*b.flag != 0);
    // ShowVox also copies fn.vox into vox, so redrawing the buttons brings the two back into line.
    ShowVox(fn.vox);
    LightFunctionButton(IDC_VSC, vsc);
    // The TX-disable button is lit when transmitting is disabled, the opposite of the flag it
    // reads.
    LightFunctionButton(IDC_TX_DISABLE, !fn.txEnabled);
    LightFunctionButton(IDC_AMTN, g_amtnactive);
    LightFunctionButton(IDC_CWID, g_idarmed);
    View()->SetControlText(IDC_NOTCH_WIDTH, NotchWidthCaption(fn.notchWidth));
    ShowAntenna();
    ShowRxAntenna();
    ShowAttenuator();
    ShowPreamp();
    ShowApf();
    ShowBreakIn(fn.breakIn);
    ShowMeterSetting();
    ShowDspStatusLine();
    ShowRfStatusLine();
}

// ---- Actions (also run by the keys and the control surfaces) ------------------------

void CSwlPanel::CycleAttenuator() {
    // Example with kTwentyDb: 0 gives 20, and 20 gives 0. With no series, the value stays the same
    // and the early return skips the notify.
    const int next = NextAttenuator(attenuator, RunningModel());
    if (next == attenuator) return;
    attenuator = next;
    ShowAttenuator();
    // The attenuator and the preamp work against each other.
    if (attenuator != 0 && preamp != 0) {
        // Switching the attenuator on turns the preamp off; switching it off leaves the preamp
        // alone.
        preamp = 0;
        ShowPreamp();
    }
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::CyclePreamp() {
    // Unlike the attenuator, there is no early return, so the main frame is notified even when the
    // level does not change.
    preamp = NextPreamp(preamp, ModelCap(g_preampcount));
    ShowPreamp();
    if (preamp != 0 && attenuator != 0) {
        attenuator = 0;
        ShowAttenuator();
    }
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::CycleAntenna() {
    antenna = NextAntenna(antenna, g_radiotype);
    ShowAntenna();
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::ToggleRxAntenna() {
    rxAntenna = Toggled(rxAntenna);
    ShowRxAntenna();
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::ToggleTpf() {
    if (SubDsp()) {
        // With SubDsp the button shows the sub receiver's flag; the main copy keeps its value.
        fn.twinPeakB = Toggled(fn.twinPeakB);
        LightFunctionButton(IDC_TPF, fn.twinPeakB);
        ShowDspStatusLine();
    } else {
        fn.twinPeak = Toggled(fn.twinPeak);
        LightFunctionButton(IDC_TPF, fn.twinPeak);
    }
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::ToggleVox() {
    ShowVox(Toggled(fn.vox));
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::CycleBreakIn() {
    ShowBreakIn(NextBreakIn(fn.breakIn));
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::ToggleSquelch() {
    vsc = Toggled(vsc);
    LightFunctionButton(IDC_VSC, vsc);
    NotifyMainWin();
    ReturnFocus();
}

void CSwlPanel::OnAmTn() {
    if (!g_amtnactive) {
        // The step, and at 1133 the knob function, are saved before they are overridden; the
        // second press puts both back.
        amtnStep = int(step);
        LightFunctionButton(IDC_AMTN, 1);
        g_amtnactive = 1;
        // Keeps VFO A, mode, filter and the rest in the tune row and turns ManMD on, for
        // RestoreTuneState to undo.
        SaveTuneState();
        if (split) ToggleSplit();
        // Like every tuning path, only where the radio can be tuned.
        if (CheckCoverage(vfoAFreq + 0.005) == 0) vfoAFreq += 0.005;
        // Moves 0.005 MHz (5 kHz) up, but only if that frequency passes CheckCoverage.
        // SetFrequency is sent either way.
        SetFrequency(vfoAFreq);
        if (View()) View()->MoveFrequencyScale(vfoAFreq);
        // Mode '4' is left as it is; otherwise the RTTY tune mode setting chooses between '7' and
        // '3'.
        if (vfoAMode != '4') PressModeButton(g_rttytunemode ? '7' : '3');
        StepButton(4);
        OnPanelCommand(406);  // filter button 6
        amtnKnob = g_knobfunction;
        // During the tune the knob works the power, which is set next from the band's
        // amplifier-tune value.
        g_knobfunction = kKnobPower;
        // The row comes from the settings file: a percentage outside 0..100
        // would reach the radio as a level it cannot take.
        if (g_bandrow >= 0 && g_bandrow < kBandRows)
            g_power = std::clamp(g_bandstack[g_bandrow].alcsetting, 0, 100);
        ShowPower();
        g_powerchanged = 1;
        NotifyMainWin();
    } else {
        g_amtnactive = 0;
        LightFunctionButton(IDC_AMTN, 0);
        SetStep(amtnStep);
        // SelectBand skips the power for the tune row, so g_power is still the tuning power when
        // it is stored below.
        RestoreTuneState();
        // The power used for tuning is kept as the band's amplifier-tune power.
        if (g_bandrow >= 0 && g_bandrow < kBandRows) g_bandstack[g_bandrow].alcsetting = g_power;
        g_knobfunction = amtnKnob;
    }
    // Sent on both presses, so the main frame learns whenever tune mode starts or ends.
    SendToMainFrame(*this, ID_PANEL_AMTN_CHANGED);
    NotifyMainWin();
    ReturnFocus();
}

// ---- The command group --------------------------------------------------------------

bool CSwlPanel::OnFunctionCommand(unsigned id) {
    PanelFunctions& f = fn;
    // A flag of the main receiver, or with SubDsp() its sub receiver copy.
    auto dspToggle = [&](int PanelFunctions::*main, int PanelFunctions::*sub, unsigned button, int onValue) {
        // The sub copy is used only when SubDsp holds and a sub member is given; IP+ and the
        // monitor pass nullptr and always work the main flag. The flag goes from 0 to onValue, and
        // from any nonzero value to 0.
        const bool toSub = SubDsp() && sub;
        int& flag = f.*(toSub ? sub : main);
        flag = flag ? 0 : onValue;
        LightFunctionButton(button, flag);
        if (toSub) ShowDspStatusLine();
        NotifyMainWin();
        ReturnFocus();
    };
    // Sub-receiver changes show only on their status line; true selects the RF line and false the
    // DSP line.
    auto subChange = [&](bool rfLine) {
        if (rfLine)
            ShowRfStatusLine();
        else
            ShowDspStatusLine();
        NotifyMainWin();
        ReturnFocus();
    };
    // CW memory buttons 589..593 play memories 1..5: the main frame's F1..F5
    // commands, which send them through the CW keyboard or the pod function.
    if (id >= kCwMemoryButton && id < kCwMemoryButton + 5) {
        // Example: button 591 sends 5022, memory 3.
        SendToMainFrame(*this, kCwMemoryCommand + (id - kCwMemoryButton));
        ReturnFocus();
        return true;
    }
    if (id >= IDC_USER1 && id < IDC_USER1 + 4) {
        // User buttons 1..4 are stored as a number for the main frame to act on at the next push.
        g_userbutton = int(id - IDC_USER1) + 1;
        NotifyMainWin();
        ReturnFocus();
        return true;
    }
    switch (id) {
    case IDC_ATTN: CycleAttenuator(); return true;
    case IDC_PREAMP: CyclePreamp(); return true;
    case IDC_ATTN_SUB:
        // Cycles through steps 0..7; 7 or a negative value goes to 0. The RF line shows each step
        // as 3 dB.
        f.attenuatorB = f.attenuatorB >= 7 || f.attenuatorB < 0 ? 0 : f.attenuatorB + 1;
        subChange(true);
        return true;
    case IDC_PREAMP_SUB:
        f.preampB = NextPreamp(f.preampB, ModelCap(g_preampcount));
        subChange(true);
        return true;
    case IDC_NB:
        // The Perseus takes 2 as its noise blanker's on value; every other model takes 1.
        dspToggle(&PanelFunctions::noiseBlanker, &PanelFunctions::noiseBlankerB, IDC_NB, g_perseus ? 2 : 1);
        return true;
    case IDC_NR:
        dspToggle(&PanelFunctions::noiseReduction, &PanelFunctions::noiseReductionB, IDC_NR, 1);
        return true;
    case IDC_ANOTCH: dspToggle(&PanelFunctions::autoNotch, &PanelFunctions::autoNotchB, IDC_ANOTCH, 1); return true;
    case IDC_ANOTCH_SUB:
        f.autoNotchB = Toggled(f.autoNotchB);
        subChange(false);
        return true;
    case IDC_MNOTCH:
        dspToggle(&PanelFunctions::manualNotch, &PanelFunctions::manualNotchB, IDC_MNOTCH, 1);
        return true;
    case IDC_NOTCH_WIDTH:
        // Cycles 0, 1, 2, 0 (wide, mid, narrow); any value out of range goes to 0.
        f.notchWidth = f.notchWidth >= 2 || f.notchWidth < 0 ? 0 : f.notchWidth + 1;
        if (View()) View()->SetControlText(IDC_NOTCH_WIDTH, NotchWidthCaption(f.notchWidth));
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_APF:
        // Cycles 0..3, where 0 is off; any value out of range goes to 0.
        f.apf = f.apf >= 3 || f.apf < 0 ? 0 : f.apf + 1;
        ShowApf();
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_APF_SUB:
        f.apfB = f.apfB >= 3 || f.apfB < 0 ? 0 : f.apfB + 1;
        subChange(true);
        return true;
    case IDC_TPF: ToggleTpf(); return true;
    case IDC_TPF_SUB:
        f.twinPeakB = Toggled(f.twinPeakB);
        subChange(false);
        return true;
    case IDC_DIGISEL:
        dspToggle(&PanelFunctions::digiSel, &PanelFunctions::digiSelB, IDC_DIGISEL, 1);
        return true;
    case IDC_IPPLUS: dspToggle(&PanelFunctions::ipPlus, nullptr, IDC_IPPLUS, 1); return true;
    case IDC_AGCVR_SUB:
        // The button only sets manual AGC on the sub receiver; nothing here clears it.
        f.agcVrB = 1;
        subChange(false);
        return true;
    case IDC_ANTENNA: CycleAntenna(); return true;
    case IDC_RXANT: ToggleRxAntenna(); return true;
    case IDC_ANTENNA_SUB:
        // Cycles the sub receiver's antennas 1..4; 4 or a value below 1 goes to 1.
        f.antennaB = f.antennaB >= 4 || f.antennaB < 1 ? 1 : f.antennaB + 1;
        subChange(true);
        return true;
    case IDC_RXANT_SUB:
        f.rxAntennaB = Toggled(f.rxAntennaB);
        subChange(true);
        return true;
    case IDC_METER_SEL:
        // The new setting is shown on the panel and, when mirrored, on the mirror panel as well.
        UseMeterSetting(NextMeterSetting(g_metersetting, g_radiotype));
        ShowMeterSetting();
        if (g_mirror) MirrorShowMeter(g_metersetting);
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_PTT:
        // Only the request flag changes here; the main frame's push acts on it.
        f.pttRequest = Toggled(f.pttRequest);
        ShowTransmitButton(f.pttRequest);
        if (g_mirror) MirrorShowTransmit(f.pttRequest);
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_TUNE:
        f.tuneRequest = Toggled(f.tuneRequest);
        SetTuneButton(f.tuneRequest);
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_MONITOR: dspToggle(&PanelFunctions::monitor, nullptr, IDC_MONITOR, 1); return true;
    case IDC_VOX: ToggleVox(); return true;
    case IDC_BREAKIN: CycleBreakIn(); return true;
    case IDC_TX_DISABLE:
        f.txEnabled = Toggled(f.txEnabled);
        LightFunctionButton(IDC_TX_DISABLE, !f.txEnabled);
        NotifyMainWin();
        ReturnFocus();
        return true;
    case IDC_AMTN: OnAmTn(); return true;
    case IDC_CWID:
        // Arming also sets g_idjustarmed, which is left for other code to read.
        if (!g_idarmed) {
            g_idarmed = 1;
            g_idjustarmed = 1;
            LightFunctionButton(IDC_CWID, 1);
        } else {
            // Disarming clears the flash, resets the button's colour and puts the saved status
            // text back.
            g_idarmed = 0;
            g_idflash = 0;
            LightFunctionButton(IDC_CWID, 0);
            ShowIdLabel();
            if (View()) View()->SetControlText(IDC_STATUS_LABEL, statusText);
        }
        ReturnFocus();
        return true;
    // These three are handled by the main frame; the panel only forwards them.
    case IDC_CWID_NOW: SendToMainFrame(*this, ID_PANEL_CW_ID_NOW); ReturnFocus(); return true;
    case IDC_MUTE: SendToMainFrame(*this, IDC_MUTE); ReturnFocus(); return true;
    case IDC_TIME: SendToMainFrame(*this, ID_PANEL_CLOCK_TOGGLE); ReturnFocus(); return true;
    // Squelch can always be switched off once it is on. Switching it on needs the model to have
    // voice squelch and a phone mode.
    case IDC_VSC:
        // Voice squelch only where the radio has it, and only switched on in
        // the phone modes.
        if (ModelCap(g_hasvsc) && (vsc || IsVscMode(vfoAMode))) {
            ToggleSquelch();
        } else {
            // When refused, the button is re-lit to the unchanged state, so the click does not
            // leave it looking toggled.
            LightFunctionButton(IDC_VSC, vsc);
            ReturnFocus();
        }
        return true;
    case IDC_KS_DOWN:
    case IDC_KS_UP:
        // The keyer's own speed pot rules while it is in use.
        if (!(g_yaltkeyer && !g_nospeedpot)) {
            // Each press moves the speed by one step within 0..kKeyerKsMax. The flag set below
            // tells the push that the speed changed.
            g_keyerks = ClampKeyerKs(g_keyerks, id == IDC_KS_UP ? 1 : -1);
            ShowKeyerSpeed();
            g_keyerspeedchanged = 1;
            NotifyMainWin();
        }
        // Focus returns even when the keyer's own pot blocks the change.
        ReturnFocus();
        return true;
    case IDC_REINIT:
        // Only a request flag; the main frame acts on it at its next push.
        g_reinitrequest = 1;
        NotifyMainWin();
        ReturnFocus();
        return true;
    // Unknown ids return false, so the caller can offer them to its other command groups.
    default: return false;
    }
}
