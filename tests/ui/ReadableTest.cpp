// What makes the kit's dialogs readable: the dialog font and its base
// units, Qt's German texts, fields that show their start, lists that scroll
// sideways, popups without title bar.
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::Contains;

namespace {

constexpr int kReadDlg = 9101, kPopupDlg = 9102;
constexpr int kIdEdit = 100, kIdCombo = 101, kIdWide = 102, kIdNarrow = 103;

const DialogTemplate kReadDialog = {
    kReadDlg, u"Lesbar", {0, 0, 200, 120}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, kIdEdit, u"", {5, 5, 60, 12}, CTL_READONLY},
        {CTL_COMBO, kIdCombo, u"", {70, 5, 60, 60}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_LISTBOX, kIdWide, u"", {5, 25, 90, 60}, CTL_TABSTOPS | CTL_VSCROLL | CTL_HSCROLL | CTL_BORDER},
        {CTL_LISTBOX, kIdNarrow, u"", {100, 25, 90, 60}, CTL_TABSTOPS | CTL_VSCROLL | CTL_BORDER},
        {CTL_DEFBUTTON, ID_OK, u"OK", {75, 100, 50, 14}, CTL_TABSTOP},
    }};
RIV_DIALOG(kReadDialog);

const DialogTemplate kPopupDialog = {
    kPopupDlg, u"", {0, 0, 100, 80}, DLG_PIXELS | DLG_CENTER | DLG_NOCAPTION,
    {{CTL_BUTTON, ID_CANCEL, u"Beenden", {10, 40, 80, 24}, CTL_TABSTOP}}};
RIV_DIALOG(kPopupDialog);

intptr_t QuietProc(Window, unsigned, uintptr_t, intptr_t) { return 0; }

class Readable : public ::testing::Test {
protected:
    Window Open(int id) {
        Window h = CreateModelessDialog(id, kNoWindow, QuietProc);
        EXPECT_NE(h, kNoWindow);
        drv.Settle();
        return h;
    }
    TestDriver drv;
};

// The templates and the pixel positions the programs paint at were made for
// base units of 6 x 13; the kit's dialog font gives exactly those.
TEST_F(Readable, DialogFontGivesTheBaseUnitsOfTheTemplates) {
    EXPECT_EQ(DialogBaseUnits().cx, 6);
    EXPECT_EQ(DialogBaseUnits().cy, 13);
    Window h = Open(kReadDlg);
    EXPECT_EQ(ClientRect(h).Width(), 300);
    EXPECT_EQ(ClientRect(h).Height(), 195);
    Rect r{5, 25, 95, 85};
    MapDialogRect(h, r);
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.bottom, 138);
}

TEST_F(Readable, QtsOwnDialogsSpeakGerman) {
    EXPECT_TRUE(drv.QtTextsGerman());
    EXPECT_THAT(drv.FileDialogButtons(false), Contains(std::u16string(u"Abbrechen")));
    EXPECT_THAT(drv.FileDialogButtons(true), Contains(std::u16string(u"Abbrechen")));
}

// Qt's page set-up dialog draws its paper preview with a quarter of the
// point size it inherits; a font given in pixels only has none.
TEST_F(Readable, PageSetUpPaintsWithAFontOfPositiveSize) {
    drv.PaintPageSetupDialog();
    for (const std::u16string& w : drv.QtWarnings()) EXPECT_EQ(w.find(u"Point size"), std::u16string::npos) << ToUtf8(w);
}

TEST_F(Readable, TextSetByTheProgramShowsFromItsStart) {
    Window h = Open(kReadDlg);
    const std::u16string longText = u"2026.12.19 14:37\t357.500m\t12345.6l/s\t( Nr: 2612191437)";
    SetItemText(h, kIdEdit, longText);
    SetItemText(h, kIdCombo, longText);
    drv.Settle();
    EXPECT_EQ(drv.FirstShownChar(h, kIdEdit), 0);
    EXPECT_EQ(drv.FirstShownChar(h, kIdCombo), 0);
    EXPECT_EQ(ItemText(h, kIdEdit), longText);
}

TEST_F(Readable, ListWithSidewaysScrollingReachesTheEndOfALongLine) {
    Window h = Open(kReadDlg);
    const std::u16string line = u"2026.12.19 14:37\t357.500m\t12345.6l/s\tTWEGo 2091\tEmme - Emmenmatt\t(Nr: 2612191437)";
    for (int id : {kIdWide, kIdNarrow}) {
        ListAdd(h, id, u"kurz");
        ListAdd(h, id, line);
    }
    drv.Settle();
    const TextFit fit = drv.LineFit(h, kIdWide, line);
    ASSERT_GT(fit.need, fit.room);
    EXPECT_TRUE(fit.scrolls);
    EXPECT_GE(drv.ListReach(h, kIdWide), fit.need);
    EXPECT_LT(drv.ListReach(h, kIdNarrow), fit.need);
    EXPECT_FALSE(drv.LineFit(h, kIdNarrow, line).scrolls);
    // without the long line the bar goes again
    ListDelete(h, kIdWide, 1);
    drv.Settle();
    EXPECT_LT(drv.ListReach(h, kIdWide), fit.need);
}

TEST_F(Readable, PopupWithoutCaptionHasNoTitleBar) {
    Window popup = Open(kPopupDlg);
    Window framed = Open(kReadDlg);
    EXPECT_FALSE(drv.HasTitleBar(popup));
    EXPECT_TRUE(drv.HasTitleBar(framed));
    EXPECT_EQ(ClientRect(popup).Width(), 100);
}

}  // namespace
