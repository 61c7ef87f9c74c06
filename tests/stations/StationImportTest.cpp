/*
 * Tests the station import below the dialogs, first the parsing of the tab-separated text and then
 * the path from text to register file. ImportIntoRegister puts its questions to an ImportQuestions
 * object; here that is ScriptedQuestions, which hands out queued answers and logs each question
 * and refusal. The fixture reads the register back from disk, so the tests judge what was really
 * written. Answers are used up in the order of the questions, so a script has to follow the lines
 * and leave room for the extra question an unknown type causes.
 */
#include "platform/File.h"
#include "platform/Text.h"
#include "stations/StationImport.h"
#include "stations/Paths.h"
#include "support/TempStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

namespace {

const fs::path kRegister = fs::path("RivData") / "Settings" / "RivDataL.DIR";

class StationImport : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        InitPaths();
        // Only the folder is made here, not the register, so a test that needs earlier records
        // writes them itself.
        fs::create_directories(dir_ / "RivData" / "Settings");
    }
    std::vector<STATION> Register() const {
        std::string bytes = ReadBytes(dir_ / kRegister);
        return StationsFromBytes(bytes.data(), bytes.size());
    }
};

// Answers the questions from a script and records what was asked.
class ScriptedQuestions : public ImportQuestions {
public:
    std::deque<ImportAnswer> answers;
    std::vector<std::u16string> asked;
    std::vector<std::u16string> refused;

