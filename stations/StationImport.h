// Station import from a tab-separated 8-bit text file: the tokenizer, the
// column mapping and the append to the register. The questions are asked
// through ImportQuestions so this runs without a window system.
#pragma once

#include "stations/Station.h"

#include <string>
#include <string_view>
#include <vector>

struct ImportLine {
    STATION station;            // zero bytes and the mapped columns, flags 0
    std::u16string loggerType;  // column 4, only compared and shown
};

// Splits the bytes into lines (CR or end of input; LF ignored everywhere)
// and fields (TAB). Each byte is the character of the same code. Fields
// longer than their slot are cut to it.
std::vector<ImportLine> ParseImportText(std::string_view bytes);

// "Ferndat", letters A to Z compared without regard to case.
bool IsFerndat(std::u16string_view loggerType);

enum ImportAnswer { IMPORT_YES, IMPORT_NO, IMPORT_CANCEL };

class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;
    // "Station %s %s %s importieren?"
    virtual ImportAnswer AskStation(const STATION& s) = 0;
    // "Soll Typ %s (%s %s %s)wirklich importiert werden?"
    virtual ImportAnswer AskType(const ImportLine& line) = 0;
    // A line whose owner or number cannot name the station's folder (refused
    // characters, or a path too long); nothing is stored for it.
    virtual void ReportUnusableKey(const STATION& s) = 0;
};

enum ImportOutcome { IMPORT_DONE, IMPORT_CANCELLED, IMPORT_NO_REGISTER };

// Asks for each line and appends every confirmed station to the register
// (g_StationListPath, created when missing) as soon as it is confirmed.
ImportOutcome ImportIntoRegister(const std::vector<ImportLine>& lines, ImportQuestions& ask);
