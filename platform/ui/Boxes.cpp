// Message boxes and common dialogs.
#include "platform/ui/KitInternal.h"

#include "platform/Build.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TestDriver.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace kit {
namespace {

// The top-level window around the owner, so a control may be passed as owner too. An unknown id or
// a record without a widget gives null, and the dialog then has no parent.
QWidget* OwnerWidget(Window owner) {
    WinRec* r = Find(owner);
    return r && r->widget ? r->widget->window() : nullptr;
}

// The answer of a box closed without a button click. The low four bits of the style select the
// button set; a set without Cancel answers No or OK instead.
int EscapeAnswer(unsigned style) {
    switch (style & 0xF) {
    case BOX_YESNO: return ID_NO;
    case BOX_OKCANCEL:
    case BOX_YESNOCANCEL: return ID_CANCEL;
    default: return ID_OK;
    }
}

// The handheld's screen is this wide; its boxes wrap their text to fit.
constexpr int kHandheldScreenWidth = 240;

class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // The base class must run first, since its own sizing would undo the fitted size.
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);  // sizes the box for a desktop screen
        if (kHandheld) FitScreen();
    }
    // Qt sizes the box again on its own occasions (a long caption among them)
    void resizeEvent(QResizeEvent* e) override {
        QMessageBox::resizeEvent(e);
        // setFixedSize in FitScreen can lead back here; fitting_ stops that recursion, and the
        // width test leaves a box that already fits alone.
        if (kHandheld && width() > kHandheldScreenWidth && !fitting_) FitScreen();
    }

private:
    bool fitting_ = false;
    // Narrows the buttons and wraps the text first, then measures the layout and fixes the box at
    // that size.
    void FitScreen() {
        fitting_ = true;
        // A label 50 pixels wide gives a button of 66; one of 10 would give 26 and is raised to
        // 40, so that it can still be hit.
        for (QPushButton* b : findChildren<QPushButton*>())
            b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(b->text()) + 16, 40));
        // This is the object name Qt gives the text label. Unwrapped, its longest line would set
        // the minimum width of the box.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setWordWrap(true);
        // Recomputes the layout, so that the sizes read below include the new button widths and
        // the wrapping.
        layout()->activate();
        // The width stays within 120 to 240: a minimum of 90 becomes 120, one of 300 becomes 240.
        // The height follows from the width, because wrapped text needs more lines in a narrower
        // box.
        const int width = std::min(std::max(layout()->totalMinimumSize().width(), 120), kHandheldScreenWidth);
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        fitting_ = false;
    }
};

// Must run on the UI thread; ShowMessage sees to that. A null caption gives the default caption,
// an empty one stays empty.
int ShowMessageOnUi(Window owner, std::u16string_view text, const char16_t* caption, unsigned style,
                    bool fromWorker) {
    std::u16string cap = caption ? std::u16string(caption) : std::u16string(kDefaultBoxCaption);
    MessageBox box(OwnerWidget(owner));
    box.setWindowTitle(ToQ(cap));
    box.setTextFormat(Qt::PlainText);
    box.setText(LineBreaks(text));
    switch (style & 0xF0) {
    case BOX_ICON_ERROR: box.setIcon(QMessageBox::Critical); break;
    case BOX_ICON_QUESTION: box.setIcon(QMessageBox::Question); break;
    case BOX_ICON_INFO: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // For buttons added by label, exec returns no usable id, so the clicked button is looked up
    // here.
    std::map<QAbstractButton*, int> ids;
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, int id) {
        QPushButton* b = box.addButton(label, role);
        ids[b] = id;
        return b;
    };
    switch (style & 0xF) {
    case BOX_YESNO:
        box.setDefaultButton(add(QStringLiteral("&Ja"), QMessageBox::YesRole, ID_YES));
        // No escape button is set here: Qt takes the single button with NoRole for it, which
        // agrees with EscapeAnswer.
        add(QStringLiteral("&Nein"), QMessageBox::NoRole, ID_NO);
        break;
    case BOX_YESNOCANCEL:
        box.setDefaultButton(add(QStringLiteral("&Ja"), QMessageBox::YesRole, ID_YES));
        add(QStringLiteral("&Nein"), QMessageBox::NoRole, ID_NO);
        box.setEscapeButton(add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, ID_CANCEL));
        break;
    case BOX_OKCANCEL:
        box.setDefaultButton(add(QStringLiteral("OK"), QMessageBox::AcceptRole, ID_OK));
        box.setEscapeButton(add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, ID_CANCEL));
        break;
    default:
        // Unknown button sets end up here too, as a box with OK alone that Escape also answers
        // with ID_OK.
        box.setEscapeButton(add(QStringLiteral("OK"), QMessageBox::AcceptRole, ID_OK));
        break;
    }
    box.setWindowModality(Qt::ApplicationModal);

    BoxRecord rec{owner, std::u16string(text), cap, style, 0, fromWorker, {}};
    TestDriver* drv = Driver();
    // state shared with the queued answer, which may outlive the box
    struct Answer {
        QMessageBox* box;
        std::map<QAbstractButton*, int> ids;
        int button;
        std::function<void()> whileOpen;
        Size size;
    };
    // Starts with the escape answer, which stands if the driver gives none.
    auto state = std::make_shared<Answer>(Answer{&box, ids, EscapeAnswer(style), {}, {}});
    if (drv) {
        std::optional<int> a = drv->BoxAnswer(rec, state->whileOpen);
        if (a) state->button = *a;
        // answer from inside the box's own loop, so that it serves the queue meanwhile
        PostCall([state] {
            // The box is null once exec has returned. It is tested again after whileOpen, which
            // may run code that closes the box.
            if (!state->box) return;
            state->size = {state->box->frameGeometry().width(), state->box->frameGeometry().height()};
            if (state->whileOpen) state->whileOpen();
            if (!state->box) return;
            for (auto& [b, id] : state->ids)
                if (id == state->button) {
                    // A click takes the same path as a user's, so clickedButton below finds the
                    // button.
                    b->click();
                    return;
                }
            // No button has the wanted id, such as ID_YES in a box with OK alone. The box closes
            // without a click and the result falls back to EscapeAnswer.
            state->box->reject();
        });
    }
    // PushModal and PopModal must stay paired around exec, here and in the dialogs below.
    PushModal(kNoWindow);
    box.exec();
    PopModal();
    // Tells an answer still in the queue that the box is gone; without it that call would use a
    // dangling pointer.
    state->box = nullptr;
    int result = EscapeAnswer(style);
    // Closing by Escape counts as a click on the escape button; without any click the preset
    // answer stays.
    if (QAbstractButton* c = box.clickedButton(); c && ids.count(c)) result = ids[c];
    if (drv) {
        rec.answer = result;
        rec.size = state->size;
        drv->RecordBox(rec);
        ResumeParked();
    }
    return result;
}

