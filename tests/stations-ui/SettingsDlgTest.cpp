/*
 * Each test queues a script of user steps with the test driver, lets the settings dialog play it,
 * and then compares g_Settings and the driver's records with what is expected. Checks placed in Do
 * run while the dialog is open and can read its controls; checks after Run see what outlives it.
 * Many scripts end with Cancel, which separates what the dialog stores at once from what only OK
 * stores. g_Settings carries values from one run to the next within a test. Expectations that
 * differ between desktop and handheld builds are chosen by RIV_HANDHELD or kHandheld.
 */
#include "DialogFixture.h"

#include "link/LinkPort.h"
#include "resources/ids/DataOwnerIds.h"
#include "resources/ids/SaltTypeIds.h"
#include "resources/ids/SettingsIds.h"
#include "stations/Paths.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace SettingsIds;

namespace {

class SettingsDialog : public DialogTest {
protected:
    // Runs the settings dialog with the given steps and ends it with button.
    intptr_t Run(const std::function<void(DialogScript&)>& steps, int button = ID_OK) {
        // The script has to be complete before RunDialog starts, because the dialog runs modally
        // and plays it from there. The closing click goes in last, so every step of the caller
        // comes before it.
        DialogScript& s = Driver().OnDialog(IDD_SETTINGS);
        steps(s);
        s.Click(button);
        return RunDialog(IDD_SETTINGS, kNoWindow, SettingsDlgProc);
    }
};

TEST_F(SettingsDialog, OpensWithTheRecordShown) {
    // The field shows 100 divided by the record: 2.0 appears as 50.00. The typed values in the
    // next test go the other way.
    g_Settings.startStability = 2.0f;
    SlotCopy(g_Settings.portDisplay, u"com3");
    Run([&](DialogScript& s) {
        s.Do([&](Window d) {
            EXPECT_EQ(Driver().Lines(d, IDC_SET_PORT).size(), static_cast<std::size_t>(kHandheld ? 8 : 8));
            EXPECT_EQ(ItemText(d, IDC_SET_PORT), u"COM3:") << "prefix search ignoring case";
            EXPECT_EQ(ItemText(d, IDC_SET_DEVICE), u"VALT LX-7n");
            EXPECT_EQ(Driver().Lines(d, IDC_SET_SALT).size(), 10u);
            EXPECT_EQ(ItemText(d, IDC_SET_SALT), u"NaCl (VavOvi)@25\u00b0C");
            EXPECT_EQ(ItemText(d, IDC_SET_START_STAB), u"50.00");
            EXPECT_EQ(ItemText(d, IDC_SET_END_STAB), u"Auto");
            EXPECT_EQ(ItemText(d, IDC_SET_MIN_VALUE), u"20.0");
            EXPECT_EQ(ItemText(d, IDC_SET_START_COUNT), u"60");
            EXPECT_EQ(ItemText(d, IDC_SET_END_COUNT), u"40");
            EXPECT_EQ(ItemText(d, IDC_SET_LEAD_IN), u"10");
            EXPECT_EQ(Driver().Lines(d, IDC_SET_COLORS).front(), u"Leitf\u00e4higkeit 1");
            EXPECT_EQ(Driver().Selection(d, IDC_SET_COLORS), 0);
#if !RIV_HANDHELD
            EXPECT_EQ(ItemText(d, IDC_SET_TITLE), u"Salzverd\u00fcnnungsmessung");
            EXPECT_EQ(ItemText(d, IDC_SET_FRAME), u"2");
            EXPECT_TRUE(IsChecked(d, IDC_SET_DETAILS));
            EXPECT_EQ(ItemText(d, IDC_SET_FOLDER), u".\\RivData");
#else
            EXPECT_EQ(DialogItem(d, IDC_SET_TITLE), kNoWindow);
            EXPECT_EQ(DialogItem(d, IDC_SET_CHOOSE_FOLDER), kNoWindow);
#endif
        });
    }, ID_CANCEL);
}

TEST_F(SettingsDialog, OkStoresTheFieldsAsRead) {
    // One row is one field, the text typed into it, and a check on the record that is run after
    // the dialog has closed.
    struct Case {
        int id;
        const char16_t* typed;
        std::function<void()> check;
    };
    // Stabilities are stored as 100 divided by the entry: 50 gives 2.0 and 100 gives 1.0. For the
    // end stability "auto" gives 1.0, while "AuTo" is not taken as that word and ends at 10000
    // just like 0. Numbers are read up to the first character that does not fit: "12,5" gives 12,
    // " -7" gives -7 and "x" gives 0. The frame width keeps only the low byte, so 300 becomes 300
    // - 256 = 44.
    std::vector<Case> cases = {
        {IDC_SET_START_STAB, u"50", [] { EXPECT_FLOAT_EQ(g_Settings.startStability, 2.0f); }},
        {IDC_SET_START_STAB, u"100", [] { EXPECT_FLOAT_EQ(g_Settings.startStability, 1.0f); }},
        {IDC_SET_END_STAB, u"auto", [] { EXPECT_FLOAT_EQ(g_Settings.endStability, 1.0f); }},
        {IDC_SET_END_STAB, u"AuTo", [] { EXPECT_FLOAT_EQ(g_Settings.endStability, 10000.0f); }},
        {IDC_SET_END_STAB, u"0", [] { EXPECT_FLOAT_EQ(g_Settings.endStability, 10000.0f); }},
        {IDC_SET_MIN_VALUE, u"12,5", [] { EXPECT_FLOAT_EQ(g_Settings.minValue, 12.0f); }},
        {IDC_SET_START_COUNT, u" -7", [] { EXPECT_EQ(g_Settings.startCount, -7); }},
        {IDC_SET_RUN_OUT, u"x", [] { EXPECT_EQ(g_Settings.runOut, 0); }},
        {IDC_SET_REPLAY_DELAY, u"250", [] { EXPECT_EQ(g_Settings.replayDelay, 250); }},
#if !RIV_HANDHELD
        {IDC_SET_FRAME, u"300", [] { EXPECT_EQ(g_Settings.frameWidth, 44); }},
        {IDC_SET_CURVE, u"3", [] { EXPECT_EQ(g_Settings.curveWidth, 3); }},
        {IDC_SET_TITLE, u"Messung Aare", [] { EXPECT_EQ(SlotView(g_Settings.saltPrintTitle), u"Messung Aare"); }},
        {IDC_SET_FOLDER, u"", [] { EXPECT_EQ(SlotView(g_Settings.dataFolder), u""); }},
#endif
    };
    for (const Case& c : cases) {
        // Without this reset a row could pass on the value its predecessor left: "AuTo" and "0"
        // both expect 10000.
        SetDefaultSettings();
        // Only one field is typed into; OK reads the others back as they were shown. The result 1
        // is what the dialog returns for OK.
        EXPECT_EQ(Run([&](DialogScript& s) { s.Type(c.id, c.typed); }), 1) << c.id;
        c.check();
    }
}

TEST_F(SettingsDialog, StoredStabilitiesAreShownOnTheNextOpening) {
    // This run ends with OK, so both entries reach g_Settings, and the second run fills its fields
    // from there.
    Run([](DialogScript& s) { s.Type(IDC_SET_START_STAB, u"50").Type(IDC_SET_END_STAB, u"-5"); });
    Run([](DialogScript& s) {
        s.Do([](Window d) {
            EXPECT_EQ(ItemText(d, IDC_SET_START_STAB), u"50.00");
            // A negative entry does not come back as typed: 0.01 is 100 / 10000, the stored value
            // that an entry of 0 also leads to.
            EXPECT_EQ(ItemText(d, IDC_SET_END_STAB), u"0.01");
        });
    }, ID_CANCEL);
}

TEST_F(SettingsDialog, ChangingTheInstrumentSwitchesTheViewAndStoresWhatWasTyped) {
    Run([&](DialogScript& s) {
        // The typing has to come before the pick, because picking the instrument is the step that
        // stores these fields.
        s.Type(IDC_SET_START_COUNT, u"77")
#if !RIV_HANDHELD
            .Type(IDC_SET_TITLE, u"Salz Titel")
#endif
            .Pick(IDC_SET_DEVICE, DEV_VX5)
            .Do([&](Window d) {
                // These fields belong to conductivity measurements and disappear for a velocity
                // instrument, whereas the replay delay below serves both kinds and stays.
                for (int id : {IDC_SET_SALT, IDC_SET_START_STAB, IDC_SET_END_STAB, IDC_SET_START_COUNT,
                               IDC_SET_END_COUNT, IDC_SET_MIN_VALUE, IDC_SET_LEAD_IN, IDC_SET_RUN_OUT,
                               IDC_SET_PARAM})
                    EXPECT_FALSE(ItemVisible(d, id)) << id;
                EXPECT_TRUE(ItemVisible(d, IDC_SET_REPLAY_DELAY));
                // The colour list is refilled with the entries of the new kind. Its last line is a
                // single space, not an empty string.
                EXPECT_EQ(Driver().Lines(d, IDC_SET_COLORS).front(), u"Sohle");
                EXPECT_EQ(Driver().Lines(d, IDC_SET_COLORS).back(), u" ");
#if !RIV_HANDHELD
                EXPECT_FALSE(ItemVisible(d, IDC_SET_VX_CURRENT));
                // One title field serves both kinds. After the old text has been stored it is
                // loaded with the title of the new kind.
                EXPECT_EQ(ItemText(d, IDC_SET_TITLE), u"Fl\u00fcgelmessung");
#endif
            });
    }, ID_CANCEL);
    EXPECT_EQ(g_Settings.deviceType, DEV_VX5) << "kept although cancelled";
    // The dialog was cancelled, so 77 can only have been stored by the change of instrument.
    EXPECT_EQ(g_Settings.startCount, 77);
#if !RIV_HANDHELD
    EXPECT_EQ(SlotView(g_Settings.saltPrintTitle), u"Salz Titel") << "the title of the kind before the change";
    // The two kinds have separate title slots; the text typed for salt must not spill into this
    // one.
    EXPECT_EQ(SlotView(g_Settings.fluegelPrintTitle), u"Fl\u00fcgelmessung");
#endif
}

// The labels and units of the hidden fields go with them, and the swatches
// are painted again in the colours of the kind now in force.
TEST_F(SettingsDialog, ChangingTheInstrumentTakesTheLabelsAlongAndRepaintsTheSwatches) {
    // The area of the colour swatches in the dialog's client coordinates, which differs with the
    // layout of the build.
    const Rect swatches = kHandheld ? Rect{30, 169, 80, 214} : Rect{33, 225, 77, 270};
    // Walks the whole range of label ids and checks that those present are all shown or all
    // hidden. Ids without a control in this build's template are skipped.
    auto labels = [](Window d, bool shown) {
        int seen = 0;
        for (int id = IDC_SET_SALT_LABEL_FIRST; id <= IDC_SET_SALT_LABEL_LAST; ++id) {
            if (DialogItem(d, id) == kNoWindow) continue;
            ++seen;
            EXPECT_EQ(ItemVisible(d, id), shown) << id;
        }
        // The count keeps the loop honest: if no label were found, the visibility checks above
        // would pass without having looked at anything.
        EXPECT_EQ(seen, kHandheld ? 11 : 13);
    };
    Run([&](DialogScript& s) {
        s.Do([&](Window d) {
             labels(d, true);
             // Discards what the opening itself invalidated, so that the next call reports only
             // the area asked for by the change of instrument.
             Driver().TakeInvalidatedArea(d);
         })
            .Pick(IDC_SET_DEVICE, DEV_VX5)
            .Do([&](Window d) {
                labels(d, false);
                const Rect asked = Driver().TakeInvalidatedArea(d);
                // The four comparisons ask only that the swatches lie inside the invalidated area;
                // a larger area, even the whole window, is fine.
                EXPECT_LE(asked.left, swatches.left);
                EXPECT_LE(asked.top, swatches.top);
                EXPECT_GE(asked.right, swatches.right);
                EXPECT_GE(asked.bottom, swatches.bottom);
                // Asking for a repaint is not enough, so the dialog is painted here and the fills
                // are compared in drawing order with the velocity colours.
                RecordingContext rc = Driver().PaintNow(d);
                std::vector<COLORREF> fills;
                for (const DrawOp& op : rc.ops())
                    if (op.kind == DrawOp::FILL) fills.push_back(op.brush.color);
                // The comparison below reads four elements, so a shorter list has to stop the step
                // here.
                ASSERT_GE(fills.size(), 4u);
                EXPECT_TRUE(std::equal(fills.begin(), fills.begin() + 4, g_Settings.fluegelColors));
            })
            .Pick(IDC_SET_DEVICE, DEV_LX7N)
            .Do([&](Window d) { labels(d, true); });
    }, ID_CANCEL);
}

// A combo box without a selection (text typed that matches no line) keeps
// the stored value instead of storing -1 or a port outside the table.
TEST_F(SettingsDialog, ComboWithoutSelectionKeepsThePreviousValue) {
    // A port is held in two slots, the name shown and the device to open. Both are set, since a
    // failed lookup must leave both alone.
    SlotCopy(g_Settings.portDisplay, u"COM2:");
    SlotCopy(g_Settings.portDevice, u"COM2:");
    // The default instrument is the LX-7n, so a different one shows that the value was kept and
    // not reset.
    g_Settings.deviceType = DEV_RX5;
    g_Settings.saltIndex = 4;
    Run([](DialogScript& s) {
        // None of the three texts matches a line of its list, and OK is pressed, so the dialog
        // does try to store them.
        s.Type(IDC_SET_PORT, u"/dev/ttyUSB0").Type(IDC_SET_DEVICE, u"Unbekannt").Type(IDC_SET_SALT, u"Zucker");
    });
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM2:");
    EXPECT_EQ(SlotView(g_Settings.portDisplay), u"COM2:");
    EXPECT_EQ(g_Settings.deviceType, DEV_RX5);
    EXPECT_EQ(g_Settings.saltIndex, 4);
}

TEST_F(SettingsDialog, PortChosenFromTheListIsStored) {
    Run([](DialogScript& s) { s.Pick(IDC_SET_PORT, 4); });
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM5:");
    EXPECT_EQ(SlotView(g_Settings.portDisplay), u"COM5:");
}

TEST_F(SettingsDialog, PickingASaltEditsItAndRefillsTheList) {
    // Picking a salt opens a second dialog from inside the first. Its script must therefore be
    // queued before the settings dialog runs.
    Driver().OnDialog(IDD_SALT_TYPE).Type(SaltTypeIds::IDC_SALT_NAME, u"Kochsalz").Click(ID_OK);
    Run([&](DialogScript& s) {
        s.Pick(IDC_SET_SALT, 2).Do([&](Window d) {
            // The list is read after the inner dialog has closed. It has to show the new name at
            // the same position, with the same number of lines and the selection still on it.
            std::vector<std::u16string> lines = Driver().Lines(d, IDC_SET_SALT);
            ASSERT_EQ(lines.size(), 10u);
            EXPECT_EQ(lines[2], u"Kochsalz");
            EXPECT_EQ(Driver().Selection(d, IDC_SET_SALT), 2);
        });
    }, ID_CANCEL);
    // The settings dialog was cancelled, yet both the chosen index and the edited salt remain, as
    // the pick stores them immediately.
    EXPECT_EQ(g_Settings.saltIndex, 2);
    EXPECT_EQ(SlotView(g_Settings.salts[2].name), u"Kochsalz");
}

TEST_F(SettingsDialog, StandartResetsAtOnceAndCancelKeepsIt) {
    // Three values are moved away from their defaults, so each check at the end proves a real
    // reset.
    g_Settings.salts[0].factor = 9.0f;
    g_Settings.saltColors[0] = RGB(1, 2, 3);
    g_Settings.startCount = 5;
    // On the desktop the reset also opens the data owner dialog, which needs a script of its own.
    // The handheld build opens no such dialog.
    if (!kHandheld) Driver().OnDialog(IDD_DATA_OWNER).Click(ID_OK);
    Run([](DialogScript& s) {
        // The typed 99 must vanish too: the reset refills the fields from the record, otherwise
        // the old text would stay on screen.
        s.Type(IDC_SET_START_COUNT, u"99").Click(IDC_SET_DEFAULTS).Do([](Window d) {
            EXPECT_EQ(ItemText(d, IDC_SET_START_COUNT), u"60");
        });
    }, ID_CANCEL);
    EXPECT_FLOAT_EQ(g_Settings.salts[0].factor, 2.023f);
    EXPECT_EQ(g_Settings.saltColors[0], RGB(0, 255, 0));
    EXPECT_EQ(g_Settings.startCount, 60);
    // The order shows that the owner dialog was opened from within the settings dialog and that
    // nothing else was opened.
    const std::vector<int> opened = kHandheld ? std::vector<int>{IDD_SETTINGS} : std::vector<int>{IDD_SETTINGS, IDD_DATA_OWNER};
    EXPECT_EQ(Driver().DialogOrder(), opened);
}

TEST_F(SettingsDialog, ColourChooserChangesTheEntryOnlyWhenConfirmed) {
    // Answers are used up in the order queued: the refusal goes to the pick of entry 2, the colour
    // to the pick of entry 3.
    Driver().AnswerColour(std::nullopt);
    Driver().AnswerColour(RGB(10, 20, 30));
    Run([](DialogScript& s) { s.Pick(IDC_SET_COLORS, 2).Pick(IDC_SET_COLORS, 3); }, ID_CANCEL);
    EXPECT_EQ(Driver().ColourRequests(), 2);
    // This is still the default, the same colour the swatch test expects as its third fill.
    EXPECT_EQ(g_Settings.saltColors[2], RGB(128, 255, 128)) << "chooser cancelled";
    EXPECT_EQ(g_Settings.saltColors[3], RGB(10, 20, 30)) << "kept although the dialog was cancelled";
}

TEST_F(SettingsDialog, SwatchesShowTheColoursFromTheFirstVisibleEntry) {
    Run([&](DialogScript& s) {
        s.Do([&](Window d) {
            RecordingContext rc = Driver().PaintNow(d);
            std::vector<COLORREF> fills;
            for (const DrawOp& op : rc.ops())
                if (op.kind == DrawOp::FILL) fills.push_back(op.brush.color);
            ASSERT_GE(fills.size(), 4u);
            // Anything filled after the swatches is cut off, so that only the first four colours
            // are compared.
            fills.resize(4);
            EXPECT_EQ(fills, (std::vector<COLORREF>{RGB(0, 255, 0), RGB(0, 128, 128), RGB(128, 255, 128), RGB(0, 64, 0)}));
        });
        // One line down has to move both the scroll bar and the top line of the colour list,
        // because the swatches start at the first visible entry.
        s.Scroll(IDC_SET_COLOR_SCROLL, SCROLL_LINEDOWN).Do([&](Window d) {
            EXPECT_EQ(ScrollPos(d, IDC_SET_COLOR_SCROLL), 1);
            EXPECT_EQ(ListTop(d, IDC_SET_COLORS), 1);
        });
        // The position 5 that comes with the tracking message is ignored; the bar stays at 1 from
        // the step before.
        s.Scroll(IDC_SET_COLOR_SCROLL, SCROLL_THUMBTRACK, 5).Do([&](Window d) {
            EXPECT_EQ(ScrollPos(d, IDC_SET_COLOR_SCROLL), 1) << "tracking changes nothing";
        });
    }, ID_CANCEL);
}

#if !RIV_HANDHELD
TEST_F(SettingsDialog, DataFolderChosenBecomesTheRootAtOnce) {
    // The chooser returns a file, but only its folder counts: everything up to and including the
    // last backslash, here D:\Hydro\.
    Driver().AnswerFile(u"D:\\Hydro\\file.rdt");
    Run([](DialogScript& s) {
        // The folder typed first is replaced by the chosen one, which shows that the field does
        // not keep the older text.
        s.Type(IDC_SET_FOLDER, u"D:\\Alt\\").Click(IDC_SET_CHOOSE_FOLDER).Do([](Window d) {
            EXPECT_EQ(ItemText(d, IDC_SET_FOLDER), u"D:\\Hydro\\");
        });
    }, ID_CANCEL);
    ASSERT_EQ(Driver().FileRequests().size(), 1u);
    EXPECT_EQ(Driver().FileRequests()[0].title, u"Struktur-Ordner");
    EXPECT_TRUE(Driver().FileRequests()[0].pathMustExist);
    EXPECT_EQ(SlotView(g_DataRoot), u"D:\\Hydro\\");
    // The root keeps its closing backslash and the rest is appended with another, which gives the
    // doubled one. The list path is formed anew as soon as the root changes.
    EXPECT_EQ(SlotView(g_StationListPath), u"D:\\Hydro\\\\Settings\\RivDataL.DIR");
    EXPECT_EQ(SlotView(g_Settings.dataFolder), u"D:\\Hydro\\");
}

TEST_F(SettingsDialog, DataFolderTooLongForTheRootIsRefusedWithAMessage) {
    // The folder part has 3 + 300 + 1 = 304 characters, more than the root can hold.
    Driver().AnswerFile(u"D:\\" + std::u16string(300, u'x') + u"\\file.rdt");
    Driver().AnswerBox(u"zu lang", ID_OK);
    Run([](DialogScript& s) { s.Click(IDC_SET_CHOOSE_FOLDER); }, ID_CANCEL);
    ASSERT_EQ(Driver().Boxes().size(), 1u);
    EXPECT_EQ(Driver().Boxes()[0].icon(), BOX_ICON_ERROR);
    // The refusal must leave the old root whole, not a shortened copy of the new one.
    EXPECT_EQ(SlotView(g_DataRoot), u".\\RivData");
}

TEST_F(SettingsDialog, DataFolderProposalAndCancel) {
    struct Case {
        const char16_t* field;
        // The start of the file name offered to the chooser: the field "NULL" gives a plain name,
        // while a folder is put in front of file.rdt.
        const char16_t* proposed;
    } cases[] = {{u"NULL", u"Datenfile.rdt"}, {u"D:\\Hydro\\", u"D:\\Hydro\\file.rdt"}};
    for (const Case& c : cases) {
        // A driver for each case, so that the count of file requests below starts from zero.
        TestDriver drv;
        // No value means that the chooser was cancelled. The dialog then empties the folder field,
        // as the step after the click checks.
        drv.AnswerFile(std::nullopt);
        drv.OnDialog(IDD_SETTINGS)
            .Type(IDC_SET_FOLDER, c.field)
            .Click(IDC_SET_CHOOSE_FOLDER)
            .Do([](Window d) { EXPECT_EQ(ItemText(d, IDC_SET_FOLDER), u""); })
            .Click(ID_OK);
        RunDialog(IDD_SETTINGS, kNoWindow, SettingsDlgProc);
        ASSERT_EQ(drv.FileRequests().size(), 1u);
        // Only the leading part is compared; a name shorter than the proposal still fails, since
        // substr then returns less.
        EXPECT_EQ(drv.FileRequests()[0].fileName.substr(0, std::u16string_view(c.proposed).size()), c.proposed);
        // The emptied field goes into the settings through OK, but the root in use changes only
        // when a folder is really chosen.
        EXPECT_EQ(SlotView(g_DataRoot), u".\\RivData");
        EXPECT_EQ(SlotView(g_Settings.dataFolder), u"") << "OK stores the emptied field";
    }
}
#endif

#if RIV_HANDHELD
// The configured modems come first in the port list, and only their ports
// (besides COM1: to COM8:) can be opened.
TEST_F(SettingsDialog, HandheldOffersTheConfiguredModemsAndOpensOnlyTheirPorts) {
    // Two entries differ in DeviceType, and only the one of type 1 counts as a modem. The file
    // must exist before the dialog opens, as the port list is filled then.
    WriteBytes(dir_ / "ExtModems",
              "[Gsm]\nDeviceType=1\nFriendlyName=GSM Modem\nPort=BTC1:\n"
              "[Other]\nDeviceType=2\nFriendlyName=Fax\nPort=FAX1:\n");
    setenv("RIVOMO_EXTMODEMS", (dir_ / "ExtModems").c_str(), 1);
    setenv("RIVORA_BTC1", "/dev/rfcomm0", 1);
    setenv("RIVORA_FAX1", "/dev/fax", 1);
    Run([&](DialogScript& s) {
        s.Do([&](Window d) {
             std::vector<std::u16string> lines = Driver().Lines(d, IDC_SET_PORT);
             // One modem plus COM1: to COM8: makes nine lines; the fax entry adds none.
             ASSERT_EQ(lines.size(), 9u);
             EXPECT_EQ(lines[0], u"GSM Modem");
             EXPECT_EQ(lines[1], u"COM1:");
         })
            .Pick(IDC_SET_PORT, 0);
    });
    // The two slots differ for a modem: the friendly name is shown, while the port name is what
    // gets opened.
    EXPECT_EQ(SlotView(g_Settings.portDisplay), u"GSM Modem");
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"BTC1:");
    // The host device comes from the variable named after the port: BTC1: leads to RIVORA_BTC1.
    EXPECT_EQ(SerialHostDevice(u"BTC1:"), "/dev/rfcomm0");
    EXPECT_EQ(SerialHostDevice(u"FAX1:"), "") << "not a modem of device type 1";
    // A host path is not a port name and is refused, even though it is the very device that BTC1:
    // leads to.
    EXPECT_EQ(SerialHostDevice(u"/dev/rfcomm0"), "");
    unsetenv("RIVORA_BTC1");
    EXPECT_EQ(SerialHostDevice(u"BTC1:"), "") << "no host device configured";
    unsetenv("RIVORA_FAX1");
    unsetenv("RIVOMO_EXTMODEMS");
    // The modem ports, like the environment variables, belong to the whole process and would
    // otherwise show up in later tests.
    SetModemPorts({});
}
#endif

