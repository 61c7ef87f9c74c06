// Print jobs on Qt's own printers (PDF files, no printing system), read back
// with pdftotext as the office reads the paper.
#include "PrintFixture.h"

#include "currentmeter/FluegelPrint.h"
#include "platform/Text.h"
#include "salt/SaltPrint.h"
#include "support/Files.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The first 31 characters, all that the printer mode can hold, end at "Floor2_", so a name that
// has passed through the mode lacks "USB1" and fails the comparisons below.
constexpr char16_t kLongPrinter[] = u"Office_Colour_Laser_MFP_Floor2_USB1";  // 35 characters

// The tag keeps the files of one run apart, the process id those of test programs running at the
// same time.
std::string TempPdf(const std::string& tag) {
    return ::testing::TempDir() + "riv-" + tag + "-" + std::to_string(getpid()) + ".pdf";
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// A word of pdftotext -bbox, in points from the top-left corner of the page.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<Word> words;
    // Words of one height, left to right (pdftotext's own lines break at wide gaps).
    std::vector<std::vector<Word>> Rows() const;
};

// Grouping comes before sorting, so during the search r[0] is still the word that opened the row.
// Comparing with that word keeps a row from drifting: after one at 100.0 a word at 100.4 joins,
// but one at 100.8 opens a new row although it is close to the second. A row is created with a
// word in it, which r[0] here and line[0] in the title check rely on.
std::vector<std::vector<Word>> PdfPage::Rows() const {
    std::vector<std::vector<Word>> rows;
    for (const Word& w : words) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const std::vector<Word>& r) { return std::fabs(r[0].yMin - w.yMin) < 0.5; });
        if (row == rows.end()) rows.push_back({w});
        else row->push_back(w);
    }
    for (auto& r : rows) std::sort(r.begin(), r.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    return rows;
}

// Entities back to characters, and the ligatures of the font back to their letters.
std::string Unescape(std::string s) {
    // The order matters: "&amp;" comes after the other entities, so that "&amp;lt;" ends as the
    // literal "&lt;" and not as "<". Without the ligatures, words such as "Abfluss" or "Differenz"
    // would not compare equal when the font joins their letters.
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"},
                            {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
                            {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}}) {
        // The search goes on behind the first replaced character, so a new "&" is not taken as the
        // start of another entity: "&amp;amp;" becomes "&amp;".
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::strlen(from), to);
    }
    return s;
}

// The pages of a PDF file by pdftotext -bbox-layout.
std::vector<PdfPage> ReadPdf(const std::string& pdf) {
    // Stays empty when pdftotext fails, for instance because the job wrote no file; callers
    // therefore assert the page count before they index.
    std::vector<PdfPage> pages;
    const std::string html = pdf + ".html";
    // The quotes keep a temporary directory with spaces in its name as one argument of the shell.
    const std::string cmd = std::string(PDFTOTEXT) + " -bbox-layout '" + pdf + "' '" + html + "'";
    if (std::system(cmd.c_str()) != 0) return pages;
    const std::string s = ReadBytes(html);
    std::remove(html.c_str());
    // Tags of interest: <page width height>, <line ...>, <word xMin yMin xMax yMax>text</word>.
    const auto attr = [&](std::size_t tagAt, std::size_t tagEnd, const char* name) {
        // The leading space and the "=" make the key match a whole attribute name.
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = s.find(key, tagAt);
        // A hit behind tagEnd belongs to a later tag, and npos is larger than any tagEnd, so both
        // count as a missing attribute and give 0. std::stod stops at the closing quote by itself.
        return at < tagEnd ? std::stod(s.substr(at + key.size())) : 0.0;
    };
    // A plain scan for "<" is enough, because pdftotext writes a "<" of the text itself as an
    // entity.
    for (std::size_t at = s.find('<'); at != std::string::npos; at = s.find('<', at + 1)) {
        const std::size_t end = s.find('>', at);
        if (end == std::string::npos) break;
        if (s.compare(at, 6, "<page ") == 0) {
            pages.push_back({attr(at, end, "width"), attr(at, end, "height"), {}});
        } else if (pages.empty()) {
            // Until the first page tag there is no page to put words in, and pages.back() below
            // needs one.
            continue;
        } else if (s.compare(at, 6, "<word ") == 0) {
            // The next "<" opens the closing tag, so the text lies between end and close.
            const std::size_t close = s.find('<', end);
            Word w{Unescape(s.substr(end + 1, close - end - 1)), attr(at, end, "xMin"), attr(at, end, "yMin"),
                   attr(at, end, "xMax"), attr(at, end, "yMax")};
            pages.back().words.push_back(w);
        }
    }
    return pages;
}

