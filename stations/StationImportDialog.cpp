#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "stations/Paths.h"
#include "stations/StationDialogs.h"
#include "stations/StationImport.h"

#include <string>

namespace {

class BoxQuestions : public ImportQuestions {
public:
    explicit BoxQuestions(Window owner) : owner_(owner) {}

    ImportAnswer AskStation(const STATION& s) override {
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
    void ReportUnusableKey(const STATION& s) override {
        std::u16string o(SlotView(s.owner)), n(SlotView(s.stationNumber));
        ShowMessage(owner_,
                    Format(u"Station %s %s wird nicht importiert:\r\nDatenherr und Stationsnummer d\u00FCrfen die "
                           u"Zeichen %s nicht enthalten, und der Pfad der Station muss kurz genug sein.",
                           o.c_str(), n.c_str(), kUnsafeKeyCharsText),
                    u"Import", BOX_OK | BOX_ICON_ERROR);
    }

private:
    ImportAnswer Answer(const std::u16string& text, const char16_t* caption) {
        int a = ShowMessage(owner_, text, caption, BOX_YESNOCANCEL | BOX_ICON_QUESTION);
        return a == ID_YES ? IMPORT_YES : (a == ID_NO ? IMPORT_NO : IMPORT_CANCEL);
    }
    Window owner_;
};

void Finished(Window owner) { ShowMessage(owner, u"Import beendet!", u"Info", BOX_OK); }

// The whole chosen file; false when it cannot be opened (created empty when
// it does not exist, as a typed name asks for).
bool ReadImportFile(std::u16string_view path, std::string& bytes) {
    FileHandle f = FileOpen(path, FILE_READ | FILE_OPEN_ALWAYS);
    if (f == kNoFile) return false;
    char buf[4096];
    long n;
    while ((n = FileRead(f, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<std::size_t>(n));
    FileClose(f);
    return n == 0;
}

}  // namespace

int ImportStations(Window owner) {
    FileRequest req;
    req.title = u"Open File";
    req.filter = u"All (*.*)|*.*";
    req.pathMustExist = true;
    req.maxChars = 255;
    if (!ChooseOpenFile(owner, req)) {
        Finished(owner);
        return 1;
    }
    std::string bytes;
    if (!ReadImportFile(req.fileName, bytes)) {
        ShowMessage(owner, ResourceString(40019), nullptr, BOX_OK | BOX_ICON_ERROR);
        return 1;
    }
    BoxQuestions ask(owner);
    switch (ImportIntoRegister(ParseImportText(bytes), ask)) {
    case IMPORT_CANCELLED:
        ShowMessage(owner, u"Import Abgebrochen", u"Info", BOX_OK);
        return 0;
    case IMPORT_NO_REGISTER:
    case IMPORT_DONE:
        break;
    }
    Finished(owner);
    return 1;
}
