/*
 * Checks the filter controls through their public calls and synthetic mouse and key input: the
 * captions a filter index produces, the right-click dialog that assigns a width to a
 * `CFilterButton`, the passband control's width clamp and drag-to-shift, and the panel that holds
 * that control. `g_radiotype` is set before each control is created, because whether a filter
 * table exists (`kDspType` against `kPlainType`) decides what the button and the control do. The
 * dialog tests turn on `dialog_script` and queue handlers that run in the order they were pushed.
 */
#include <gtest/gtest.h>

#include "base/panel_options.h"
#include "civ/radio_models.h"
#include "control_fixture.h"
#include "panel/controls/filter_controls.h"
#include "platform/dialog.h"
#include "platform/input_synth.h"
#include "platform/keys.h"

namespace {
using plat::synth::Button;
constexpr int kDspType = 5;    // has a filter table
constexpr int kPlainType = 0;  // has none

// Returns the caption written into `buf`, or "(unchanged)" when `FilterButtonCaption` returns
// null, which means the button keeps the caption it already has.
std::string Caption(int index, bool table, int oldradio = 0) {
    char buf[16];
    const char* c = FilterButtonCaption(index, table, oldradio, false, buf);
    return c ? c : "(unchanged)";
}
}  // namespace

// With a table, in-range indexes give a width text. Index 0, negative indexes and 45 give an empty
// caption. Without a table, `oldradio` 1 and 2 and the plain type map only some indexes; for
// example index 6 has a caption only when `oldradio` is 2.
TEST(FilterCaptions, NameTheWidthOrTheOldRadiosFilter) {
    EXPECT_EQ(Caption(13, true), "2.40");
    EXPECT_EQ(Caption(30, true), "700");
    EXPECT_EQ(Caption(1, true), "3.60");
    EXPECT_EQ(Caption(41, true), " 50");
    // Indexes past the table (stored by older settings) show nothing rather
    // than reading beyond it.
    EXPECT_EQ(Caption(45, true), "");
    EXPECT_EQ(Caption(0, true), "");
    EXPECT_EQ(Caption(-3, true), "");
    EXPECT_EQ(Caption(2, false, 1), "2.4");
    EXPECT_EQ(Caption(6, false, 1), "(unchanged)");
    EXPECT_EQ(Caption(6, false, 2), "250N");
    EXPECT_EQ(Caption(3, false, 0), "FIL3");
    EXPECT_EQ(Caption(4, false, 0), "(unchanged)");
}

// Dialog rows sit one below the filter index. Filter 16 preselects row 15, and choosing row 12
// stores filter 13, shown as "2.40" and also written to `g_filterbuttons[0]`.
TEST(FilterButton, RightClickAssignsAWidthThroughTheDialog) {
    g_radiotype = kDspType;
    ControlOwner owner;
    owner.Open();
    CFilterButton button;
    button.CreateChild("", {0, 0, 60, 24}, &owner, 401);
    button.SetFilter(16);
    EXPECT_EQ(button.GetWindowText(), "2.10");
    std::string text;
    int preselected = -2;
    plat::dialog_script::Enable();
    plat::dialog_script::PushHandler([&](plat::Dialog& d) {
        auto* dlg = static_cast<CFilterDlg*>(&d);
        text = dlg->m_text;
        preselected = dlg->List().GetCurSel();
        dlg->List().Choose(12);
        dlg->OkButton().Click();
    });
    // The right click opens the dialog synchronously, so `text` and `preselected` are already
    // filled when `Press` returns.
    plat::synth::Press(&button, Button::Right, {5, 5});
    EXPECT_EQ(text, "Assign Filter to Selected Button.");
    EXPECT_EQ(preselected, 15);
    EXPECT_EQ(button.GetFilter(), 13);
    EXPECT_EQ(button.GetWindowText(), "2.40");
    EXPECT_TRUE(button.IsWindowEnabled());
    EXPECT_EQ(g_filterbuttons[0], 13);  // what the panel selects and saves

    plat::dialog_script::PushHandler([](plat::Dialog& d) {
        auto* dlg = static_cast<CFilterDlg*>(&d);
        dlg->List().Choose(30);
        dlg->CancelButton().Click();
    });
    plat::synth::Press(&button, Button::Right, {5, 5});
    EXPECT_EQ(button.GetFilter(), 13);
    EXPECT_EQ(button.GetWindowText(), "2.40");

    // Typed into the list: Escape cancels, Enter takes the row as OK does.
    for (unsigned key : {plat::VK_ESCAPE, plat::VK_RETURN}) {
        plat::dialog_script::PushHandler([key](plat::Dialog& d) {
            auto* dlg = static_cast<CFilterDlg*>(&d);
            plat::synth::Key(&dlg->List(), plat::VK_DOWN);
            EXPECT_TRUE(plat::SaveWindowPng(dlg, std::string(QARV_BUILD_DIR) + "/filter_assign.png"));
            plat::synth::Key(&dlg->List(), key);
            EXPECT_TRUE(dlg->Ended()) << key;
        });
        plat::synth::Press(&button, Button::Right, {5, 5});
        EXPECT_TRUE(button.IsWindowEnabled());
    }
    EXPECT_EQ(button.GetFilter(), 14);
    EXPECT_EQ(button.GetWindowText(), "2.30");
}

