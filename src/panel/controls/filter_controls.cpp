/*
 * Builds the filter-width widgets. FilterButtonCaption turns a filter index into a button caption.
 * CFilterControl draws a passband trapezoid on a -6000..6000 Hz scale, turns a left-button drag
 * into a shift and posts WM_SCALE_DRAGGED to its owner. CFilterButton captions itself through
 * FilterButtonCaption, and on a right click it opens CFilterDlg to pick a table entry, writing the
 * choice into g_filterbuttons or g_amfilterbuttons. CFilterPanel hosts one CFilterControl across
 * its width. Whether the model has a filter table decides the captions, the width drawn and
 * whether the width number is shown.
 */
#include "panel/controls/filter_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/panel_options.h"
#include "civ/radio_models.h"
#include "panel/filter_table.h"

namespace {
using plat::RGB;
// Wider filters are drawn at 9000 Hz, which still fits inside the 12000 Hz scale; the label keeps
// the true number.
constexpr int kMaxDrawnWidth = 9000;
// Narrower widths are drawn as 2800 Hz wide. widthText_ still holds and shows the real value.
constexpr int kMinDrawnWidth = 2800;
// Without a filter table, every SetWidth draws this width whatever number it is given.
constexpr int kNoTableWidth = 3600;

// Read on every call, so a change of radio model takes effect at the next SetWidth, paint or right
// click.
bool HasFilterTable() { return ModelCap(g_hasfilterwidth) != 0; }
}  // namespace

const char* FilterButtonCaption(int index, bool hasFilterTable, int oldradio, bool amTable, char (&buf)[16]) {
    if (hasFilterTable) {
        // An index outside the table has no name: a blank caption, never a read past it.
        const std::string name = FilterCaption(index, amTable);
        // FilterCaption gives an empty name for an index outside the table, so the button is
        // blanked rather than left with a stale width.
        if (name.empty()) {
            buf[0] = '\0';
            return buf;
        }
        // atof reads only the leading number and stops at the unit text: "2.4 kHz " gives 2.4 and
        // "700 Hz " gives 700.
        const double n = std::atof(name.c_str());
        // Values below 20 are treated as kHz and shown with two decimals (2.4 gives "2.40");
        // larger values are shown as whole Hz (700 gives "700").
        std::snprintf(buf, sizeof buf, n < 20 ? "%1.2f" : "%3.0f", n);
        return buf;
    }
    // Indexes 1..9 map to these entries. Every old radio gets 1..5, and only oldradio 2 gets the
    // narrow 6..9; for example index 7 gives "500N".
    static constexpr const char* kDialect[] = {"6.0", "2.4", "1.8", "500", "250", "250N", "500N", "1.8N", "2.4N"};
    if (oldradio != 0) {
        if (index >= 1 && index <= 5) return kDialect[index - 1];
        if (oldradio == 2 && index >= 6 && index <= 9) return kDialect[index - 1];
        // A null return makes CFilterButton::SetFilter keep its present caption.
        return nullptr;
    }
    // Newer radios without a table: indexes 1..3 give "FIL1".."FIL3", and anything else keeps the
    // caption.
    static constexpr const char* kPlain[] = {"FIL1", "FIL2", "FIL3"};
    if (index >= 1 && index <= 3) return kPlain[index - 1];
    return nullptr;
}

// ---- CFilterControl --------------------------------------------------------

CFilterControl::CFilterControl() {
    SetAccessibleRole(plat::AccessRole::Slider);
    SetClickFocus(false);
}

bool CFilterControl::Create(const plat::Rect& r, plat::Window* parent, int id) {
    // The result of the create is returned as it is; the cursor is set either way.
    const bool ok = CreateChild("", r, parent, id, true);
    // A west-east cursor, because a drag moves the passband only sideways.
    SetCursor(plat::CursorShape::SizeWE);
    return ok;
}

int CFilterControl::OnCreate() {
    font_.Create(14, plat::FW_NORMAL, "Arial");
    // The shift scale: 12000 Hz across the control's width, centred on 0.
    low_ = -6000;
    high_ = 6000;
    ShowName();
    return 0;
}

void CFilterControl::ShowName() {
    char text[48];
    // Example of the name: "2400 Hz, shift -150". The width part appears only when a filter table
    // exists.
    if (ShowsWidthText()) std::snprintf(text, sizeof text, "%d Hz, shift %d", widthText_, shift_);
    else std::snprintf(text, sizeof text, "shift %d", shift_);
    SetAccessibleName(text);
}

bool CFilterControl::ShowsWidthText() const { return HasFilterTable(); }

double CFilterControl::HzPerPixel() const {
    const int w = Width();
    // Example: 12000 Hz over 240 px gives 50 Hz per pixel. A zero width gives 0, which XOf and the
    // drag treat as "no scale".
    return w > 0 ? double(high_ - low_) / w : 0.0;
}

