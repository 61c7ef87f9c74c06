/*
 * Edits the input values of a measurement held in g_SaltMeas: the record fills the fields on
 * opening, and the fields go back into the record only on OK. The calculator button passes depth,
 * width and velocity to a second dialog through the g_Calc globals, and its results go into the
 * fields, so they too need OK to count. The caller gets 1 for OK and 0 for cancel and has to write
 * the record to disk itself.
 */
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "salt/NumberFields.h"
#include "salt/SaltDialogs.h"
#include "salt/SaltMeas.h"

namespace {

constexpr int IDC_SALT_MASS = 1081;
constexpr int IDC_LEVEL = 1082;
constexpr int IDC_VELOCITY = 1080;
constexpr int IDC_DISTANCE = 1020;
constexpr int IDC_WIDTH = 1079;
constexpr int IDC_POSITION = 1022;
constexpr int IDC_AREA = 1023;
constexpr int IDC_CALCULATOR = 3;

float F(double v) { return static_cast<float>(v); }

void Init(Window hDlg) {
    SALTMEAS& m = g_SaltMeas;
    // The proposed mass goes into the record, not just into the field, so a 0 is 1.0 from here on
    // even after a cancel.
    if (m.saltMass < 0.1f) m.saltMass = 1.0f;
    SetNumberField(hDlg, IDC_SALT_MASS, u"%1.3f", m.saltMass);
    SetNumberField(hDlg, IDC_LEVEL, u"%1.3f", m.startLevel);
    SetNumberField(hDlg, IDC_VELOCITY, u"%1.2f", m.flowVelocity);
    SetNumberField(hDlg, IDC_DISTANCE, u"%1.0f", m.injectionDistance);
    SetNumberField(hDlg, IDC_WIDTH, u"%1.2f", m.streamWidth);
    SetNumberField(hDlg, IDC_POSITION, u"%1.2f", m.probes[0].position);
    SetNumberField(hDlg, IDC_AREA, u"%1.2f", m.wettedArea);
    FocusItem(hDlg, IDC_SALT_MASS);
    SelectItemText(hDlg, IDC_SALT_MASS);  // a typed mass replaces the proposed one
}

void Take(Window hDlg) {
    SALTMEAS& m = g_SaltMeas;
    m.saltMass = F(ReadNumberField(hDlg, IDC_SALT_MASS));
    m.startLevel = F(ReadNumberField(hDlg, IDC_LEVEL));
    m.flowVelocity = F(ReadNumberField(hDlg, IDC_VELOCITY));
    m.injectionDistance = F(ReadNumberField(hDlg, IDC_DISTANCE));
    m.streamWidth = F(ReadNumberField(hDlg, IDC_WIDTH));
    m.probes[0].position = F(ReadNumberField(hDlg, IDC_POSITION));
    m.wettedArea = F(ReadNumberField(hDlg, IDC_AREA));
    // Until an end date is set, the typed mass is also the original one. After that origSaltMass
    // stays, and the export can show both masses.
    if (m.end.day == 0 && m.end.month == 0) m.origSaltMass = m.saltMass;
}

void Calculator(Window hDlg) {
    g_CalcDepth = ReadNumberField(hDlg, IDC_LEVEL);
    g_CalcTopWidth = ReadNumberField(hDlg, IDC_WIDTH);
    g_CalcVelocity = ReadNumberField(hDlg, IDC_VELOCITY);
    if (RunDialog(kSaltCalcTemplate, hDlg, SaltCalcDlgProc) != 1) return;
    const double mass = ReadNumberField(hDlg, IDC_SALT_MASS);
    // only an equal amount leaves the fields alone: a shown 2.8 for 2.78 kg
    // still brings the calculator's velocity, area and sizes
    if (g_CalcSaltAmount == mass) return;
    // A mass field of 0.1 or less counts as not filled in and is replaced without a question.
    if (mass > 0.1 && ShowMessage(hDlg, u"Soll die neue Salzmenge \u00FCbernommen werden?", u"Neue Messung", BOX_YESNO) != ID_YES)
        return;
    SetNumberField(hDlg, IDC_VELOCITY, u"%1.2f", g_CalcVelocity);
    // The field keeps one decimal: an amount of 2.78 is shown as 2.8, and Take then reads 2.8 into
    // the record.
    SetNumberField(hDlg, IDC_SALT_MASS, u"%1.1f", g_CalcSaltAmount);
    SetNumberField(hDlg, IDC_AREA, u"%1.2f", g_CalcArea);
    SetNumberField(hDlg, IDC_WIDTH, u"%1.2f", g_CalcTopWidth);
    SetNumberField(hDlg, IDC_LEVEL, u"%1.3f", g_CalcDepth);
}

}  // namespace

intptr_t SaltMeasParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        if (kHandheld) ShowInputPanel(true);
        Init(hDlg);
        return 0;  // the focus is set
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
            Take(hDlg);
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 1);
            return 1;
        case ID_CANCEL:
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        case IDC_CALCULATOR:
            Calculator(hDlg);
            return 1;
        }
        break;
    }
    return 0;
}
