// Station import from a tab-separated 8-bit text file: the tokenizer, the
// column mapping and the append to the register. The questions are asked
// through ImportQuestions so this runs without a window system. The file is
// read as a stream, one line at a time, so memory stays small whatever it
// holds.
#pragma once

#include "stations/Station.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ImportLine {
    STATION station;            // zero bytes and the mapped columns, flags 0
    std::u16string loggerType;  // column 4, only compared and shown
    bool keyTooLong = false;    // owner or number did not fit its slot
};

// Splits bytes into lines (CR or end of input; LF ignored everywhere) and
// fields (TAB). Each byte is the character of the same code. Fields longer
// than their slot are cut to it. Empty lines (nothing but LF before their
// CR) are no lines.
class ImportTokenizer {
public:
    ImportTokenizer() { Start(); }
    // True when b ended a line; Line() holds it until the next call.
    bool Feed(unsigned char b);
    // The end of the input: true when it ended a last line.
    bool Finish();
    const ImportLine& Line() const { return line_; }

private:
    void Start();
    void Append(char16_t c);
    ImportLine line_;
    int column_ = 0;
    bool any_ = false;    // the line has a byte other than LF
    bool ended_ = false;  // line_ is a finished line
};

// Every line of a text held in memory (tests and the fuzz target).
std::vector<ImportLine> ParseImportText(std::string_view bytes);

// "Ferndat", letters A to Z compared without regard to case.
bool IsFerndat(std::u16string_view loggerType);

enum ImportAnswer { IMPORT_YES, IMPORT_NO, IMPORT_CANCEL };

enum ImportRefusal {
    IMPORT_KEY_UNSAFE,    // the owner or number cannot name a folder (characters, path length)
    IMPORT_KEY_TOO_LONG,  // owner above 7 or number above 22 characters
};

class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;
    // "Station %s %s %s importieren?"
    virtual ImportAnswer AskStation(const STATION& s) = 0;
    // "Soll Typ %s (%s %s %s)wirklich importiert werden?"
    virtual ImportAnswer AskType(const ImportLine& line) = 0;
    // A line refused before any question; nothing is stored for it.
    virtual void ReportRefused(const ImportLine& line, ImportRefusal why) = 0;
};

enum ImportOutcome { IMPORT_DONE, IMPORT_CANCELLED, IMPORT_NO_REGISTER, IMPORT_READ_FAILED, IMPORT_NO_MEMORY };

// The bytes of the import file: fills buf with up to n bytes and returns
// how many, 0 at the end, -1 when the file cannot be read on.
using ImportReader = std::function<long(char* buf, std::size_t n)>;

// Reads the lines, asks for each and appends every confirmed station to the
// register (g_StationListPath, created when missing) as soon as it is
// confirmed. Stations appended before a cancel, a read error or a lack of
// memory stay in the register.
ImportOutcome ImportIntoRegister(const ImportReader& read, ImportQuestions& ask);
ImportOutcome ImportIntoRegister(std::string_view bytes, ImportQuestions& ask);