// Only the separators change: "/data/a.txt" becomes "\data\a.txt", with no drive letter added.
std::u16string ToProgramPath(const QString& host) {
    QString p = host;
    p.replace(u'/', u'\\');
    return FromQ(p);
}

QString FilterFor(std::u16string_view f) {
    // "Name|pattern|Name|pattern" to Qt's "Name (pattern);;..."
    QStringList parts = ToQ(f).split(u'|');
    QStringList out;
    // Takes the parts in pairs and drops a leftover one, such as the empty part after a closing
    // bar. "Text|*.txt;*.log|" gives "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pat = parts[i + 1];
        pat.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + pat + u')';
    }
    return out.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> MakeFileDialog(Window owner, const FileRequest& req, bool save) {
    auto dlg = std::make_unique<QFileDialog>(OwnerWidget(owner), ToQ(req.title));
    // Qt's own dialog is made of widgets, which is what lets FileDialogButtonTexts find its
    // buttons.
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!req.filter.empty()) dlg->setNameFilter(FilterFor(req.filter));
    if (!req.defaultExt.empty()) dlg->setDefaultSuffix(ToQ(req.defaultExt));
    if (!req.fileName.empty()) dlg->selectFile(QString::fromStdString(HostPath(req.fileName)));
    return dlg;
}

// Changes req.fileName only on success, so a cancelled dialog leaves the caller's name as it was.
// With a test driver no dialog is built.
bool ChooseFile(Window owner, FileRequest& req, bool save) {
    if (TestDriver* drv = Driver()) {
        auto a = drv->TakeFile(req);
        // A missing answer and an answer without a path both count as cancelled.
        if (!a || !*a) return false;
        std::u16string path = **a;
        if (path.size() > req.maxChars) path.resize(req.maxChars);
        req.fileName = path;
        return true;
    }
    std::unique_ptr<QFileDialog> dlg = MakeFileDialog(owner, req, save);
    PushModal(kNoWindow);
    bool ok = dlg->exec() == QDialog::Accepted && !dlg->selectedFiles().isEmpty();
    PopModal();
    if (!ok) return false;
    std::u16string path = ToProgramPath(dlg->selectedFiles().first());
    if (path.size() > req.maxChars) path.resize(req.maxChars);
    req.fileName = path;
    return true;
}

}  // namespace

void PaintPageSetupForTest() {
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dlg(&printer);
    // Renders the dialog into a pixmap without showing it and drops the picture; running the paint
    // code is the whole effect.
    dlg.grab();
}

// Builds the dialog from an empty request and reads it without showing it. The texts keep their
// "&" shortcut marks.
std::vector<std::u16string> FileDialogButtonTexts(bool save) {
    std::vector<std::u16string> out;
    std::unique_ptr<QFileDialog> dlg = MakeFileDialog(kNoWindow, FileRequest{}, save);
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) out.push_back(FromQ(b->text()));
    return out;
}

}  // namespace kit