std::string LineText(const std::vector<Word>& line) {
    std::string t;
    for (const Word& w : line) t += (t.empty() ? "" : " ") + w.text;
    return t;
}

// The words of text (spaces collapsed) follow each other on one row of the page.
bool HasLine(const PdfPage& page, const std::string& text) {
    // A row can hold text of several blocks side by side, so the wanted words need only be a part
    // of it. The match is on characters, not on whole words: "10 30" is also found in "10 300".
    // Text broken over two rows is not found.
    std::istringstream in(text);
    std::string want, word;
    while (in >> word) want += (want.empty() ? "" : " ") + word;
    for (const auto& row : page.Rows())
        if (LineText(row).find(want) != std::string::npos) return true;
    return false;
}

// Gives the first match in the order of pdftotext. The pointer leads into page.words, so the page
// must outlive it.
const Word* FindWord(const PdfPage& page, const std::string& text) {
    for (const Word& w : page.words)
        if (w.text == text) return &w;
    return nullptr;
}

bool Overlap(const Word& a, const Word& b) {
    const double slack = 0.3;  // points: touching boxes do not overlap
    // The boxes must cross by more than the slack in both directions. With a.xMax at 100.2, a word
    // beginning at 100.0 still counts as touching (100.0 is not below 99.9), one beginning at 99.5
    // overlaps if the heights cross as well.
    return a.xMin < b.xMax - slack && b.xMin < a.xMax - slack && a.yMin < b.yMax - slack && b.yMin < a.yMax - slack;
}

bool Inside(const Word& w, const PdfPage& page) {
    return w.xMin >= 0 && w.yMin >= 0 && w.xMax <= page.width && w.yMax <= page.height;
}

// Two probes as a field team measures them: 4852 l/s with the default salt.
SALT_PRINT_DATA FieldMeasurement() {
    // Current and original values are set alike, as in a measurement without corrections.
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    SALTMEAS& m = p.meas;
    // The day is the fourth number: the report must show 19.12.2024 10:30.
    m.start = {2024, 12, 0, 19, 10, 30, 0, 0};
    m.end = {2024, 12, 0, 19, 11, 5, 0, 0};
    // The mean of the two probes below: (4801.5 + 4902.5) / 2 = 4852. The probes lie 50.5 to
    // either side, which the report shows as -1.04% and +1.04%.
    m.result = 4852.0f;
    m.result2 = 4852.0f;
    SlotCopy(m.salt.name, u"NaCl (VavOvi)@25\u00B0C");
    SlotCopy(m.origSalt.name, u"NaCl (VavOvi)@25\u00B0C");
    m.salt.factor = m.origSalt.factor = 2.023f;
    m.saltMass = m.origSaltMass = 25.0f;
    m.flowVelocity = 0.42f;
    m.endFlowVelocity = 0.47f;
    m.startTemp = 4.25f;
    m.endTemp = 4.5f;
    // The report prints the reciprocal as a percentage: 1/400 is 0.25%, 1/50 is 2.0%. The count
    // and the lead-in or run-out follow it, as in "0.25%, 10 30".
    m.startStability = m.origStartStability = 400.0f;
    m.endStability = m.origEndStability = 50.0f;
    m.startCount = m.origStartCount = 10;
    m.endCount = m.origEndCount = 20;
    m.leadIn = m.origLeadIn = 30;
    m.runOut = m.origRunOut = 60;
    for (int k = 0; k < 2; ++k) {
        PROBE& pr = m.probes[k];
        // Exact halves, which printing rounds to the even neighbour: 4801.5 reads 4802 and 4902.5
        // reads 4902. In the same way the bases 101.25 and 104.75 read 101.2 and 104.8.
        pr.q = k == 0 ? 4801.5f : 4902.5f;
        pr.recalcQ = pr.q;
        pr.startBase = 101.25f;
        pr.endBase = 104.75f;
        pr.startBaseSal = 50.05f;
        pr.maxSal = 1250.5f;
        pr.maxValue = 2630.25f;
    }
    return p;
}