int CFilterControl::XOf(double hz) const {
    const double f = HzPerPixel();
    // Example at 50 Hz/px: 0 Hz maps to (0 + 6000) / 50 = 120, the centre. Without a scale, every
    // frequency maps to 0.
    return f > 0 ? int(std::lround((hz - low_) / f)) : 0;
}

void CFilterControl::SetWidth(int hz) {
    // widthText_ keeps the number given, for the accessible name and the label; width_ is only
    // what is drawn.
    widthText_ = hz;
    if (!HasFilterTable()) hz = kNoTableWidth;
    // Example: 12000 Hz is drawn as 9000 Hz, while "12000" is still shown.
    width_ = std::min(hz, kMaxDrawnWidth);
    ShowName();
    Invalidate();
}

void CFilterControl::SetShift(int hz) {
    shift_ = hz;
    ShowName();
    Invalidate();
}

void CFilterControl::OnLButtonDown(unsigned, plat::Point p) {
    // The mouse is captured so that moves outside the control keep driving the drag until the
    // button is released.
    lastX_ = p.x;
    dragging_ = true;
    SetCapture();
}

void CFilterControl::OnLButtonUp(unsigned, plat::Point) {
    dragging_ = false;
    ReleaseCapture();
}

void CFilterControl::OnMouseMove(unsigned flags, plat::Point p) {
    // The button flag is checked as well as dragging_: a move without the left button held does
    // nothing, even before the button-up arrives.
    if (!dragging_ || !(flags & plat::MK_LBUTTON)) return;
    // The shift comes from the absolute pointer position, not from a delta. Example: width 240 and
    // x 150 give 150 × 50 - 6000 = 1500 Hz. Positions outside the control clamp to -6000 or 6000.
    shift_ = int(std::lround(std::clamp(p.x, 0, Width()) * HzPerPixel())) + low_;
    lastX_ = p.x;
    ShowName();
    Invalidate();
    // Each move posts this message with the control's id; the owner reads the new value through
    // GetShift.
    PostToOwner(WM_SCALE_DRAGGED, plat::WPARAM(GetDlgCtrlID()), 0);
}

