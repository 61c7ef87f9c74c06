// The dialogs of the current-meter measurement: results, section parameters,
// vertical parameters, point measuring and the small dialogs around them.
#pragma once

#include "currentmeter/Ask.h"
#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/EdgeReductionIds.h"
#include "resources/ids/FluegelMeasParamIds.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/InsertPositionIds.h"
#include "resources/ids/MeasurePointsIds.h"
#include "resources/ids/VerticalGraphIds.h"
#include "resources/ids/VerticalParamIds.h"

#include <cstdint>

intptr_t FluegelResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t FluegelMeasParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t InsertPositionDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t EdgeReductionDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t VerticalParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t MeasurePointsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t VerticalGraphDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// The results dialog of template templateId, owned by owner: what
// OpenMeasurement opens through the wiring table.
int OpenFluegelResultsDialog(Window owner, int templateId);
// Forgets the measurement offered as template for a new one (the
// measurement overview, when it opens).
void ForgetFluegelTemplate();

// The results dialog whose list FluegelResultsIds::IDC_VERTICALS holds the verticals; each
// line's data is a heap copy of a VERTICAL owned by that dialog.
extern Window g_hVerticalList;
extern std::int32_t g_MeasLocked;    // 1: saves and closing write nothing
extern std::int32_t g_TemplateUsed;  // 1: this load took the last measurement as template
extern std::int32_t g_GaugeChanged;  // 1: the parameters dialog changed the gauge level
extern char16_t g_TemplatePath[256]; // the measurement closed last, offered as template

// Messages and questions of the core over the kit's message box: error
// icon, owned by the foreground window.
class KitAsker final : public Asker {
public:
    AskAnswer Ask(std::u16string_view text, std::u16string_view caption, AskButtons buttons) override;
};

// Dialog units of a graph's geometry to pixels; the handheld's templates are
// laid out in pixels, its graphs still in dialog units.
Rect GraphPixels(Window hDlg, Rect dialogUnits);
// A number field: text that is no finite number reads as 0; "%1.3f" to show.
float ReadFloatField(Window hDlg, int id);
void ShowFloat3(Window hDlg, int id, float v);
// The method list listId: the working vertical's method selected, none
// when its stored number names no method.
void ShowVerticalMethod(Window hDlg, int listId);
// The boxes "Grund rechnen" and "Grund extrapolieren" exclude each other;
// a click on either sets its flag and clears the other.
void BedBoxClicked(Window hDlg, int id, int tableId, int extraId);
// The velocity profile of a vertical painted from its plot.
class DrawContext;
struct ProfilePlot;
void PaintProfile(DrawContext& dc, const ProfilePlot& p);

// The verticals list: the copy of a line (nullptr when none), a line's text
// renewed from its copy, and the copies in list order.
struct VERTICAL;
VERTICAL* VerticalCopy(Window hDlg, int index);
void RenewVerticalLine(Window hDlg, int index, const VERTICAL& v);
// A step to the previous or next vertical of the results dialog's list: the
// working vertical goes back into its line (unless the measurement is
// finished) and the neighbour becomes the working vertical. Boxes are owned by owner.
void StepVerticalList(Window owner, bool next);
