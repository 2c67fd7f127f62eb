/*
 * Helpers for the main frame: focusing it, a two-second pop-up text, the status-bar text, and
 * showing or toggling panels, plus two C-string helpers. The pop-up is owned by g_popup, and each
 * show replaces the previous one. Its TIMER_POPUP_TEXT tick is dispatched to RemovePopupText.
 * g_lasttoggled remembers which panel was last raised, so toggling that same panel again hides it.
 */
#include "base/shell_ops.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "app/app_options.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "base/trace_log.h"
#include "civ/civ_timers.h"
#include "panel/radio_window.h"
#include "platform/paint.h"
#include "platform/window.h"

// Set by ToggleWindow rules A to C. The timer loop raises the memory panel only when it is not
// this window.
plat::Window* g_lasttoggled = nullptr;

namespace {
// The pop-up: a bordered static text on the main frame.
class PopupText : public plat::Window {
public:
    void OnPaint(plat::PaintContext& pc) override {
        plat::Rect r{0, 0, GetWindowRect().width(), GetWindowRect().height()};
        pc.FillRect(r, plat::RGB(255, 255, 255));
        pc.FrameRect(r, plat::RGB(0, 0, 0));
        pc.SetTextColour(plat::RGB(0, 0, 0));
        pc.DrawText(GetWindowText(), {r.left + 4, r.top, r.right, r.bottom}, plat::DT_LEFT | plat::DT_VCENTER);
    }
};
// Resetting this pointer destroys the window; null means no pop-up is shown.
std::unique_ptr<PopupText> g_popup;
}  // namespace

void FocusMainWindow() {
    if (g_mainwin) g_mainwin->SetFocus();
}

void MyWindowFocus() {
    WriteTrace("MyWindowFocus");
    if (g_mainwin == nullptr) return;
    if (plat::IsForegroundWindow(g_mainwin)) {
        WriteTrace("Already foreground");
        return;
    }
    WriteTrace("focus 2");
    plat::SetForegroundWindow(g_mainwin);
}

void ShowPopupText(const std::string& text) {
    // Removing first destroys any old pop-up and kills its timer, so only one pop-up exists and
    // the two seconds start again.
    RemovePopupText();
    if (g_mainwin == nullptr) return;
    g_popup = std::make_unique<PopupText>();
    g_popup->Create(text, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER, {50, 50, 300, 75}, g_mainwin, 0);
    g_popup->BringWindowToTop();
    g_mainwin->SetTimer(TIMER_POPUP_TEXT, 2000);
}

void RemovePopupText() {
    g_popup.reset();
    if (g_mainwin) g_mainwin->KillTimer(TIMER_POPUP_TEXT);
}

bool PopupTextShown() { return g_popup != nullptr; }

const std::string& PopupTextValue() {
    static const std::string none;
    // With no pop-up, a static empty string is returned so the reference stays valid.
    return g_popup ? g_popup->GetWindowText() : none;
}

namespace {
std::string g_statustext;
}  // namespace

void SetStatusBarText(const std::string& text) {
    // Kept even without a main window, so StatusBarText still reports it.
    g_statustext = text;
    if (g_mainwin) g_mainwin->ShowStatusText(text);
}

const std::string& StatusBarText() { return g_statustext; }

void ShowRadioWindow(bool show) {
    if (g_mainwin == nullptr) return;
    if (!g_radiowindow) return;
    const bool was = g_radiowindow->IsWindowVisible();
    g_radiowindow->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
    // Placement and the hidden notice happen only when visibility actually changes.
    if (show && !was) PlaceShownPanel(g_radiowindow);
    if (!show && was) PanelHidden(g_radiowindow);
}

void ToggleWindow(ToggleRule rule, plat::Window* w, int* flag, bool lastActivePopup) {
    if (w == nullptr) return;
    switch (rule) {
    case ToggleRule::A:
    case ToggleRule::B:
        FocusMainWindow();
        // Rule A hides a visible panel only if it was the last one toggled; rule B also hides it
        // when lastActivePopup is set. Otherwise a visible panel is raised, not hidden.
        if (w->IsWindowVisible() && (w == g_lasttoggled || (rule == ToggleRule::B && lastActivePopup))) {
            w->ShowWindow(plat::SW_HIDE);
            PanelHidden(w);
            return;
        }
        if (!w->IsWindowVisible()) {
            w->ShowWindow(plat::SW_SHOW);
            PlaceShownPanel(w);
        }
        w->BringWindowToTop();
        g_lasttoggled = w;
        return;
    case ToggleRule::C:
        // Rule C follows the caller's flag, not visibility: a set flag hides the panel and clears
        // the flag. A null flag always shows.
        if (flag && *flag) {
            w->ShowWindow(plat::SW_HIDE);
            PanelHidden(w);
            *flag = 0;
            return;
        }
        w->ShowWindow(plat::SW_SHOW);
        PlaceShownPanel(w);
        w->BringWindowToTop();
        g_lasttoggled = w;
        if (flag) *flag = 1;
        return;
    // Rule D flips visibility without placement, focus or g_lasttoggled.
    case ToggleRule::D: w->ShowWindow(w->IsWindowVisible() ? plat::SW_HIDE : plat::SW_SHOW); return;
    }
}

std::size_t UpperCaseString(char* text) {
    std::size_t n = 0;
    for (; text[n]; ++n) text[n] = char(std::toupper(static_cast<unsigned char>(text[n])));
    return n;
}

void CopyReplacingCommas(const std::string& in, char* out, std::size_t size) {
    if (size == 0) return;
    // Copies at most size-1 characters and always terminates; e.g. "a,bcd" into size 4 gives "a
    // b".
    std::size_t n = std::min(in.size(), size - 1);
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] == ',' ? ' ' : in[i];
    out[n] = '\0';
}