// Gives each test its own PDF path through RIVORA_PRINT_PDF, so that jobs run through Qt's
// printers without a printing system.
class QtPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        drv.UseRealPrinters(true);
        pdf = TempPdf(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A file left from before would let a check for the new printout pass.
        std::remove(pdf.c_str());
        setenv("RIVORA_PRINT_PDF", pdf.c_str(), 1);
    }
    void TearDown() override {
        PrintTest::TearDown();
        // The variable belongs to the whole process, so later tests would inherit it.
        unsetenv("RIVORA_PRINT_PDF");
        std::remove(pdf.c_str());
    }
    // The page set-up is made; the jobs print with these margins (0.01 mm).
    void SetUpPage(int orientation, int margin) {
        // 1 is upright, 2 is landscape. Call this before starting the job, which reads these
        // settings and needs the answer.
        g_Settings.orientation = orientation;
        g_Settings.marginLeft = g_Settings.marginTop = g_Settings.marginRight = g_Settings.marginBottom = margin;
        drv.AnswerPageSetup(Confirm);
    }
    std::string pdf;
};

}  // namespace

TEST_F(QtPrintTest, LongPrinterNameReachesTheQtPrinterWhole) {
    // Chosen in the salt report's print dialog, then taken by the
    // current-meter report from the settings.
    SetUpPage(1, 1000);
    drv.AnswerPrint(ChoosePrinter(kLongPrinter));
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();

    // One target for each job. The second job got no answer for a print dialog, so its name can
    // come only from what the first one stored.
    ASSERT_EQ(drv.RealPrinterTargets().size(), 2u);
    for (const PrintTarget& t : drv.RealPrinterTargets()) EXPECT_EQ(t.printerName, kLongPrinter);
    EXPECT_EQ(SlotView(g_Settings.printerName), kLongPrinter);
    // The printer mode keeps its 31 characters.
    ASSERT_NE(g_PageSetup.mode, nullptr);
    EXPECT_EQ(SlotView(g_PageSetup.mode->deviceName), std::u16string_view(kLongPrinter).substr(0, 31));
    EXPECT_TRUE(FileExists(pdf));
    EXPECT_TRUE(drv.Boxes().empty());
}

TEST_F(QtPrintTest, LongPrinterNameOfTheSettingsSurvivesThePageSetup) {
    // Here the name stands in the settings before the page set-up is made. The set-up works with
    // the mode's 31 characters and must not write the short name back.
    SlotCopy(g_Settings.printerName, kLongPrinter);
    SetUpPage(1, 1000);
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();
    ASSERT_EQ(drv.RealPrinterTargets().size(), 1u);
    EXPECT_EQ(drv.RealPrinterTargets()[0].printerName, kLongPrinter);
    EXPECT_EQ(SlotView(g_Settings.printerName), kLongPrinter);
}