TEST_F(SettingsDialog, OpeningClosesThePortAndSetzenOpensTheParametrisation) {
    // A pseudo-terminal stands in for the instrument's port.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // The slave side of the terminal becomes the host device of COM1:, so OpenPort finds something
    // it can really open.
    setenv("RIVORA_COM1", ptsname(master), 1);
    SetLinkHost(nullptr);
    ASSERT_EQ(OpenPort(u"COM1:", DEV_RX5), 1);
    // The port must be open at this point, or the check for -1 inside the dialog would prove
    // nothing.
    ASSERT_NE(g_hComm.load(), -1);

    // A lambda without captures can reach this variable because it is static. The assignment below
    // resets it, since the initialiser runs only once even if the test is repeated.
    static Window paramOwner = kNoWindow;
    paramOwner = kNoWindow;
    g_Wiring.deviceParamDialog = [](Window owner) { paramOwner = owner; };
    Window dialog = kNoWindow;
    Run([&](DialogScript& s) {
        s.Do([&](Window d) {
             dialog = d;
             EXPECT_EQ(g_hComm.load(), -1) << "closed when the dialog opened";
         })
            .Pick(IDC_SET_PORT, 6)
            .Click(IDC_SET_PARAM);
    }, ID_CANCEL);
    // The parametrisation has to be owned by the settings dialog, whose handle was noted in the
    // first step.
    EXPECT_EQ(paramOwner, dialog);
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM7:") << "the port is taken before the parametrisation";
    // The reader is given time to end before the master side is closed and the terminal disappears
    // beneath it.
    WaitForReaderEnd(5000);
    unsetenv("RIVORA_COM1");
    close(master);
}

}  // namespace