using namespace kit;

int ShowMessage(Window owner, std::u16string_view text, const char16_t* caption, unsigned style) {
    // Tested before the thread check, so that a worker gets 0 at once and does not reach CallOnUi
    // after the UI has ended.
    if (UiEnded()) return 0;
    if (OnUiThread()) return ShowMessageOnUi(owner, text, caption, style, false);
    // The worker's text and caption are copied into the call. A separate flag keeps a null caption
    // apart from an empty one, since only null selects the default.
    std::u16string t(text);
    std::u16string cap = caption ? std::u16string(caption) : std::u16string();
    bool hasCaption = caption != nullptr;
    return static_cast<int>(CallOnUi([=]() -> intptr_t {
        return ShowMessageOnUi(owner, t, hasCaption ? cap.c_str() : nullptr, style, true);
    }));
}

bool ChooseOpenFile(Window owner, FileRequest& req) {
    // Off the UI thread the function calls itself again over there. Capturing by reference relies
    // on CallOnUi returning only after the call has run, as its result is needed here.
    if (!OnUiThread()) return CallOnUi([&]() -> intptr_t { return ChooseOpenFile(owner, req); }) != 0;
    return ChooseFile(owner, req, false);
}
bool ChooseSaveFile(Window owner, FileRequest& req) {
    if (!OnUiThread()) return CallOnUi([&]() -> intptr_t { return ChooseSaveFile(owner, req); }) != 0;
    return ChooseFile(owner, req, true);
}

bool ChooseColour(Window owner, COLORREF& colour, COLORREF (&custom)[16]) {
    if (!OnUiThread()) return CallOnUi([&]() -> intptr_t { return ChooseColour(owner, colour, custom); }) != 0;
    if (TestDriver* drv = Driver()) {
        auto a = drv->TakeColour();
        if (!a || !*a) return false;
        colour = **a;
        return true;
    }
    // Qt keeps the custom colours for the whole process, not per dialog, so they are loaded before
    // the dialog is built.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(int(ColorRed(custom[i])), int(ColorGreen(custom[i])), int(ColorBlue(custom[i]))));
    QColorDialog dlg(QColor(int(ColorRed(colour)), int(ColorGreen(colour)), int(ColorBlue(colour))), OwnerWidget(owner));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    PushModal(kNoWindow);
    bool ok = dlg.exec() == QDialog::Accepted;
    PopModal();
    // Copied back before the test for cancel, so custom colours defined in the dialog are kept
    // even when no colour is chosen.
    for (int i = 0; i < 16; ++i) {
        QColor c = QColorDialog::customColor(i);
        custom[i] = RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()));
    }
    if (!ok) return false;
    QColor c = dlg.selectedColor();
    colour = RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()));
    return true;
}

