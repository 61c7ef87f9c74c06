// The current-meter report: summary page and one page per vertical.
#include "PrintFixture.h"

#include "currentmeter/FluegelPrint.h"
#include "platform/Text.h"
#include "salt/SaltPrint.h"

#include <cstdlib>
#include <set>

namespace {

// The report drawn on a recording printer as the frame starts it.
std::shared_ptr<RecordingContext> Print(TestDriver& drv, const FLUEGEL_PRINT_DATA& p, PAGE_RECT* pageOut = nullptr) {
    const PAGE_RECT page = RecorderPage(p.printDetails == 1);
    std::unique_ptr<PrinterContext> dc = OpenPrinter(PageSetup{});
    dc->SetMapping(MAP_HUNDREDTH_MM);
    dc->StartPage();
    // The scales are a separate step before drawing and must be prepared from the same data and
    // page rectangle that PrintFluegelResults gets next.
    PrepareFluegelPrintScales(p, page);
    PrintFluegelResults(*dc, page, p);
    dc->EndPage();
    if (pageOut) *pageOut = page;
    // The driver lists printouts in the order they were opened, so the last one belongs to dc. The
    // recording is shared and can still be read after dc is gone.
    return drv.Printouts().back();
}

// The pointers lead into rec's own list, so they are valid just as long as rec lives and records
// nothing more.
std::vector<const DrawOp*> OnPage(const RecordingContext& rec, int page, DrawOp::Kind kind) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : rec.ops())
        if (op.page == page && op.kind == kind) out.push_back(&op);
    return out;
}

// Compares the whole text of an operation, so a label that is merely part of a longer text does
// not count.
bool TextOnPage(const RecordingContext& rec, int page, std::u16string_view text) {
    for (const DrawOp* op : OnPage(rec, page, DrawOp::TEXT))
        if (op->text == text) return true;
    return false;
}

}  // namespace

TEST(FluegelReport, SummaryPageThenOnePagePerVerticalWithMoreThanOnePoint) {
    TestDriver drv;
    const FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
    const auto rec = Print(drv, p);
    std::set<int> pages;
    for (const DrawOp& op : rec->ops()) pages.insert(op.page);
    // Four verticals give three pages after the summary, because the bank vertical has a single
    // point. The others keep their place in the full count, so page 2 shows vertical 2 of 4.
    EXPECT_EQ(pages, (std::set<int>{1, 2, 3, 4}));

    // Summary: bed, f-value and water curves, the crosses of measured points
    // (1 + 4 + 3 + 2), the positions, the axes and the result block.
    EXPECT_EQ(OnPage(*rec, 1, DrawOp::POLYLINE).size(), 3u);
    int crossLines = 0;
    for (const DrawOp* op : OnPage(*rec, 1, DrawOp::LINE))
        if (op->pen.color == p.colors[3]) ++crossLines;
    // Ten points at two strokes each give 20 lines. The axis adds 4 because it is drawn in the
    // same colour, so the total is 24.
    EXPECT_EQ(crossLines, 2 * 10 + 4);  // and the bed axis with its three ticks
    for (const char16_t* t :
         {u"0.50", u"3.50", u"500.00", u"499.50", u"499.000", u"[m\u00FCM]", u"f-Wert", u"[m2/s]", u"0.300", u"0.150", u"Aare, TWEGo - 2001",
          u"500.000 m\u00FCM", u"850.0 l/s", u"3.6.2024", u"09:05  bis 10:40", u"2.000 m2", u"0.425 m/s",
          u"Br\u00FCcke", u"Ott, T1, T2", u"F1", u"F2", u"TWEGo-2001-2406030905.dmo"})
        EXPECT_TRUE(TextOnPage(*rec, 1, t)) << ToUtf8(t);
    // One line per meter used: the bank vertical's meter is not listed, F1 once.
    int meterLines = 0;
    for (const DrawOp* op : OnPage(*rec, 1, DrawOp::TEXT)) meterLines += op->text == u"Ott, T1, T2";
    // All verticals share the same meter texts, so counting this one text counts the meters
    // listed: F1, F1 and F2 make two lines.
    EXPECT_EQ(meterLines, 2);
    EXPECT_FALSE(TextOnPage(*rec, 1, u"F0"));

    // The vertical of 5 points: profile of 7 points, no text for 0 m/s.
    EXPECT_TRUE(TextOnPage(*rec, 2, u"500.000 m\u00FCM, Vertikale 2 von 4"));
    ASSERT_EQ(OnPage(*rec, 2, DrawOp::POLYLINE).size(), 1u);
    // Five measured points plus the values at the surface and at the bed.
    EXPECT_EQ(OnPage(*rec, 2, DrawOp::POLYLINE)[0]->points.size(), 7u);
    // The first point: depth 0.2 * 1 - 0.1 = 0.1 and velocity 0.6.
    EXPECT_TRUE(TextOnPage(*rec, 2, u"0.600[m/s] @ 0.100[m]"));
    // The third point lies at 0.5 m and has velocity 0. The search is for a part of the text, so
    // it finds a label at that depth whatever its velocity.
    for (const DrawOp* op : OnPage(*rec, 2, DrawOp::TEXT)) EXPECT_EQ(op->text.find(u"@ 0.500[m]"), std::u16string::npos);
    // The bed velocity, printed without a depth.
    EXPECT_TRUE(TextOnPage(*rec, 2, u"0.100[m/s]"));
    EXPECT_TRUE(TextOnPage(*rec, 2, u"ISO 5-Punkte / 5 Pkt."));
    // The first number is the mean gauge level: a sum of 1000.2 over 2 readings gives 500.1.
    EXPECT_TRUE(TextOnPage(*rec, 2, u"500.100 / 0.000 / 0.000 [m]"));
    EXPECT_TRUE(TextOnPage(*rec, 2, u"Messresultate Einzelwerte \u00FCber 20 Impulse:"));
    // This vertical has a gauge count of 0, so a note takes the place of the levels.
    EXPECT_TRUE(TextOnPage(*rec, 3, u"keine autom. Aufzeichnung"));
    EXPECT_TRUE(TextOnPage(*rec, 4, u"ISO 2-Punkte / 2 Pkt."));
    EXPECT_TRUE(TextOnPage(*rec, 4, u"500.000 m\u00FCM, Vertikale 4 von 4"));
}