TEST_F(QtPrintTest, NoPrinterAtAllIsToldAndNothingIsPrinted) {
    // SetUp has named a PDF file; without it and with an empty printer name the job has nowhere to
    // print.
    unsetenv("RIVORA_PRINT_PDF");
    SetUpPage(1, 1000);
    drv.AnswerPrint(ChoosePrinter(u""));
    drv.AnswerBox(u"Kein Drucker", ID_OK);
    // The start still succeeds: the missing printer is reported by the message box while the job
    // runs.
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].text, kNoPrinterText);
    EXPECT_TRUE(drv.RealPrinterTargets().empty());
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(QtPrintTest, CancelAtAnyMomentGivesTheMainWindowBack) {
    g_PageSetup.owner = 0;  // set up before
    g_PageSetup.mode = NewPrinterMode();
    // At each drawing step of the job in turn, until the job runs through.
    bool ranThrough = false;
    // 40 is only an upper bound. The loop ends at the first step number that a job does not reach;
    // if none is found, the check behind the loop fails.
    for (int step = 0; step < 40 && !ranThrough; ++step) {
        std::remove(pdf.c_str());
        // Armed before the start, or the job could run past the step unnoticed.
        JobGate::Arm(step);
        ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
        // Either the job is held at the step, or it had fewer steps and is over. Waiting for the
        // gate alone would not end well in the last round.
        ASSERT_TRUE(drv.PumpUntil([] { return JobGate::Reached() || !PrintJobRunning(); }));
        ranThrough = !JobGate::Reached();
        if (!ranThrough) {
            EXPECT_FALSE(IsWindowEnabled(main)) << "step " << step;
            drv.Click(g_hAbortDlg.load(), PrintAbortIds::IDC_PRINT_CANCEL);
        }
        // Released after the click, so that the job finds the cancel already made when it goes on.
        // WaitForJob would wait in vain for a job still held.
        JobGate::Release();
        WaitForJob();
        EXPECT_TRUE(IsWindowEnabled(main)) << "step " << step;
        EXPECT_EQ(g_hAbortDlg.load(), kNoWindow) << "step " << step;
        // A cancelled document leaves no file behind; a whole one is there.
        EXPECT_EQ(FileExists(pdf), ranThrough) << "step " << step;
    }
    EXPECT_TRUE(ranThrough);
    // The runs below are not held at any step, so the cancel can meet the job wherever it happens
    // to be.
    g_PrintStepHookForTest = nullptr;

    // The moment the progress dialog appears, again and again.
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
        // A job may be over before its dialog is seen here. Both outcomes are allowed, which is
        // why this loop does not check the file.
        ASSERT_TRUE(drv.PumpUntil([] { return g_hAbortDlg.load() != kNoWindow || !PrintJobRunning(); }));
        // The handle is read once, so the window tested is the window clicked even if the job
        // clears the variable in between.
        if (const Window dlg = g_hAbortDlg.load(); dlg != kNoWindow) drv.Click(dlg, PrintAbortIds::IDC_PRINT_CANCEL);
        WaitForJob();
        EXPECT_TRUE(IsWindowEnabled(main)) << "run " << run;
    }
    EXPECT_TRUE(drv.Boxes().empty());
}

