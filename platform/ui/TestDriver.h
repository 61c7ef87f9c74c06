// The test driver: plays the user. It answers modal dialogs by template
// number with a script, message boxes by their text, the common dialogs with
// prepared answers, and runs the test clock. While a driver exists the kit's
// clock stands still unless the driver advances it, so 10 s watchdogs take no
// real time. One driver at a time, on the UI thread.
#pragma once

#include "platform/Color.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum DriverKey : int { KEY_ENTER = 1, KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_TAB, KEY_SPACE };

class TestDriver;

// Steps run one after another inside the dialog's own modal loop, each one
// after the messages that the previous step caused have been handled.
class DialogScript {
public:
    DialogScript& Type(int id, std::u16string_view text);  // replaces the text, as typed
    DialogScript& Click(int id);                           // button, check box, radio
    DialogScript& Pick(int id, int index);                 // list/combo line by mouse
    DialogScript& PickText(int id, std::u16string_view prefix);  // first line so beginning
    DialogScript& DoubleClick(int id, int index);
    DialogScript& Key(int key);                            // to the focused control
    DialogScript& Scroll(int id, unsigned code, int thumb = 0);
    DialogScript& Mouse(int x, int y, bool doubleClick = false);  // left click in the client area
    DialogScript& Menu(int command);                       // menu command to the window
    DialogScript& Close();                                 // the close box
    DialogScript& Wait(unsigned ms);                       // runs the test clock
    DialogScript& Do(std::function<void(Window)> step);    // anything, e.g. checks
    // After the last step the dialog must have ended; otherwise the driver
    // notes a problem and ends it (command 2, then EndDialog -1).

private:
    friend class TestDriver;
    std::deque<std::function<void(Window)>> steps_;
    TestDriver* driver_ = nullptr;
};

struct BoxRecord {
    Window owner = kNoWindow;
    std::u16string text;
    std::u16string caption;
    unsigned style = 0;
    int answer = 0;
    bool fromWorker = false;
    Size size;  // outer pixels while it was shown
    unsigned buttons() const { return style & 0xF; }  // BOX_OK, BOX_YESNO, BOX_YESNOCANCEL
    unsigned icon() const { return style & 0xF0; }    // 0 or BOX_ICON_*
};

// A control's text as the kit lays it out: the pixels the text needs in the
// control's font and the pixels the control leaves for it (width; for a
// multi-line static also the height of the wrapped text).
struct TextFit {
    int templateId = 0;
    int id = 0;
    std::u16string text;  // as shown: "&" marks removed
    int need = 0, room = 0;
    int needHeight = 0, roomHeight = 0;
    bool scrolls = false;  // a list that scrolls sideways to the rest of a line
    bool Fits() const { return need <= room && needHeight <= roomHeight; }
};

struct DialogRecord {
    int templateId = 0;
    Window hDlg = kNoWindow;
    Window owner = kNoWindow;
    intptr_t result = 0;
    bool scripted = false;
};

class TestDriver {
public:
    TestDriver();
    ~TestDriver();  // destroys windows left over, resets the clock and the hooks
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;
    static TestDriver* Current();
    // Runs as each driver ends, once it has cleared up, while it can still
    // be read; the test support's check fails the running test when the
    // driver ended with problems.
    using EndCheck = void (*)(const TestDriver& ending);
    static void SetEndCheck(EndCheck check);

    // ---- Scripts ----
    // Script for the next opening of a template (each call queues one more).
    DialogScript& OnDialog(int templateId);
    // Steps run as soon as the main loop runs (main window, menus).
    DialogScript& OnMainLoop();

    // ---- Boxes ----
    // The first rule whose text is contained in the box's text answers it with
    // button; times 0 keeps the rule for ever. whileOpen runs inside the box's
    // loop before the answer (the loop keeps serving messages meanwhile).
    void AnswerBox(std::u16string_view textPart, int button, int times = 1,
                   std::function<void()> whileOpen = {});
    const std::vector<BoxRecord>& Boxes() const { return boxes_; }
    std::vector<BoxRecord> TakeBoxes();  // returns and clears

