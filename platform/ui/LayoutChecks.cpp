// The test driver's layout checks: how much room a control gives its text,
// and what a text needs in it.
#include "platform/ui/KitInternal.h"

#include "platform/ui/TestDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace kit {

// Fits the measuring to the widget's class, since each class asks Qt differently for the room left
// beside borders and indicators. False means nothing was measured: no widget, a class not handled
// here, or no text. Read fit only after true, because need may be filled in before the empty text
// is noticed.
bool MeasureControlText(WinRec* c, TextFit& fit) {
    QWidget* w = c->widget;
    if (!w) return false;
    QString shown;
    int room = 0;
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        shown = l->text();
        QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        // A negative indent is QLabel's automatic one. With a frame it is half an "x" less the
        // margin, so an "x" of 8 pixels and a margin of 1 give 3 pixels.
        if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(u'x') / 2 - l->margin();
        room = cr.width();
        if (indent > 0) {
            if (l->alignment() & Qt::AlignLeft) room -= indent;
            if (l->alignment() & Qt::AlignRight) room -= indent;
        }
        if (l->wordWrap()) {
            // The height of 10000 leaves the text free to wrap downwards, so only the width limits
            // it. The two heights are set for wrapped labels alone.
            QRect need = fm.boundingRect(QRect(0, 0, std::max(room, 1), 10000), Qt::TextWordWrap, shown);
            fit.needHeight = need.height();
            fit.roomHeight = cr.height();
            fit.need = need.width();
        } else {
            fit.need = fm.horizontalAdvance(shown);
        }
    } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(pb);
        o.text = pb->text();
        o.features = pb->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
        if (pb->isDefault()) o.features |= QStyleOptionButton::DefaultButton;
        room = pb->style()->subElementRect(QStyle::SE_PushButtonContents, &o, pb).width();
        shown = StaticDisplay(FromQ(pb->text()));
        fit.need = fm.horizontalAdvance(shown);
    } else if (auto* ab = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(ab);
        o.text = ab->text();
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        room = ab->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, ab).width();
        shown = StaticDisplay(FromQ(ab->text()));
        fit.need = fm.horizontalAdvance(shown);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // the title keeps the same distance from both edges of the frame
        room = g->width() - 2 * std::max(label.left(), 0);
        shown = StaticDisplay(FromQ(g->title()));
        fit.need = fm.horizontalAdvance(shown);
    } else {
        return false;
    }
    if (shown.isEmpty()) return false;
    fit.id = c->ctlId;
    fit.text = FromQ(shown);
    fit.room = room;
    return true;
}

// The layout is forced first so that the scroll bar's range matches the present lines. A viewport
// of 200 pixels with a bar maximum of 40 reaches 200 + 40 - 4 = 236.
int ListReach(WinRec* c) {
    auto* lw = qobject_cast<QListWidget*>(c->widget);
    if (!lw) return 0;
    lw->doItemsLayout();
    QScrollBar* bar = lw->horizontalScrollBar();
    const int sideways = bar->isVisibleTo(lw) ? bar->maximum() : 0;
    return lw->viewport()->width() + sideways - 2 * kListMargin;
}

int FirstShownChar(WinRec* c) {
    QLineEdit* le = qobject_cast<QLineEdit*>(c->widget);
    if (auto* cb = qobject_cast<QComboBox*>(c->widget)) le = cb->lineEdit();
    if (!le) return -1;
    // Probes three pixels inside the left edge, at mid height, for the character there. A combo
    // without an edit field has no line edit and has already given -1.
    const QRect cr = le->contentsRect();
    return le->cursorPositionAt(QPoint(cr.left() + 3, cr.center().y()));
}

bool HasTitleBar(WinRec* w) {
    return w->widget && w->widget->isWindow() && !(w->widget->windowFlags() & Qt::FramelessWindowHint);
}

TextFit MeasureListLine(WinRec* c, std::u16string_view line) {
    TextFit fit;
    fit.id = c->ctlId;
    fit.text = std::u16string(line);
    auto* lw = qobject_cast<QListWidget*>(c->widget);
    if (!lw) return fit;
    fit.need = LineWidth(c, ToQ(line), lw->font());
    // Starts from the contents rectangle, not the viewport, so the result does not depend on
    // whether the vertical bar shows just now. With 200 pixels and a bar of 16, a CTL_VSCROLL list
    // has 200 - 4 - 16 = 180.
    int room = lw->contentsRect().width() - 2 * kListMargin;
    // a list that scrolls loses the width of its bar once it has enough lines
    if (c->style & CTL_VSCROLL) room -= lw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lw);
    fit.room = room;
    fit.scrolls = (c->style & CTL_HSCROLL) != 0;
    return fit;
}

}  // namespace kit