    ImportAnswer AskStation(const STATION& s) override {
        // Both kinds of question go into one list with a prefix, so a test can check their order
        // against each other.
        asked.push_back(u"station " + std::u16string(SlotView(s.stationNumber)));
        return Next();
    }
    ImportAnswer AskType(const ImportLine& l) override {
        asked.push_back(u"type " + l.loggerType);
        return Next();
    }
    void ReportRefused(const ImportLine& l, ImportRefusal why) override {
        // Only a key that is too long gets the prefix; any other refusal shows as the bare number.
        refused.push_back((why == IMPORT_KEY_TOO_LONG ? u"long " : u"") + std::u16string(SlotView(l.station.stationNumber)));
    }

private:
    ImportAnswer Next() {
        // A script that runs out answers No, so further lines are skipped and a missing answer
        // shows up as a missing record.
        if (answers.empty()) return IMPORT_NO;
        ImportAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// CR LF, a CR alone, Ferndat in small letters, an unknown type, an empty
// line, a line without a number and a last line without CR.
const std::string kFixture =
    "TWEGo\t2135\tx\tAare Bern\tFerndat\t600000/200000\t-\t502\t\r\n"
    "TWEGo\t2136\tx\tZ\xFCrich\tferndat\t1/2\t-\t400\tgeheim\r"
    "\r\n"
    "TWEGo\t\tx\tOhne Nummer\tFerndat\r\n"
    "BAFUx\t77\tx\tLimmat\tNQ-9\t3/4\t-\t401\r\n"
    "BAFUx\t78\tx\tReuss\tFERNDAT";

}  // namespace

TEST(StationImportText, ColumnsAndLineEnds) {
    auto lines = ParseImportText(kFixture);
    // The line without a number still counts as parsed; leaving it out is up to
    // ImportIntoRegister.
    ASSERT_EQ(lines.size(), 5u);  // the empty line is none
    const STATION& a = lines[0].station;
    EXPECT_EQ(SlotView(a.owner), u"TWEGo");
    EXPECT_EQ(SlotView(a.stationNumber), u"2135");
    EXPECT_EQ(SlotView(a.stationName), u"Aare Bern");
    EXPECT_EQ(lines[0].loggerType, u"Ferndat");
    EXPECT_EQ(SlotView(a.coordinates), u"600000/200000");
    EXPECT_EQ(SlotView(a.height), u"502");
    EXPECT_EQ(SlotView(a.password), u"");
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(SlotView(lines[1].station.stationName), u"Z\u00FCrich");  // 0xFC is the character 0xFC
    EXPECT_EQ(SlotView(lines[1].station.password), u"geheim");
    EXPECT_EQ(SlotView(lines[2].station.stationName), u"Ohne Nummer");
    EXPECT_EQ(SlotView(lines[4].station.stationName), u"Reuss");  // no CR at the end
    // The parser keeps the type as it was written. The match without regard to case, and the
    // stored name JQ-5, come later in the import.
    EXPECT_EQ(lines[4].loggerType, u"FERNDAT");
    EXPECT_TRUE(IsFerndat(u"fERNdat"));
    EXPECT_FALSE(IsFerndat(u"Ferndat "));
}

TEST(StationImportText, LfAloneJoinsLinesAndLongFieldsAreCut) {
    // Only a CR ends a line. An LF is dropped wherever it stands, so "12", LF, "34" becomes the
    // number 1234.
    auto lines = ParseImportText("AB\t12\n34\tx\tName\r\n");
    ASSERT_EQ(lines.size(), 1u);  // the LF behind the CR makes no line of its own
    EXPECT_EQ(SlotView(lines[0].station.stationNumber), u"1234");
    EXPECT_EQ(SlotView(lines[0].station.stationName), u"Name");

    // Every field is longer than its slot and must be cut to it: 30 characters of owner to 7, 40
    // digits to 22, 50 letters of name to 21.
    std::string longLine = std::string(30, 'O') + "\t" + std::string(40, '9') + "\tx\t" + std::string(50, 'N') +
                           "\tFerndat\t" + std::string(60, 'C') + "\t\t" + std::string(30, 'H') + "\t" +
                           std::string(80, 'P');
    const STATION s = ParseImportText(longLine)[0].station;
    EXPECT_EQ(SlotLen(s.owner), 7u);
    // The cut key looks like a valid one, so this flag is what tells the import that characters
    // were lost.
    EXPECT_TRUE(ParseImportText(longLine)[0].keyTooLong);
    EXPECT_EQ(SlotLen(s.stationNumber), 22u);
    EXPECT_EQ(SlotLen(s.stationName), 21u);
    EXPECT_EQ(SlotLen(s.coordinates), 31u);
    EXPECT_EQ(SlotLen(s.height), 21u);
    EXPECT_EQ(SlotLen(s.password), 43u);
}

TEST_F(StationImport, QuestionsAndAppends) {
    ScriptedQuestions q;
    // 2135 yes, 2136 no, 77 yes then type yes, 78 yes
    q.answers = {IMPORT_YES, IMPORT_NO, IMPORT_YES, IMPORT_YES, IMPORT_YES};
    EXPECT_EQ(ImportIntoRegister(kFixture, q), IMPORT_DONE);
    // The fixture's line without a number appears in neither question. The type is asked about
    // only for 77, since ferndat and FERNDAT count as known.
    EXPECT_EQ(q.asked, (std::vector<std::u16string>{u"station 2135", u"station 2136", u"station 77", u"type NQ-9",
                                                     u"station 78"}));
    auto reg = Register();
    ASSERT_EQ(reg.size(), 3u);
    EXPECT_EQ(SlotView(reg[0].loggerType), u"JQ-5");
    EXPECT_EQ(SlotView(reg[0].folder), u".\\RivData\\TWEGo-2135");
    EXPECT_EQ(SlotView(reg[0].momFile), u".\\RivData\\MomData\\TWEGo-2135.dtm");
    EXPECT_EQ(SlotView(reg[1].stationNumber), u"77");
    EXPECT_EQ(SlotView(reg[1].loggerType), u"");  // unknown type stored empty
    EXPECT_EQ(SlotView(reg[2].loggerType), u"JQ-5");
}

TEST_F(StationImport, CancelKeepsWhatWasAppended) {
    ScriptedQuestions q;
    // Cancel at the first question of the third station
    q.answers = {IMPORT_YES, IMPORT_YES, IMPORT_CANCEL};
    EXPECT_EQ(ImportIntoRegister(kFixture, q), IMPORT_CANCELLED);
    auto reg = Register();
    ASSERT_EQ(reg.size(), 2u);
    EXPECT_EQ(SlotView(reg[1].stationNumber), u"2136");

    // Cancel at the type question skips only that station
    ScriptedQuestions q2;
    // The answers run: 2135 no, 2136 no, 77 yes, its type cancelled, 78 yes. Had the cancel ended
    // the import, the last answer would have been left over.
    q2.answers = {IMPORT_NO, IMPORT_NO, IMPORT_YES, IMPORT_CANCEL, IMPORT_YES};
    EXPECT_EQ(ImportIntoRegister(kFixture, q2), IMPORT_DONE);
    reg = Register();
    // Two records from the first import plus station 78; the second run appends to the same
    // register.
    ASSERT_EQ(reg.size(), 3u);
    EXPECT_EQ(SlotView(reg[2].stationNumber), u"78");
}

TEST_F(StationImport, AppendsAfterLastWholeRecord) {
    STATION first;
    std::memset(&first, 0, sizeof first);
    SlotCopy(first.owner, u"OLDxx");
    SlotCopy(first.stationNumber, u"100");
    std::string bytes(reinterpret_cast<const char*>(&first), sizeof first);
    // Fills the file up to 1000 bytes, less than two records. New records must start at the last
    // whole-record boundary; appended at the plain end of the file, they would be out of step and
    // unreadable.
    bytes += std::string(1000 - sizeof first, '\x7F');  // a partial record behind it
    WriteBytes(dir_ / kRegister, bytes);
    ScriptedQuestions q;
    q.answers = {IMPORT_YES, IMPORT_YES};
    ImportIntoRegister("NEWxx\t200\tx\tNeu\tFerndat\rNEWxx\t201\tx\tNeu2\tFerndat", q);
    auto reg = Register();
    ASSERT_EQ(reg.size(), 3u);
    // An exact multiple shows that the partial record was overwritten and left no remainder.
    EXPECT_EQ(ReadBytes(dir_ / kRegister).size(), 3 * sizeof(STATION));
    EXPECT_EQ(SlotView(reg[0].stationNumber), u"100");
    EXPECT_EQ(SlotView(reg[1].stationNumber), u"200");
    EXPECT_EQ(SlotView(reg[2].stationNumber), u"201");
}

TEST_F(StationImport, UnsafeKeysAreSkippedAndReported) {
    ScriptedQuestions q;
    // One answer is enough because refused lines are not asked about. If one were, it would use up
    // the Yes, and station 300 would fall to the No of an empty script.
    q.answers = {IMPORT_YES};
    ImportIntoRegister("TWEGo\t..\\x\tx\tBoese\tFerndat\rTW/Go\t1\rTWEGo\t300\tx\tGut\tFerndat", q);
    EXPECT_EQ(q.refused, (std::vector<std::u16string>{u"..\\x", u"1"}));
    auto reg = Register();
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(SlotView(reg[0].stationNumber), u"300");
}

TEST_F(StationImport, KeysTooLongForTheirSlotAreRefusedAndReported) {
    // two numbers that agree in their first 22 characters would share a folder
    const std::string number(22, '7');
    ScriptedQuestions q;
    q.answers = {IMPORT_YES};
    // The first two numbers have 23 digits and differ only in the last, which the cut removes. The
    // third line fails on its owner, ten characters for a slot of seven.
    EXPECT_EQ(ImportIntoRegister("TWEGo\t" + number + "1\tx\tA\tFerndat\r"
                                 "TWEGo\t" + number + "2\tx\tB\tFerndat\r"
                                 "TWEGoTWEGo\t5\tx\tC\tFerndat\r"
                                 "TWEGo\t" + number + "\tx\tD\tFerndat",
                                 q),
              IMPORT_DONE);
    // The reports show the number as cut, so the first two look the same.
    EXPECT_EQ(q.refused, (std::vector<std::u16string>{u"long " + FromUtf8(number), u"long " + FromUtf8(number),
                                                      u"long 5"}));
    auto reg = Register();
    ASSERT_EQ(reg.size(), 1u);  // a number of exactly 22 characters fits
    EXPECT_EQ(SlotView(reg[0].stationName), u"D");
}

TEST_F(StationImport, ALackOfMemoryOrAReadErrorEndsTheImportWithAWord) {
    struct Throwing : ScriptedQuestions {
        ImportAnswer AskStation(const STATION& s) override {
            // Thrown before the base class is called, so no answer is used up. It stands for
            // memory running out in the middle of an import, after station 1 has been appended.
            if (SlotView(s.stationNumber) == u"2") throw std::bad_alloc();
            return ScriptedQuestions::AskStation(s);
        }
    } q;
    q.answers = {IMPORT_YES, IMPORT_YES};
    // The exception must not leave ImportIntoRegister; it comes back as a result, and the third
    // line is not reached.
    EXPECT_EQ(ImportIntoRegister("TWEGo\t1\tx\tA\tFerndat\rTWEGo\t2\tx\tB\tFerndat\rTWEGo\t3", q),
              IMPORT_NO_MEMORY);
    ASSERT_EQ(Register().size(), 1u);  // what was appended stays

    // the file fails after its first line
    int calls = 0;
    ScriptedQuestions r;
    r.answers = {IMPORT_YES};
    const std::string first = "TWEGo\t4\tx\tD\tFerndat\rTWEGo\t5";
    // The reader returns the number of bytes delivered, and a negative value reports a failure.
    // The first call gives the whole line of station 4 and the start of the next.
    auto reader = [&](char* buf, std::size_t) -> long {
        if (calls++ > 0) return -1;
        std::memcpy(buf, first.data(), first.size());
        return static_cast<long>(first.size());
    };
    EXPECT_EQ(ImportIntoRegister(reader, r), IMPORT_READ_FAILED);
    // Station 5 had no line end when the read failed, so its line may be incomplete and is not
    // offered. At a normal end of the text the same remainder would count as a line.
    EXPECT_EQ(r.asked, (std::vector<std::u16string>{u"station 4"}));
    // Station 1 from the first import and station 4 from this one: a read error keeps what was
    // already appended.
    EXPECT_EQ(Register().size(), 2u);
}
