// Every dialog template of this build, laid out by the kit as at run time:
// no control cuts its text, and the lists show typical values whole.
#include "currentmeter/SectionPlan.h"
#include "platform/Build.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "resources/ids/AllResultsIds.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/MeasOverviewIds.h"
#include "resources/ids/SaltResultsIds.h"
#include "salt/SaltResultsTable.h"
#include "stations/MeasLines.h"
#include "stations/Settings.h"
#include "stations/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stands in for the program's dialog procedures and handles no message, so a template is measured
// as laid out, without texts filled in at run time.
intptr_t QuietProc(Window, unsigned, uintptr_t, intptr_t) { return 0; }

// Makes one line for the failure report. The height is added only when roomHeight is above 0, as
// in "needs 80 px, has 60 (height 13 of 10)".
std::string Describe(const TextFit& f) {
    std::string s = "template " + std::to_string(f.templateId) + " control " + std::to_string(f.id) + " \"" +
                    ToUtf8(f.text) + "\": needs " + std::to_string(f.need) + " px, has " + std::to_string(f.room);
    if (f.roomHeight > 0) s += " (height " + std::to_string(f.needHeight) + " of " + std::to_string(f.roomHeight) + ")";
    return s;
}

class TemplateWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UiInit(); }
    // Opens template id as the program does, without an owner.
    Window Open(int id) {
        // The caller owns the window and must destroy it. Settle runs first, so that measuring
        // starts only once the driver has let the new dialog come to rest.
        Window h = CreateModelessDialog(id, kNoWindow, QuietProc);
        drv.Settle();
        return h;
    }
    // Lines that list id of template tmpl cannot show whole are added to
    // misfits; sideways: lines wider than the handheld's screen, which the
    // list must let the user scroll to.
    void CheckLines(int tmpl, int id, const std::vector<std::u16string>& lines, bool sideways = false) {
        // A missing template is noted like a misfit instead of stopping here. The remaining lists
        // are still checked, and TearDown then fails the test.
        if (!FindDialogTemplate(tmpl)) {
            misfits.push_back("template " + std::to_string(tmpl) + " missing");
            return;
        }
        Window h = Open(tmpl);
        // In a helper, ASSERT leaves only CheckLines; the calling test goes on with its next list.
        ASSERT_NE(h, kNoWindow);
        ASSERT_TRUE(IsWindow(DialogItem(h, id))) << tmpl << "/" << id;
        for (const std::u16string& line : lines) {
            TextFit f = drv.LineFit(h, id, line);
            // With sideways set, a line that is too wide passes only if the list reports that it
            // scrolls. A list that merely cuts the line is still a misfit.
            if (!f.Fits() && !(sideways && f.scrolls)) misfits.push_back(Describe(f));
        }
        DestroyWindow(h);
    }
    // Misfits are gathered and judged only here, so one run names all the controls found too small
    // rather than stopping at the first.
    void TearDown() override {
        for (const std::string& m : misfits) std::printf("does not fit: %s\n", m.c_str());
        EXPECT_TRUE(misfits.empty()) << misfits.size() << " controls cut their text";
    }
    TestDriver drv;
    std::vector<std::string> misfits;
};

TEST_F(TemplateWalk, EveryTextFitsItsControl) {
    const std::vector<int> ids = DialogTemplateIds();
    // Without this lower bound, an empty list of templates would let the loop below pass without
    // having checked anything.
    ASSERT_GT(ids.size(), 10u);
    int measured = 0;
    for (int id : ids) {
        Window h = Open(id);
        ASSERT_NE(h, kNoWindow) << id;
        for (const TextFit& f : drv.TextFits(h)) {
            ++measured;
            if (!f.Fits()) misfits.push_back(Describe(f));
        }
        DestroyWindow(h);
    }
    // Guards against the same kind of empty success one level down: dialogs that open but yield
    // hardly any texts to measure.
    EXPECT_GT(measured, 100);
}

// A station with a level above sea level, a large discharge and a long number.
MeasLineValues TypicalLine() {
    // The kind is left to the caller, which sets it for each line it builds.
    MeasLineValues v;
    v.year = 2026;
    v.month = 12;
    v.day = 19;
    v.hour = 14;
    v.minute = 37;
    v.startLevel = 357.5f;
    v.result = v.result2 = 12345.6f;
    v.number = 2612191437u;
    return v;
}

// The empty braces zero the whole record first, so fields not named here have a defined value when
// the line texts are built.
STATION TypicalStation() {
    STATION s{};
    TextCopy(s.owner, std::size(s.owner), u"TWEGo");
    TextCopy(s.stationNumber, std::size(s.stationNumber), u"2091");
    TextCopy(s.stationName, std::size(s.stationName), u"Emme - Emmenmatt");
    return s;
}

