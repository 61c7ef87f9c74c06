/*
 * Copies what the measuring dialog shows and moves the copy into a print job, so the dialog may
 * change while the job runs. The job is given the scale setup and DrawSalt, which passes PrintGoOn
 * on as the cancel check.
 */
#include "salt/SaltPrint.h"

#if !RIV_HANDHELD

#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "salt/PrintJob.h"
#include "salt/SaltMeasureDlg.h"

namespace {

constexpr int IDS_VERSION = 40037;

void DrawSalt(PrinterContext& dc, const PAGE_RECT& page, const SALT_PRINT_DATA& data) {
    DrawSaltPage(dc, page, data, PrintGoOn);
}

}  // namespace

bool StartSaltPrintJob(Window hDlg, SALT_PRINT_DATA data) {
    return StartPrintJob(hDlg, std::make_unique<ReportJob<SALT_PRINT_DATA>>(std::move(data), true, PrepareSaltPrintScales, DrawSalt));
}

void StartSaltPrintFromDialog(Window hDlg) {
    StartSaltPrintJob(hDlg, TakeSaltPrintData(g_PrintBaseLine, ResourceString(IDS_VERSION)));
}

#endif
