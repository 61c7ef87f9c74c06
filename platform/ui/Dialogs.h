// Message boxes and the common dialogs.
#pragma once

#include "platform/Color.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <string_view>

// ---- Message boxes -----------------------------------------------------------
enum : unsigned {
    BOX_OK = 0x0,
    BOX_OKCANCEL = 0x1,
    BOX_YESNOCANCEL = 0x3,
    BOX_YESNO = 0x4,
    BOX_ICON_ERROR = 0x10,
    BOX_ICON_QUESTION = 0x20,
    BOX_ICON_INFO = 0x40,
};
// The caption used when none is given.
inline constexpr std::u16string_view kDefaultBoxCaption = u"Fehler";
// Shows a modal box, owned by owner (kNoWindow: none); caption null gives the
// default caption. "\r\n", "\r" and "\n" break lines. Returns ID_OK, ID_YES,
// ID_NO or ID_CANCEL (Escape or the close box: ID_CANCEL, or ID_NO for a
// Yes/No box, ID_OK for an OK box). Any thread: a worker's box is shown on the
// UI thread while the worker waits; after the main loop it returns 0 at once.
int ShowMessage(Window owner, std::u16string_view text, const char16_t* caption, unsigned style);

// The common dialogs below may be called from any thread (print jobs): a
// worker's call runs on the UI thread while the worker waits.

// ---- File names ----------------------------------------------------------------
// Paths are program paths ("\" separators); a host path comes back with its
// "/" turned into "\", which maps to the same host file again.
struct FileRequest {
    std::u16string title;
    std::u16string filter;     // pairs "Text (*.txt)|*.txt|Alle|*.*"; empty: none
    std::u16string fileName;   // proposed name (may carry a folder); the result
    std::u16string defaultExt; // appended when the user typed no extension
    bool pathMustExist = false;
    bool fileMustExist = false;
    std::size_t maxChars = 1023;  // the result is cut to this many code units
};
bool ChooseOpenFile(Window owner, FileRequest& req);
bool ChooseSaveFile(Window owner, FileRequest& req);

// ---- Colour ----------------------------------------------------------------------
// colour is the start colour and the result; custom holds the 16 custom colours,
// which the chooser may change and which the caller keeps between uses.
bool ChooseColour(Window owner, COLORREF& colour, COLORREF (&custom)[16]);

// ---- Page set-up and print -------------------------------------------------------
// The page set-up dialog on setup (its mode, margins); OK stores the choices
// into setup (owner := owner) and gives true.
bool ShowPageSetup(Window owner, PageSetup& setup);
struct PrintRequest {
    bool wantContext = false;
    std::unique_ptr<PrinterContext> context;  // filled on OK when wantContext
    std::u16string printerName;               // the chosen printer
    std::u16string outputFile;                // a file chosen instead (PDF); empty for a printer
    int copies = 1;
};
bool ShowPrintDialog(Window owner, PrintRequest& req);