TEST(FluegelReport, EmptyGraphPrintsTheResultBlockOnly) {
    TestDriver drv;
    FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
    p.entries.clear();
    // The bank vertical that is left has one point and gets no page, so everything must land on
    // page 1.
    p.verticals.resize(1);
    const auto rec = Print(drv, p);
    EXPECT_EQ(rec->Count(DrawOp::POLYLINE), 0u);
    EXPECT_EQ(rec->Count(DrawOp::LINE), 0u);
    EXPECT_TRUE(rec->Texts(u"f-Wert").empty());
    EXPECT_FALSE(rec->Texts(u"Abflussmenge Q:").empty());
    for (const DrawOp& op : rec->ops()) EXPECT_EQ(op.page, 1);
}

TEST(FluegelReport, DischargeTextsAndMethodNames) {
    struct Case {
        float q;
        const char16_t* text;
    };
    // The result is held in l/s, and the unit follows the unrounded value: 9999.6 is rounded to
    // 10000 but stays in l/s, while 15000 is divided by 1000 and shown as 15.00 m3/s.
    for (const Case& c : {Case{850.0f, u"850.0 l/s"}, Case{9999.6f, u"10000 l/s"}, Case{15000.0f, u"15.00 m3/s"}}) {
        TestDriver drv;
        FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
        p.meas.result = c.q;
        const auto rec = Print(drv, p);
        EXPECT_TRUE(TextOnPage(*rec, 1, c.text)) << ToUtf8(c.text);
        EXPECT_TRUE(TextOnPage(*rec, 2, c.text)) << ToUtf8(c.text);
    }
    TestDriver drv;
    FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
    // Method 7 has no name and prints as undefined. Method 0 is a valid one, and its name takes in
    // the point count, here 3.
    p.verticals[1].method = 7;
    p.verticals[2].method = 0;
    const auto rec = Print(drv, p);
    EXPECT_TRUE(TextOnPage(*rec, 2, u"Undefiniert"));
    EXPECT_TRUE(TextOnPage(*rec, 3, u"LHG 3-Punkte / 3 Pkt."));
}

TEST(FluegelReport, TenPointTableAndAVerticalWithoutVelocity) {
    TestDriver drv;
    FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
    VERTICAL& v = p.verticals[1];
    v.pointCount = 10;
    for (int k = 0; k < 10; ++k) {
        // Depths run from 0.05 to 0.50 and measuring times from 0 to 9, so "0.500" and "9"
        // identify the tenth column.
        v.depth[k] = 0.05f * static_cast<float>(k + 1);
        v.v[k] = 0;
        v.status[k] = static_cast<std::uint32_t>(k);
    }
    v.vSurface = v.vBed = 0;
    p.verticals.resize(2);
    PAGE_RECT page{};
    const auto rec = Print(drv, p, &page);
    const int L = page.left, W = page.width;
    const int x1 = L + W / 250;
    // The start of the tenth column, worked out in whole numbers. The column width is cut before
    // it is multiplied: with W + L = 100 it is 7 and nine columns make 63, whereas 900 / 14 would
    // give 64. Regrouping the terms would break the exact comparison below.
    const int last = x1 + (W + L) / 10 + 9 * ((W + L) / 14);
    int tiefe = 0;
    for (const DrawOp* op : OnPage(*rec, 2, DrawOp::TEXT)) {
        if (op->text == u"0.500" && op->points[0].x == last) ++tiefe;
        if (op->text == u"9" && op->points[0].x == last) ++tiefe;
    }
    EXPECT_EQ(tiefe, 2);  // depth and measuring time of the tenth point
    // No positive velocity: the profile lies on the zero axis.
    const auto line = OnPage(*rec, 2, DrawOp::POLYLINE);
    ASSERT_EQ(line.size(), 1u);
    // Ten points plus surface and bed.
    EXPECT_EQ(line[0]->points.size(), 12u);
    for (const Point& pt : line[0]->points) EXPECT_EQ(pt.x, line[0]->points[0].x);
}

