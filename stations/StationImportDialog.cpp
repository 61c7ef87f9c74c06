/*
 * The window side of the station import: it lets the user choose a file, streams it into
 * ImportIntoRegister and shows the outcome. BoxQuestions answers the import's callbacks with modal
 * message boxes, so the import stands still until the user has replied. The result tells the
 * caller only whether a station question was cancelled; errors are shown here and still give 1.
 */
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "stations/Paths.h"
#include "stations/StationDialogs.h"
#include "stations/StationImport.h"

#include <new>
#include <string>

namespace {

// Keeps only the owner window for its boxes, and lives on the stack of Import for the length of
// one run.
class BoxQuestions : public ImportQuestions {
public:
    explicit BoxQuestions(Window owner) : owner_(owner) {}

    ImportAnswer AskStation(const STATION& s) override {
        // Copied into strings because %s needs a terminating zero, which a view does not promise.
        std::u16string o(SlotView(s.owner)), n(SlotView(s.stationNumber)), name(SlotView(s.stationName));
        return Answer(Format(u"Station %s %s %s importieren?", o.c_str(), n.c_str(), name.c_str()), u"Import-Frage");
    }
    ImportAnswer AskType(const ImportLine& l) override {
        const STATION& s = l.station;
        std::u16string o(SlotView(s.owner)), n(SlotView(s.stationNumber)), name(SlotView(s.stationName));
        return Answer(Format(u"Soll Typ %s (%s %s %s)wirklich importiert werden?", l.loggerType.c_str(), o.c_str(),
                             n.c_str(), name.c_str()),
                      u"Import-Frage 2");
    }
    void ReportRefused(const ImportLine& l, ImportRefusal why) override {
        std::u16string o(SlotView(l.station.owner)), n(SlotView(l.station.stationNumber));
        // The slot holds only the part of a too long key that fitted, hence the "..." after the
        // number in the first text.
        std::u16string text =
            why == IMPORT_KEY_TOO_LONG
                ? Format(u"Station %s %s... wird nicht importiert:\r\nDer Datenherr darf h\u00F6chstens 7 und die "
                         u"Stationsnummer h\u00F6chstens 22 Zeichen lang sein.",
                         o.c_str(), n.c_str())
                : Format(u"Station %s %s wird nicht importiert:\r\nDatenherr und Stationsnummer d\u00FCrfen die "
                         u"Zeichen %s nicht enthalten, und der Pfad der Station muss kurz genug sein.",
                         o.c_str(), n.c_str(), kUnsafeKeyCharsText);
        ShowMessage(owner_, text, u"Import", BOX_OK | BOX_ICON_ERROR);
    }

private:
    ImportAnswer Answer(const std::u16string& text, const char16_t* caption) {
        int a = ShowMessage(owner_, text, caption, BOX_YESNOCANCEL | BOX_ICON_QUESTION);
        // Whatever is neither Yes nor No counts as Cancel, so an unexpected result stops the
        // import rather than storing a station.
        return a == ID_YES ? IMPORT_YES : (a == ID_NO ? IMPORT_NO : IMPORT_CANCEL);
    }
    Window owner_;
};

void Finished(Window owner) { ShowMessage(owner, u"Import beendet!", u"Info", BOX_OK); }

void NoMemory(Window owner) {
    ShowMessage(owner,
                u"Nicht gen\u00FCgend Speicher: der Import wurde abgebrochen.\r\nDie bereits importierten "
                u"Stationen bleiben im Verzeichnis.",
                u"Import", BOX_OK | BOX_ICON_ERROR);
}

int Import(Window owner) {
    FileRequest req;
    req.title = u"Open File";
    req.filter = u"All (*.*)|*.*";
    req.pathMustExist = true;
    req.maxChars = 255;
    // Leaving the file dialog without a choice counts as a normal end: the closing message appears
    // and the result is 1, since 0 is kept for a cancelled station question.
    if (!ChooseOpenFile(owner, req)) {
        Finished(owner);
        return 1;
    }
    // created empty when it does not exist, as a typed name asks for
    FileHandle f = FileOpen(req.fileName, FILE_READ | FILE_OPEN_ALWAYS);
    // Returns before the closing message, as no import has begun. The error box is the only one
    // shown.
    if (f == kNoFile) {
        ShowMessage(owner, ResourceString(40019), nullptr, BOX_OK | BOX_ICON_ERROR);
        return 1;
    }
    // Closes the file on every way out: the early return after a cancel, the normal end, and an
    // exception thrown while a message is built.
    struct Closer {
        FileHandle f;
        ~Closer() { FileClose(f); }
    } closer{f};
    BoxQuestions ask(owner);
    // The reader hands on FileRead's result unchanged, so its count, 0 and negative values drive
    // the import loop directly.
    switch (ImportIntoRegister([f](char* buf, std::size_t n) { return FileRead(f, buf, n); }, ask)) {
    case IMPORT_CANCELLED:
        ShowMessage(owner, u"Import Abgebrochen", u"Info", BOX_OK);
        return 0;
    case IMPORT_READ_FAILED:
        ShowMessage(owner, u"Die Importdatei konnte nicht bis zu ihrem Ende gelesen werden!", u"Import",
                    BOX_OK | BOX_ICON_ERROR);
        break;
    // Memory failures during the import, including those while a question's text is formatted,
    // arrive as this outcome. Unlike them, a failure in the file dialog or in the closing messages
    // reaches the catch in ImportStations.
    case IMPORT_NO_MEMORY:
        NoMemory(owner);
        break;
    case IMPORT_NO_REGISTER:
    case IMPORT_DONE:
        break;
    }
    Finished(owner);
    return 1;
}

}  // namespace

int ImportStations(Window owner) {
    // whatever runs short of memory, the import ends with a word, not with the program
    try {
        return Import(owner);
    } catch (const std::bad_alloc&) {
        NoMemory(owner);
        return 1;
    }
}