    // ---- Common dialogs ---- (nullopt / false: the user cancels)
    void AnswerFile(std::optional<std::u16string> path);
    void AnswerColour(std::optional<COLORREF> colour);
    void AnswerPageSetup(std::function<bool(PageSetup&)> answer);
    void AnswerPrint(std::function<bool(PrintRequest&)> answer);
    // The next print request shows the platform's own print dialog; answer
    // gets its output file (empty while a printer is chosen), may set
    // another (which chooses printing to that file) and gives true for OK.
    // The file must not exist yet: the dialog would ask to overwrite it.
    void AnswerPrintOnScreen(std::function<bool(std::u16string& outputFile)> answer);
    const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    int ColourRequests() const { return colourRequests_; }
    int PageSetupRequests() const { return pageSetupRequests_; }
    int PrintRequests() const { return printRequests_; }
    // Recording printers handed out by OpenPrinter, in order.
    const std::vector<std::shared_ptr<RecordingContext>>& Printouts() const { return printouts_; }
    void SetNoPrinter(bool none) { noPrinter_ = none; }
    // What DefaultPrinterName() gives under the driver (empty: no printer).
    void SetDefaultPrinter(std::u16string name) { defaultPrinter_ = std::move(name); }
    const std::u16string& DefaultPrinter() const { return defaultPrinter_; }
    // Print jobs get Qt's own printers instead of recording ones (set
    // RIVORA_PRINT_PDF, or choose a file, where the machine has no printer).
    void UseRealPrinters(bool real) { realPrinters_ = real; }
    bool UsesRealPrinters() const { return realPrinters_; }
    // What each real printer was made for: the printer name handed to Qt and
    // the output file, in order.
    const std::vector<PrintTarget>& RealPrinterTargets() const { return realTargets_; }

    // ---- Clock and loops ----
    std::uint32_t Now() const;
    // Moves the clock on, firing due timers in the order of their due times
    // and handling everything they cause before the next one.
    void Advance(unsigned ms);
    // Handles posted messages, worker sends and pending paints until idle.
    void Settle();
    // Keeps serving until pred holds; false when maxRealMs of real time passed
    // first (a safety net for broken tests, not a timing condition).
    bool PumpUntil(const std::function<bool()>& pred, int maxRealMs = 20000);

    // ---- User actions outside scripts ----
    void Type(Window hDlg, int id, std::u16string_view text);
    void Click(Window hDlg, int id);
    void Pick(Window hDlg, int id, int index);
    bool PickText(Window hDlg, int id, std::u16string_view prefix);
    void DoubleClick(Window hDlg, int id, int index);
    void Key(Window hWnd, int key);
    void Scroll(Window hDlg, int id, unsigned code, int thumb = 0);
    void Mouse(Window hWnd, int x, int y, bool doubleClick = false);
    void Menu(Window hWnd, int command);
    void Close(Window hWnd);
    // The same through the window system's own mouse events (press and
    // release on the control; on a list line when line >= 0; on a scroll
    // bar's first (0) or last (1) arrow).
    void SystemClick(Window hDlg, int id, int line = -1);