TEST(FluegelReport, WithoutLeftMarginTheLastVerticalStaysInTheTextFrame) {
    TestDriver drv;
    const FLUEGEL_PRINT_DATA p = SmallFluegelMeasurement();
    // A4 without margins: the mapping puts the last vertical near 1.009 W.
    const PAGE_RECT page = MakePageRect(209, 297, 0, 0, 0, 0, true);
    std::unique_ptr<PrinterContext> dc = OpenPrinter(PageSetup{});
    dc->SetMapping(MAP_HUNDREDTH_MM);
    dc->StartPage();
    // The steps of Print() are repeated here because that helper takes its page from RecorderPage,
    // which has 10 mm margins.
    PrepareFluegelPrintScales(p, page);
    PrintFluegelResults(*dc, page, p);
    const RecordingContext& rec = *drv.Printouts().back();
    const int right = page.left + page.width;
    int crossLines = 0;
    for (const DrawOp* op : OnPage(rec, 1, DrawOp::LINE)) {
        if (op->pen.color != p.colors[3]) continue;
        ++crossLines;
        for (const Point& pt : op->points) EXPECT_LE(pt.x, right);
    }
    // A lower bound is enough here, since axis lines in the same colour are counted too.
    EXPECT_GE(crossLines, 2 * 10);
    for (const char16_t* label : {u"0.50", u"1.50", u"2.50", u"3.50"}) {
        ASSERT_TRUE(TextOnPage(rec, 1, label)) << ToUtf8(label);
        for (const DrawOp* op : OnPage(rec, 1, DrawOp::TEXT)) {
            if (op->text != label) continue;
            // Estimates the text width as 6/13 of the font height per character: "0.50" at height
            // 130 takes 4 * 130 * 6 / 13 = 240. The height may be negative, hence the absolute
            // value.
            const int width = static_cast<int>(op->text.size()) * std::abs(op->font.height) * 6 / 13;
            EXPECT_LE(op->points[0].x + width, right) << ToUtf8(label);
        }
    }
}

TEST_F(PrintTest, CurrentMeterReportGoesToTheSaltReportsPrinterWithoutAsking) {
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint([](PrintRequest& r) {
        r.printerName = u"Feldb\u00FCro";
        return true;
    });
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();
    // Both counts stay at 1 after two jobs: the salt report did the page set-up and chose the
    // printer, and the second report takes over both.
    EXPECT_EQ(drv.PageSetupRequests(), 1);
    EXPECT_EQ(drv.PrintRequests(), 1);
    EXPECT_EQ(SlotView(g_Settings.printerName), u"Feldb\u00FCro");
    ASSERT_EQ(drv.Printouts().size(), 2u);
    std::set<int> pages;
    for (const DrawOp& op : drv.Printouts()[1]->ops()) pages.insert(op.page);
    EXPECT_EQ(pages.size(), 4u);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(PrintTest, CancelAfterTheSummaryPageStopsTheVerticalPages) {
    g_PageSetup.owner = 0;  // set up before
    // With the owner no longer -1 the job skips the page set-up, so the test has to supply the
    // mode itself. TearDown frees it.
    g_PageSetup.mode = NewPrinterMode();
    JobGate::Arm(2);        // past the document and first page start
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    ASSERT_TRUE(drv.PumpUntil(JobGate::Reached));
    // Cancel is clicked while the job is held, so the job meets it at its next steps after the
    // release, before a vertical page is drawn.
    drv.Click(g_hAbortDlg.load(), IDC_PRINT_CANCEL);
    JobGate::Release();
    WaitForJob();
    ASSERT_EQ(drv.Printouts().size(), 1u);
    for (const DrawOp& op : drv.Printouts()[0]->ops()) EXPECT_EQ(op.page, 1);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(drv.PageSetupRequests(), 0);
}