void CFilterControl::OnPaint(plat::PaintContext& target) {
    const int w = Width(), h = Height();
    // Drawing goes into an off-screen buffer and reaches the window in one blit at the end, so no
    // half-drawn frame is shown.
    plat::BufferedPaint buf(target, w, h);
    plat::PaintContext& pc = buf.pc();
    ForgetDrawnTexts();
    pc.FillRect({0, 0, w, h}, RGB(192, 192, 192));
    // Grid every 1000 Hz from the centre.
    for (int hz = 0; hz <= high_; hz += 1000) {
        // Lines are drawn at 0 and at ±1000..±6000; the centre line is darker.
        const plat::Colour c = hz == 0 ? RGB(63, 63, 63) : RGB(128, 128, 128);
        pc.Line(XOf(hz), 0, XOf(hz), h, c);
        if (hz != 0) pc.Line(XOf(-hz), 0, XOf(-hz), h, c);
    }
    // The passband: a trapezoid around centre + shift.
    const int drawn = std::max(width_, kMinDrawnWidth);
    // Example: width 2400 is drawn as 2800. With shift 0 that gives lo -1400 and hi 1400, which
    // are x 92 and 148 at 50 Hz/px.
    const double lo = shift_ - drawn / 2.0, hi = shift_ + drawn / 2.0;
    // Each slope is a tenth of the passband's pixel width, and at least 3. In the example above,
    // (148 - 92) / 10 gives 5.
    const int slope = std::max(3, (XOf(hi) - XOf(lo)) / 10);
    // The width number sits whole above the passband's flat top.
    pc.SetFont(GetFont() ? GetFont() : &font_);
    // The text height counts only when the width number is drawn; otherwise the top can rise to
    // h/4.
    const int textHeight = ShowsWidthText() ? LabelSize(pc, "0").y : 0;
    // Example: h 120 and a 16 px font give top 30 and bottom 116. The h - 6 cap keeps the flat top
    // above the bottom on very short controls.
    const int top = std::min(h - 6, std::max(4, std::max(h / 4, textHeight))), bottom = h - 4;
    const plat::Point pts[4] = {{XOf(lo), bottom}, {XOf(lo) + slope, top}, {XOf(hi) - slope, top}, {XOf(hi), bottom}};
    pc.Polygon(pts, 4, RGB(92, 92, 0), RGB(128, 0, 0), 3);
    // The two edges as handles.
    const int hw = std::max(3, slope / 2), hy = (top + bottom) / 2;
    // Each handle is centred on the middle of its slope: 2·hw wide and 4·hw tall, around the
    // passband's mid-height.
    const plat::Rect edges[2] = {{XOf(lo) + slope / 2 - hw, hy - hw * 2, XOf(lo) + slope / 2 + hw, hy + hw * 2},
                                 {XOf(hi) - slope / 2 - hw, hy - hw * 2, XOf(hi) - slope / 2 + hw, hy + hw * 2}};
    for (const plat::Rect& e : edges) {
        pc.FillRect(e, RGB(192, 192, 192));
        pc.FrameRect(e, RGB(255, 0, 0));
    }
    if (ShowsWidthText()) {
        char text[24];
        // "%4.0d" pads to four characters, and with precision 0 a width of 0 prints as blanks.
        std::snprintf(text, sizeof text, "%4.0d", widthText_);
        pc.SetBkMode(plat::TRANSPARENT);
        pc.SetTextColour(RGB(63, 63, 63));
        const plat::Point ext = LabelSize(pc, text);
        // The width number is centred horizontally in the top row, above the passband's flat top.
        const int left = (w - ext.x) / 2;
        DrawLabel(pc, text, {left, 0, left + ext.x, ext.y}, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    target.Blit(0, 0, buf);
}

// ---- CFilterDlg ------------------------------------------------------------

int CFilterDlg::DoModal(plat::Window* parent) {
    return plat::Dialog::DoModal(parent, "Filter Button Assignments", {200, 200, 420, 520});
}

void CFilterDlg::OnInitDialog() {
    // The label shows m_text, which the caller sets before DoModal.
    label_.CreateControl(m_text, {10, 8, 210, 28}, this, IDC_FILTER_ASSIGN_TEXT);
    list_.CreateControl("", {10, 32, 210, 270}, this, IDC_FILTER_ASSIGN_LIST);
    ok_.CreateControl("OK", {10, 280, 100, 306}, this, plat::IDOK);
    cancel_.CreateControl("Cancel", {120, 280, 210, 306}, this, plat::IDCANCEL);
    // List position i - 1 holds table entry i, so the list runs 1..g_filtercount from the top.
    for (int i = 1; i <= g_filtercount; ++i) list_.AddString(FilterCaption(i, m_amTable));
    // m_index is 1-based on entry, so the current filter is preselected.
    list_.SetCurSel(m_index - 1);
}

bool CFilterDlg::OnCommand(unsigned id, unsigned, plat::LPARAM) {
    // Other commands return false and go to the default handling.
    if (id != unsigned(plat::IDOK) && id != unsigned(plat::IDCANCEL)) return false;
    // The window goes with the dialog's end: the choice is read now.
    if (id == unsigned(plat::IDOK)) m_index = list_.GetCurSel();
    EndDialog(int(id));
    return true;
}

// ---- CFilterButton ---------------------------------------------------------

void CFilterButton::SetFilter(int index) {
    index_ = index;
    char buf[16];
    // index_ is stored even when the caption function returns null and the text stays as it is.
    if (const char* caption = FilterButtonCaption(index, HasFilterTable(), g_oldradio, am_, buf)) SetWindowText(caption);
}

void CFilterButton::OnRButtonDown(unsigned, plat::Point) {
    // Stops the button's repeat before the modal dialog takes over the mouse.
    StopRepeat();
    if (!HasFilterTable()) return;
    // The button is disabled while the dialog is open, so a second right click cannot open another
    // one.
    EnableWindow(false);
    CFilterDlg dlg;
    dlg.m_text = "Assign Filter to Selected Button.";
    dlg.m_index = index_;
    dlg.m_amTable = am_;
    if (dlg.DoModal(GetParent()) == plat::IDOK && dlg.m_index >= 0) {
        // Converts the 0-based list position back to a table index. Example: choosing the third
        // entry gives m_index 2, and filter 3.
        SetFilter(dlg.m_index + 1);
        // The panel's buttons select what their table says, and the table is
        // what is saved: the assignment goes there too.
        const int n = GetDlgCtrlID() - 401;
        if (n >= 0 && n < 12) (am_ ? g_amfilterbuttons : g_filterbuttons)[n] = index_;
    }
    // The button may be destroyed while the dialog runs, so it is re-enabled only if it still
    // exists.
    if (plat::IsLiveWindow(this)) EnableWindow(true);
}

// ---- CFilterPanel ----------------------------------------------------------

int CFilterPanel::OnCreate() {
    const plat::Rect r = GetClientRect();
    // The control sits 5 px in from the top left, is 120 px tall and spans the client width less
    // 8, with at least 10 px.
    control_.Create({5, 5, 5 + std::max(10, r.width() - 8), 5 + 120}, this, IDC_FILTER_PANEL_CONTROL);
    return 0;
}

void CFilterPanel::OnPaint(plat::PaintContext& pc) { pc.FillRect(GetClientRect(), RGB(128, 128, 128)); }
