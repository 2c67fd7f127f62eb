/*
 * Keeps the tuning state and the saved globals in step: each setter writes both copies at once,
 * TuningFromSaved fills the state from the globals at start-up, and EndKeyEntry closes a keypad
 * entry and shows the VFO's frequency again.
 */
#include "civ/tuning_state.h"

#include "base/panel_options.h"
#include "civ/civ_options.h"
#include "civ/tuning_view.h"

int g_subsliders = 0;

TuningState& Tuning() {
    static TuningState state;
    return state;
}

void SetVfoAFrequency(double mhz) {
    g_vfoafreq = mhz;
    Tuning().vfoAFreq = mhz;
}

void SetVfoBFrequency(double mhz) {
    g_vfobfreq = mhz;
    Tuning().vfoBFreq = mhz;
}

void SetVfoModes(int modeA, int modeB) {
    g_vfoamode = modeA;
    g_vfobmode = modeB;
    Tuning().vfoAMode = char(modeA);
    Tuning().vfoBMode = char(modeB);
}

void SetRxFilter(int index) {
    g_rxfilter = index;
    Tuning().filter = index;
}

void TuningFromSaved() {
    TuningState& t = Tuning();
    t.vfoAFreq = g_vfoafreq;
    t.vfoAMode = char(g_vfoamode);
    t.vfoBFreq = g_vfobfreq;
    t.vfoBMode = char(g_vfobmode);
    // A saved step below 1, such as 0, is taken as 1.
    t.step = g_step < 1 ? 1 : g_step;
    t.filter = g_rxfilter;
}

void EndKeyEntry(char vfo) {
    TuningState& t = Tuning();
    TuningState::KeyEntry& k = vfo == 'B' ? t.keyB : t.keyA;
    // With no entry open or held the display is left alone.
    if (!k.active && !k.hold) return;
    k.active = 0;
    k.hold = 0;
    TuningDisplay().ShowFrequency(vfo == 'B' ? 'B' : 'A', vfo == 'B' ? t.vfoBFreq : t.vfoAFreq);
}