TEST(FilterButton, WithoutAFilterTableTheRightClickDoesNothing) {
    g_radiotype = kPlainType;
    ControlOwner owner;
    owner.Open();
    CFilterButton button;
    button.CreateChild("FIL1", {0, 0, 60, 24}, &owner, 402);
    bool opened = false;
    plat::dialog_script::Enable();
    plat::dialog_script::PushHandler([&](plat::Dialog&) { opened = true; });
    plat::synth::Press(&button, Button::Right, {5, 5});
    EXPECT_FALSE(opened);
    EXPECT_TRUE(owner.commands.empty());
    // Removes the handler that was never used so it cannot answer a dialog in a later test.
    plat::dialog_script::Clear();
}

TEST(FilterControl, WidthIsClampedForDrawingAndShiftFollowsTheDrag) {
    g_radiotype = kDspType;
    ControlOwner owner;
    owner.Open();
    CFilterControl pbt;
    pbt.Create({0, 0, 240, 60}, &owner, 167);
    // The text keeps the width that was set, while the drawing is limited to 9000 Hz on a model
    // with a table.
    pbt.SetWidth(12000);
    EXPECT_EQ(pbt.WidthText(), 12000);
    EXPECT_EQ(pbt.DrawnWidth(), 9000);
    EXPECT_TRUE(pbt.ShowsWidthText());
    plat::synth::Press(&pbt, Button::Left, {120, 30});
    plat::synth::Move(&pbt, {150, 30}, plat::MK_LBUTTON);
    plat::synth::Release(&pbt, Button::Left, {150, 30});
    plat::DeliverPosted();
    EXPECT_DOUBLE_EQ(pbt.GetShift(), 1500);  // 150 px x 50 Hz/px - 6000
    EXPECT_EQ(owner.CountMessages(WM_SCALE_DRAGGED), 1);
    // The second field of the recorded message is the control id passed to `Create`, so the owner
    // can tell which control was dragged.
    EXPECT_EQ(std::get<1>(owner.messages.back()), 167u);

    g_radiotype = kPlainType;
    pbt.SetWidth(2400);
    // On a model without a table, 2400 is drawn as 3600 and no width text is shown.
    EXPECT_EQ(pbt.DrawnWidth(), 3600);
    EXPECT_FALSE(pbt.ShowsWidthText());
}

TEST(FilterPanel, CarriesItsLargerPassbandPicture) {
    CFilterPanel panel;
    panel.Create("Filter", plat::WS_OVERLAPPEDWINDOW, {0, 0, 400, 140}, nullptr, 0);
    EXPECT_EQ(panel.Control().GetDlgCtrlID(), IDC_FILTER_PANEL_CONTROL);
    // The control sits inside the 400 px panel at 392 px wide.
    EXPECT_EQ(panel.Control().GetWindowRect().width(), 392);
}