TEST_F(QtPrintTest, MainWindowIgnoresItsCloseBoxWhileAJobHasDisabledIt) {
    g_PageSetup.owner = 0;
    g_PageSetup.mode = NewPrinterMode();
    // Holding the job keeps the main window disabled for as long as the checks need.
    JobGate::Arm(1);
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    ASSERT_TRUE(drv.PumpUntil(JobGate::Reached));
    ASSERT_FALSE(IsWindowEnabled(main));
    drv.Close(main);
    EXPECT_TRUE(IsWindow(main));
    JobGate::Release();
    WaitForJob();
    EXPECT_TRUE(FileExists(pdf));
    // The same request works once the job is over, which shows that the first one was refused
    // because of the disabled window.
    drv.Close(main);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(QtPrintTest, SaltReportDetailsAndTitleReadWholeOnPaper) {
    struct Case {
        int orientation, margin;
    };
    const SALT_PRINT_DATA p = FieldMeasurement();
    PreparePageSetup(main);  // made before: each job takes the page as it stands
    // Both orientations, with no margin and with 15 mm, since the layout has to fit its text into
    // four different widths.
    for (const Case c : {Case{1, 0}, Case{1, 1500}, Case{2, 0}, Case{2, 1500}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", margin " << c.margin);
        g_PageSetup.mode->orientation = static_cast<std::int16_t>(c.orientation);
        g_PageSetup.margins = {c.margin, c.margin, c.margin, c.margin};
        // An empty name is no error here, unlike in the test without a printer, because the PDF
        // file is set.
        drv.AnswerPrint(ChoosePrinter(u""));
        // Otherwise a failed job would leave the page of the previous case to be read.
        std::remove(pdf.c_str());
        ASSERT_TRUE(StartSaltPrintJob(main, p));
        WaitForJob();
        const std::vector<PdfPage> pages = ReadPdf(pdf);
        ASSERT_EQ(pages.size(), 1u) << "pdftotext could not read " << pdf;
        const PdfPage& page = pages[0];
        EXPECT_EQ(page.width > page.height, c.orientation == 2);

        // The greatest difference is 2630.25 - 101.25 = 2529.0, and divided by the base 101.25
        // that is 2497.8%.
        for (const char* line : {"Datum: 19.12.2024 10:30", "Resultat: 4852l/s", "Nachgerechnet: 4852l/s",
                                 "Salz: NaCl (VavOvi)@25°C = 2.023[(uS/cm)/(mg/l)]@25°C", "Salzmenge: 25.000 kg",
                                 "Fliessgeschw.: 0.42m/s 0.47m/s", "Startwerte: 0.25%, 10 30", "Stopwerte: 2.0%, 20 60",
                                 "Dok: TWEGo-2001-2406011030 V 2.1.0-2", "Resultat: 4802l/s, -1.04%",
                                 "Resultat: 4902l/s, +1.04%", "Basis Leitf.: 101.2uS/cm 104.8uS/cm",
                                 "Max Differenz: 2529.0uS/cm -> 2497.8%", "Messzeit: 00min 35', 35 Messwerte"})
            EXPECT_TRUE(HasLine(page, line)) << line;

        // No two words of the details block overlap.
        const Word* datum = FindWord(page, "Datum:");
        ASSERT_NE(datum, nullptr);
        // Everything from the height of "Datum:" downwards. The 0.5 points are the tolerance of
        // Rows, so words on the same row are not lost.
        std::vector<Word> block;
        for (const Word& w : page.words)
            if (w.yMin >= datum->yMin - 0.5) block.push_back(w);
        for (std::size_t i = 0; i < block.size(); ++i)
            for (std::size_t j = i + 1; j < block.size(); ++j)
                EXPECT_FALSE(Overlap(block[i], block[j])) << block[i].text << " / " << block[j].text;

        // The whole title is on the page.
        int titleWords = 0;
        for (const auto& line : page.Rows()) {
            if (line[0].text != "Salzverdünnung") continue;
            EXPECT_EQ(LineText(line), "Salzverdünnung TWEGo 2001 Aare, Pegel 1.250[m], Abfluss 4852[l/s]");
            for (const Word& w : line) EXPECT_TRUE(Inside(w, page)) << w.text;
            titleWords += static_cast<int>(line.size());
        }
        // Catches what the loop cannot: a missing title counts 0 words, one printed twice 16.
        EXPECT_EQ(titleWords, 8);
    }
}

TEST_F(QtPrintTest, SectionGraphKeepsEveryVerticalLabelOnThePage) {
    g_Settings.printDetails = 1;
    // Margin 0 is the hardest case, as no white border is left to give the labels room.
    SetUpPage(1, 0);
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 4u) << "pdftotext could not read " << pdf;
    for (const char* label : {"0.50", "1.50", "2.50", "3.50"}) {
        const Word* w = FindWord(pages[0], label);
        ASSERT_NE(w, nullptr) << label;
        EXPECT_TRUE(Inside(*w, pages[0])) << label;
    }
}

TEST_F(QtPrintTest, PrintDialogShowsAndHonoursTheFileTheOutputGoesTo) {
    SetUpPage(1, 1000);
    const std::string chosen = TempPdf("chosen");
    std::remove(chosen.c_str());
    std::u16string shown;
    // The string comes in with the proposed file and goes out with the chosen one. The function
    // runs during the job and refers to locals, so these must live until WaitForJob returns.
    drv.AnswerPrintOnScreen([&](std::u16string& file) {
        shown = file;
        file = FromUtf8(chosen);
        return true;
    });
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    EXPECT_EQ(shown, FromUtf8(pdf));
    EXPECT_TRUE(FileExists(chosen));
    EXPECT_FALSE(FileExists(pdf));
    ASSERT_EQ(drv.RealPrinterTargets().size(), 1u);
    EXPECT_EQ(drv.RealPrinterTargets()[0].outputFile, FromUtf8(chosen));
    // A file is no printer: the settings keep theirs.
    EXPECT_EQ(SlotView(g_Settings.printerName), u"Labordrucker");
    // TearDown removes only the file named by the fixture.
    std::remove(chosen.c_str());
}