    // ---- Reading ----
    std::u16string Text(Window hDlg, int id) const;
    std::u16string SelectedText(Window hDlg, int id) const;  // of an edit
    int Caret(Window hDlg, int id) const;                     // of a one-line edit; -1 for others
    bool Visible(Window hDlg, int id) const;
    bool Enabled(Window hDlg, int id) const;
    bool Checked(Window hDlg, int id) const;
    std::vector<std::u16string> Lines(Window hDlg, int id) const;
    int Selection(Window hDlg, int id) const;
    const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }
    std::vector<int> DialogOrder() const;  // template ids in the order they opened
    std::vector<std::u16string> MenuTexts(Window hWnd) const;  // "&Datei/&Beenden", ...
    // Loops running now: modal dialogs, message boxes and common dialogs.
    std::size_t ModalDepth() const;

    // ---- Layout ----
    // Every static, button, check box, radio and group box of a dialog that has a text.
    std::vector<TextFit> TextFits(Window hDlg) const;
    // A line as list id of the dialog draws it (tabs expanded), against the
    // list's visible width (less its scroll bar when it has one).
    TextFit LineFit(Window hDlg, int id, std::u16string_view line) const;
    // Qt's German texts are installed, and the texts of the push buttons of
    // the file dialog as the kit sets it up (save or open).
    bool QtTextsGerman() const;
    // Qt's warnings on the UI thread while this driver lives.
    const std::vector<std::u16string>& QtWarnings() const { return qtWarnings_; }
    // Paints Qt's page set-up dialog as ShowPageSetup sets it up (without running it).
    void PaintPageSetupDialog();
    // Pixels of a line list id can bring into view (its width and how far it
    // scrolls sideways); the index of the first character an edit shows at
    // its left edge; whether a window has a title bar.
    int ListReach(Window hDlg, int id) const;
    int FirstShownChar(Window hDlg, int id) const;
    bool HasTitleBar(Window hWnd) const;
    std::vector<std::u16string> FileDialogButtons(bool save) const;

    // ---- Painting ----
    // Paints the window now into a recording (the window's real surface is not touched).
    RecordingContext PaintNow(Window hWnd);
    int PaintCount(Window hWnd) const;  // real paints delivered so far
    // The area (client pixels) the program asked to paint again since the
    // last call (the bounds of the areas given to InvalidateWindow).
    Rect TakeInvalidatedArea(Window hWnd);

    // Everything that went against the script: unscripted dialogs and boxes,
    // dialogs left open, unanswered common dialogs.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Scripts queued by OnDialog that no dialog has taken (yet).
    int UnusedScripts() const;

    // ---- Kit side (not for tests) ----
    void NoteProblem(std::string what);
    void NoteQtWarning(std::u16string what) { qtWarnings_.push_back(std::move(what)); }
    std::optional<int> BoxAnswer(const BoxRecord& box, std::function<void()>& whileOpen);
    void RecordBox(BoxRecord box) { boxes_.push_back(std::move(box)); }
    DialogScript* TakeScript(int templateId);
    void RecordDialog(const DialogRecord& r) { dialogs_.push_back(r); }
    void FinishDialog(Window hDlg, intptr_t result);
    std::optional<std::optional<std::u16string>> TakeFile(const FileRequest& req);
    std::optional<std::optional<COLORREF>> TakeColour();
    std::function<bool(PageSetup&)> TakePageSetup();
    struct PrintAnswer {
        std::function<bool(PrintRequest&)> scripted;
        std::function<bool(std::u16string&)> onScreen;
    };
    PrintAnswer TakePrint();  // both empty: no answer
    void NoteRealPrinter(PrintTarget t) { realTargets_.push_back(std::move(t)); }
    std::unique_ptr<PrinterContext> MakePrinter();
    DialogScript* MainLoopScript() { return mainLoop_.get(); }
    void StepScript(Window context);
    void Resume();
    void EndLeftOpen(Window hDlg);
    std::uint64_t ClockMs() const { return now_; }
    void MoveClock(unsigned ms);  // PauseUi: time passes, nothing fires

private:
    struct BoxRule {
        std::u16string part;
        int button;
        int times;
        std::function<void()> whileOpen;
    };
    std::map<int, std::deque<std::unique_ptr<DialogScript>>> scripts_;
    std::vector<std::unique_ptr<DialogScript>> usedScripts_;
    std::unique_ptr<DialogScript> mainLoop_;
    std::vector<BoxRule> boxRules_;
    std::vector<BoxRecord> boxes_;
    std::vector<DialogRecord> dialogs_;
    std::deque<std::optional<std::u16string>> fileAnswers_;
    std::deque<std::optional<COLORREF>> colourAnswers_;
    std::deque<std::function<bool(PageSetup&)>> pageSetupAnswers_;
    std::deque<PrintAnswer> printAnswers_;
    std::vector<FileRequest> fileRequests_;
    std::vector<std::shared_ptr<RecordingContext>> printouts_;
    int colourRequests_ = 0, pageSetupRequests_ = 0, printRequests_ = 0;
    bool noPrinter_ = false;
    bool realPrinters_ = false;
    std::vector<PrintTarget> realTargets_;
    std::u16string defaultPrinter_;
    std::vector<std::string> problems_;
    std::vector<std::u16string> qtWarnings_;
    std::map<Window, DialogScript*> active_;
    std::vector<Window> parked_;
    bool mainScriptStarted_ = false;
    std::uint64_t now_ = 0;
};
