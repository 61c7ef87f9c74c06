#include "stations/StationImport.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Paths.h"
#include "stations/Register.h"

#include <cstring>

namespace {

// Appends one character to a slot, cutting at its capacity.
template <std::size_t N>
void AppendToSlot(char16_t (&slot)[N], char16_t c) {
    std::size_t n = SlotLen(slot);
    if (n + 1 < N) slot[n] = c;
}

constexpr std::size_t kMaxLoggerType = 255;

void AppendToColumn(ImportLine& line, int column, char16_t c) {
    STATION& s = line.station;
    switch (column) {
    case 0: AppendToSlot(s.owner, c); break;
    case 1: AppendToSlot(s.stationNumber, c); break;
    case 3: AppendToSlot(s.stationName, c); break;
    case 4:
        if (line.loggerType.size() < kMaxLoggerType) line.loggerType += c;
        break;
    case 5: AppendToSlot(s.coordinates, c); break;
    case 7: AppendToSlot(s.height, c); break;
    case 8: AppendToSlot(s.password, c); break;
    default: break;  // ignored columns
    }
}

ImportLine NewLine() {
    ImportLine line;
    std::memset(&line.station, 0, sizeof line.station);
    return line;
}

}  // namespace

std::vector<ImportLine> ParseImportText(std::string_view bytes) {
    std::vector<ImportLine> lines;
    ImportLine line = NewLine();
    int column = 0;
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b == 10) continue;
        if (b == 9) {
            ++column;
        } else if (b == 13) {
            lines.push_back(line);
            line = NewLine();
            column = 0;
        } else {
            AppendToColumn(line, column, static_cast<char16_t>(b));
        }
    }
    // the end of the input completes the last line
    lines.push_back(line);
    return lines;
}

bool IsFerndat(std::u16string_view t) {
    static constexpr char16_t kWord[] = u"ferndat";
    if (t.size() != 7) return false;
    for (std::size_t i = 0; i < 7; ++i) {
        char16_t c = t[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != kWord[i]) return false;
    }
    return true;
}

ImportOutcome ImportIntoRegister(const std::vector<ImportLine>& lines, ImportQuestions& ask) {
    // the register must open before anything is asked
    FileHandle reg = FileOpen(SlotView(g_StationListPath), FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE);
    if (reg == kNoFile) return IMPORT_NO_REGISTER;
    FileClose(reg);
    for (const ImportLine& line : lines) {
        STATION s = line.station;
        if (SlotLen(s.owner) == 0 || SlotLen(s.stationNumber) == 0) continue;
        if (!FormStationPaths(s)) {
            ask.ReportUnusableKey(s);
            continue;
        }
        ImportAnswer a = ask.AskStation(s);
        if (a == IMPORT_NO) continue;
        if (a == IMPORT_CANCEL) return IMPORT_CANCELLED;
        if (IsFerndat(line.loggerType)) {
            SlotCopy(s.loggerType, u"JQ-5");
        } else if (ask.AskType(line) != IMPORT_YES) {
            continue;
        }
        AppendToRegister({s});  // a failed append is not reported
    }
    return IMPORT_DONE;
}