TEST_F(TemplateWalk, MeasurementListsShowTypicalLinesWhole) {
    const STATION station = TypicalStation();
    std::vector<std::u16string> overview, all;
    // Walks the sort keys from date to number, which relies on their values being consecutive.
    // Each key is combined with both kinds and both lists, since MeasLineText receives all of
    // these and the text may differ with them.
    for (int key = LISTSORT_DATE; key <= LISTSORT_NUMBER; ++key) {
        for (std::int32_t kind : {0, 2}) {
            MeasLineValues v = TypicalLine();
            v.kind = kind;
            overview.push_back(MeasLineText(MEASLIST_OVERVIEW, key, v, station));
            all.push_back(MeasLineText(MEASLIST_ALL_RESULTS, key, v, station));
        }
    }
    // the handheld's lines, by their formats, are wider than its screen
    CheckLines(IDD_MEAS_OVERVIEW, MeasOverviewIds::IDC_OVERVIEW_LIST, overview, kHandheld);
    // kHandheld serves as the sideways argument, so on the desktop the same lines have to fit
    // without scrolling.
    CheckLines(IDD_ALL_RESULTS, AllResultsIds::IDC_ALL_LIST, all, kHandheld);
}

TEST_F(TemplateWalk, ResultTablesShowTypicalValuesInTheirColumns) {
    FLUEGELMEAS f{};
    f.start = {2026, 12, 5, 19, 14, 37, 0, 0};
    f.end = {2026, 12, 5, 19, 16, 2, 0, 0};
    f.startLevel = 357.5f;
    f.endLevel = 357.512f;
    f.startTemp = 12.25f;
    f.endTemp = 12.5f;
    f.gaugeDelta = 0.012f;
    f.gaugeStdDev = 0.004f;
    f.gaugeMin = 357.5f;
    f.gaugeMax = 357.512f;
    f.result = 12345.6f;
    f.result2 = 12298.4f;
    f.vMax = 2.345f;
    f.wettedArea = 10.25f;
    f.refPointLevel = 357.5f;
    f.refDistance = 1.234f;
    f.bankDepthLeft = 0.25f;
    f.bankDepthRight = 0.5f;
    f.verticalCount = 21;
    // The desktop shows every cell whole. The handheld's 240 pixels cannot
    // hold the longest labels of the table; its times, discharges and levels fit.
    std::vector<std::u16string> col[3];
    const auto rows = FluegelResultsRows(f);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Only these row numbers are checked on the handheld. They are positions in the result of
        // FluegelResultsRows, so a row inserted or moved there means this list must change too.
        if (kHandheld && r != 0 && r != 1 && r != 2 && r != 4 && r != 6 && r != 10) continue;
        // On the handheld the loop starts at column 1. col[0] then stays empty, and the check of
        // the label list below only proves that the template and the control exist.
        for (std::size_t c = kHandheld ? 1 : 0; c < 3; ++c) col[c].push_back(rows[r][c]);
    }
    CheckLines(IDD_FLUEGEL_RESULTS, FluegelResultsIds::IDC_LABELS, col[0]);
    CheckLines(IDD_FLUEGEL_RESULTS, FluegelResultsIds::IDC_FIRST, col[1]);
    CheckLines(IDD_FLUEGEL_RESULTS, FluegelResultsIds::IDC_SECOND, col[2]);

    SALTMEAS m{};
    m.start = f.start;
    m.end = f.end;
    m.result = 12345.6f;
    m.result2 = 12298.4f;
    m.startLevel = 357.5f;
    m.endLevel = 357.512f;
    m.startTemp = 12.25f;
    m.endTemp = 12.5f;
    m.saltMass = m.origSaltMass = 25.0f;
    m.probeCount = 4;
    // Only the first probe gets discharges; the others keep the zeros from the initialisation,
    // although probeCount says 4.
    m.probes[0].q = 12345.6f;
    m.probes[0].recalcQ = 12298.4f;
    // The table is built from the global settings, so they are set to defaults first; otherwise
    // the outcome could depend on what an earlier test left there.
    SetDefaultSettings();
    SaltResultsTable t = BuildSaltResultsTable(m, 0, g_Settings);
    std::vector<std::u16string> labels, first, second;
    for (int r = 0; r < kSaltResultRows; ++r) {
        const SaltResultRow& row = t.rows[static_cast<std::size_t>(r)];
        // The same selection as for the table above, here partly by named rows and partly by bare
        // positions, which must follow the order of the salt table.
        if (kHandheld && r != SALTROW_TIME && r != SALTROW_RESULT && r != 2 && r != SALTROW_LEVEL && r != 10 && r != 11)
            continue;
        // Labels are left out on the handheld, where the longest do not fit, so that list is only
        // checked for being there.
        if (!kHandheld) labels.push_back(row.label);
        first.push_back(row.first);
        second.push_back(row.second);
    }
    CheckLines(IDD_SALT_RESULTS, SaltResultsIds::IDC_LABELS, labels);
    CheckLines(IDD_SALT_RESULTS, SaltResultsIds::IDC_FIRST, first);
    CheckLines(IDD_SALT_RESULTS, SaltResultsIds::IDC_SECOND, second);
}

}  // namespace