bool ShowPageSetup(Window owner, PageSetup& setup) {
    if (!OnUiThread()) return CallOnUi([&]() -> intptr_t { return ShowPageSetup(owner, setup); }) != 0;
    if (TestDriver* drv = Driver()) {
        // The answer is a function that edits setup itself; an empty function or a false result
        // counts as cancelled.
        auto answer = drv->TakePageSetup();
        if (!answer || !answer(setup)) return false;
        setup.owner = static_cast<intptr_t>(owner);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (setup.mode) {
        // The length is bounded by the field's 32 characters, so a full field needs no terminator.
        // An empty name keeps the default printer.
        std::u16string_view name(setup.mode->deviceName, TextLen(setup.mode->deviceName, 32));
        if (!name.empty()) printer.setPrinterName(ToQ(name));
        SetPaper(printer, setup.mode->paperSize);
        printer.setPageOrientation(setup.mode->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // Margins are held in hundredths of a millimetre: 2500 becomes 25 mm. They come after paper
    // and orientation, because Qt checks margins against the current page.
    printer.setPageMargins(QMarginsF(setup.margins.left / 100.0, setup.margins.top / 100.0, setup.margins.right / 100.0,
                                     setup.margins.bottom / 100.0),
                           QPageLayout::Millimeter);
    QPageSetupDialog dlg(&printer, OwnerWidget(owner));
    PushModal(kNoWindow);
    bool ok = dlg.exec() == QDialog::Accepted;
    PopModal();
    if (!ok) return false;
    QPageLayout layout = printer.pageLayout();
    QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // The conversion back cuts off fractions: 12.347 mm becomes 1234.
    setup.margins = {int(m.left() * 100), int(m.top() * 100), int(m.right() * 100), int(m.bottom() * 100)};
    // The full rectangle follows the orientation, so A4 in landscape gives 29700 by 21000.
    QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    setup.paper = {int(paper.width() * 100), int(paper.height() * 100)};
    if (setup.mode) {
        setup.mode->orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
        // A paper size without a Windows id keeps the old number in mode; setup.paper still holds
        // the measured size.
        if (const int id = layout.pageSize().windowsId(); id > 0) setup.mode->paperSize = static_cast<std::int16_t>(id);
        std::u16string name = FromQ(printer.printerName());
        // At most 31 characters are copied into a field cleared beforehand, so the name ends in a
        // zero and nothing of a longer old name remains.
        std::size_t n = std::min<std::size_t>(name.size(), 31);
        std::fill(std::begin(setup.mode->deviceName), std::end(setup.mode->deviceName), u'\0');
        std::copy_n(name.data(), n, setup.mode->deviceName);
    }
    setup.owner = static_cast<intptr_t>(owner);
    return true;
}

namespace {

// The file entry of Qt's print dialog is the last line of its printer list.
struct PrintDialogParts {
    QComboBox* printers = nullptr;
    QLineEdit* file = nullptr;
    // The count is tested because an empty list has index -1, which would equal count - 1 and pass
    // for the file entry.
    bool ToFile() const { return printers && printers->count() > 0 && printers->currentIndex() == printers->count() - 1; }
};

// Finds the parts by the object names Qt gives them. Either pointer may be null, so users test
// before use.
PrintDialogParts PartsOf(QPrintDialog& dlg) {
    return {dlg.findChild<QComboBox*>(QStringLiteral("printers")), dlg.findChild<QLineEdit*>(QStringLiteral("filename"))};
}

// The test driver's answer, given inside the shown dialog.
void AnswerOnScreen(QPrintDialog& dlg, const std::function<bool(std::u16string&)>& answer) {
    PrintDialogParts parts = PartsOf(dlg);
    // The answer function gets the file name on show, or an empty string while a real printer is
    // selected.
    std::u16string file = parts.ToFile() && parts.file ? FromQ(parts.file->text()) : std::u16string();
    const std::u16string shown = file;
    if (!answer(file)) {
        dlg.reject();
        return;
    }
    // Only a new, non-empty name switches the dialog to the file entry; an unchanged one leaves
    // the selected printer alone.
    if (file != shown && !file.empty() && parts.printers && parts.file) {
        parts.printers->setCurrentIndex(parts.printers->count() - 1);
        parts.file->setText(ToQ(file));
    }
    // Through the dialog's own button, which checks the file first.
    if (auto* box = dlg.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            ok->click();
            return;
        }
    // Reached only when the dialog has no OK button to click.
    dlg.accept();
}

bool RunPrintDialog(Window owner, PrintRequest& req, const std::function<bool(std::u16string&)>* onScreen) {
    QPrinter printer(QPrinter::HighResolution);
    // Where a file stands in for the printer, the dialog shows that file.
    if (const std::u16string file = PrintFileOverride(); !file.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQ(file));
    }
    QPrintDialog dlg(&printer, OwnerWidget(owner));
    // The zero timer fires once exec runs its loop, so the answer meets a shown dialog. With dlg
    // as context the call is dropped if the dialog goes first; onScreen must stay valid until exec
    // returns.
    if (onScreen) QTimer::singleShot(0, &dlg, [&dlg, onScreen] { AnswerOnScreen(dlg, *onScreen); });
    PushModal(kNoWindow);
    bool ok = dlg.exec() == QDialog::Accepted;
    PopModal();
    if (!ok) return false;
    req.printerName = FromQ(printer.printerName());
    // Cleared first, so that a file name from an earlier request does not stick to a real printer.
    req.outputFile.clear();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        req.outputFile = FromQ(printer.outputFileName());
    req.copies = printer.copyCount();
    // The context is opened with a default page setup for the printer and file just chosen.
    if (req.wantContext) {
        PageSetup s;
        req.context = OpenPrinter(s, {req.printerName, req.outputFile});
    }
    return true;
}

}  // namespace

bool ShowPrintDialog(Window owner, PrintRequest& req) {
    if (!OnUiThread()) return CallOnUi([&]() -> intptr_t { return ShowPrintDialog(owner, req); }) != 0;
    if (TestDriver* drv = Driver()) {
        TestDriver::PrintAnswer answer = drv->TakePrint();
        // An onScreen answer runs the real dialog and works inside it; a scripted one fills req
        // without any dialog. With neither, the request counts as cancelled.
        if (answer.onScreen) return RunPrintDialog(owner, req, &answer.onScreen);
        if (!answer.scripted || !answer.scripted(req)) return false;
        // A context the script has put in itself is kept.
        if (req.wantContext && !req.context) req.context = OpenPrinter(PageSetup{}, {req.printerName, req.outputFile});
        return true;
    }
    return RunPrintDialog(owner, req, nullptr);
}
