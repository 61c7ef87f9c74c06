/*
 * Turns a byte stream into stations, one line at a time. ImportIntoRegister takes chunks from the
 * reader and feeds them to the tokenizer, which keeps its column and line state between calls, so
 * a line may span two chunks. Each finished line is checked, put to the user through
 * ImportQuestions and appended before the next byte is looked at. That order is why a cancel or
 * failure halfway leaves the earlier stations stored.
 */
#include "stations/StationImport.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Paths.h"
#include "stations/Register.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Appends one character to a slot, cutting at its capacity; false when it
// did not fit.
template <std::size_t N>
bool AppendToSlot(char16_t (&slot)[N], char16_t c) {
    // The last element stays zero as terminator: with N = 8 the seventh character goes to index 6,
    // and the eighth finds n = 7 and is refused.
    std::size_t n = SlotLen(slot);
    if (n + 1 >= N) return false;
    slot[n] = c;
    return true;
}

// The logger type has no slot to limit it, so this keeps an endless column 4 from growing the
// string without bound.
constexpr std::size_t kMaxLoggerType = 255;

}  // namespace

void ImportTokenizer::Start() {
    std::memset(&line_.station, 0, sizeof line_.station);
    line_.loggerType.clear();
    line_.keyTooLong = false;
    column_ = 0;
    any_ = false;
    ended_ = false;
}

// Columns 2 and 6 are skipped. Only a cut in the two key columns is recorded; the other fields are
// shortened silently.
void ImportTokenizer::Append(char16_t c) {
    STATION& s = line_.station;
    switch (column_) {
    case 0:
        if (!AppendToSlot(s.owner, c)) line_.keyTooLong = true;
        break;
    case 1:
        if (!AppendToSlot(s.stationNumber, c)) line_.keyTooLong = true;
        break;
    case 3: AppendToSlot(s.stationName, c); break;
    case 4:
        if (line_.loggerType.size() < kMaxLoggerType) line_.loggerType += c;
        break;
    case 5: AppendToSlot(s.coordinates, c); break;
    case 7: AppendToSlot(s.height, c); break;
    case 8: AppendToSlot(s.password, c); break;
    default: break;  // ignored columns
    }
}

bool ImportTokenizer::Feed(unsigned char b) {
    // The reset waits for the byte after the CR, so Line() can still be read once true was
    // returned. In CR LF the LF triggers this reset and is then dropped.
    if (ended_) Start();
    if (b == 10) return false;
    if (b == 13) {
        if (any_) return ended_ = true;
        Start();  // an empty line is no line
        return false;
    }
    any_ = true;
    if (b == 9) {
        // The cap also keeps column_ from overflowing on a line with endless tabs.
        if (column_ < 9) ++column_;  // columns from 9 on are all ignored
    } else {
        Append(static_cast<char16_t>(b));
    }
    return false;
}

// Delivers a last line that has no CR. After input ending in CR the reset clears any_, so the
// result is false and no extra line appears.
bool ImportTokenizer::Finish() {
    if (ended_) Start();
    return ended_ = any_;
}

std::vector<ImportLine> ParseImportText(std::string_view bytes) {
    std::vector<ImportLine> lines;
    ImportTokenizer t;
    for (char ch : bytes)
        if (t.Feed(static_cast<unsigned char>(ch))) lines.push_back(t.Line());
    if (t.Finish()) lines.push_back(t.Line());
    return lines;
}

bool IsFerndat(std::u16string_view t) {
    static constexpr char16_t kWord[] = u"ferndat";
    if (t.size() != 7) return false;
    for (std::size_t i = 0; i < 7; ++i) {
        char16_t c = t[i];
        // Capitals lie 32 below their small letters: 'F' is 70 and becomes 102, 'f'.
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != kWord[i]) return false;
    }
    return true;
}

namespace {

// kNext covers a stored, a skipped and a refused line alike; only kCancel ends the import.
enum class LineResult { kNext, kCancel };

// Works on a copy, so the line stays as it was read for the questions. A line without owner or
// number is passed over silently, and the key checks come before the questions, so nobody confirms
// a station that is then refused.
LineResult ImportLineIntoRegister(const ImportLine& line, ImportQuestions& ask) {
    STATION s = line.station;
    if (SlotLen(s.owner) == 0 || SlotLen(s.stationNumber) == 0) return LineResult::kNext;
    // a cut key could be another station's: two numbers would share a folder
    if (line.keyTooLong) {
        ask.ReportRefused(line, IMPORT_KEY_TOO_LONG);
        return LineResult::kNext;
    }
    if (!FormStationPaths(s)) {
        ask.ReportRefused(line, IMPORT_KEY_UNSAFE);
        return LineResult::kNext;
    }
    ImportAnswer a = ask.AskStation(s);
    if (a == IMPORT_NO) return LineResult::kNext;
    if (a == IMPORT_CANCEL) return LineResult::kCancel;
    // Only a Ferndat line gets a logger type written here and skips the second question. For other
    // types, No and Cancel both pass over just this station; the import goes on.
    if (IsFerndat(line.loggerType)) {
        SlotCopy(s.loggerType, u"JQ-5");
    } else if (ask.AskType(line) != IMPORT_YES) {
        return LineResult::kNext;
    }
    AppendToRegister({s});  // a failed append is not reported
    return LineResult::kNext;
}

ImportOutcome ImportLines(const ImportReader& read, ImportQuestions& ask) {
    // the register must open before anything is asked
    FileHandle reg = FileOpen(SlotView(g_StationListPath), FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE);
    if (reg == kNoFile) return IMPORT_NO_REGISTER;
    FileClose(reg);
    ImportTokenizer t;
    char buf[4096];
    long n;
    // The reader's sign steers the end: 0 leads on to Finish, while a negative value returns
    // first, so a line broken off by a read error is never imported.
    while ((n = read(buf, sizeof buf)) > 0) {
        for (long i = 0; i < n; ++i) {
            if (!t.Feed(static_cast<unsigned char>(buf[i]))) continue;
            if (ImportLineIntoRegister(t.Line(), ask) == LineResult::kCancel) return IMPORT_CANCELLED;
        }
    }
    if (n < 0) return IMPORT_READ_FAILED;
    if (t.Finish() && ImportLineIntoRegister(t.Line(), ask) == LineResult::kCancel) return IMPORT_CANCELLED;
    return IMPORT_DONE;
}

}  // namespace

ImportOutcome ImportIntoRegister(const ImportReader& read, ImportQuestions& ask) {
    try {
        return ImportLines(read, ask);
    } catch (const std::bad_alloc&) {
        return IMPORT_NO_MEMORY;
    }
}

ImportOutcome ImportIntoRegister(std::string_view bytes, ImportQuestions& ask) {
    std::size_t pos = 0;
    return ImportIntoRegister(
        [&](char* buf, std::size_t n) {
            // At the end of the text k is 0, which the loop takes as end of input. pos is captured
            // by reference and so carries the position from one call to the next.
            std::size_t k = std::min(n, bytes.size() - pos);
            if (k) std::memcpy(buf, bytes.data() + pos, k);
            pos += k;
            return static_cast<long>(k);
        },
        ask);
}
