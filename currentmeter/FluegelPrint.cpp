/*
 * Copies what the results dialog shows and hands the copy to a print job, so that later edits in
 * the dialog do not reach the report. TakeFluegelPrintData gathers measurement, verticals, graph
 * entries and scales; StartFluegelPrintJob moves them into a ReportJob together with the functions
 * that prepare the scales and draw.
 */
#include "currentmeter/FluegelPrint.h"

#if !RIV_HANDHELD

#include "currentmeter/FluegelDialogs.h"
#include "currentmeter/SectionGraph.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/FluegelResultsIds.h"
#include "salt/PrintJob.h"
#include "salt/Sample.h"

#include <algorithm>

namespace {

// Binds PrintGoOn as the question asked before each further page.
void DrawFluegel(PrinterContext& dc, const PAGE_RECT& page, const FLUEGEL_PRINT_DATA& data) {
    PrintFluegelResults(dc, page, data, PrintGoOn);
}

}  // namespace

bool StartFluegelPrintJob(Window hDlg, FLUEGEL_PRINT_DATA data) {
    // No print dialog: the report goes to the settings' printer.
    return StartPrintJob(hDlg, std::make_unique<ReportJob<FLUEGEL_PRINT_DATA>>(std::move(data), false,
                                                                             PrepareFluegelPrintScales, DrawFluegel));
}

FLUEGEL_PRINT_DATA TakeFluegelPrintData(Window hDlg) {
    FLUEGEL_PRINT_DATA p;
    p.meas = g_FluegelMeas;
    const int n = ListCount(hDlg, FluegelResultsIds::IDC_VERTICALS);
    // Copied by value, because the list's own verticals are deleted at its next reload.
    for (int i = 0; i < n; ++i)
        if (const VERTICAL* v = VerticalCopy(hDlg, i)) p.verticals.push_back(*v);
    const std::uint32_t count = std::min(g_SampleCount, kSampleSlots);
    if (g_Samples && count > 0) p.entries.assign(g_Samples, g_Samples + count);
    const SectionGraph& g = g_SectionGraph;
    for (int c = 0; c < 2; ++c) {
        p.scaleMax[c] = g.scaleMax[c];
        p.scaleMin[c] = g.scaleMin[c];
        p.scaleRange[c] = g.scaleRange[c];
    }
    p.firstShownX = g.firstShownX;
    p.lastShownX = g.lastShownX;
    TakeFluegelPrintSettings(p);
    return p;
}

void StartFluegelPrintFromDialog(Window hDlg, uintptr_t) { StartFluegelPrintJob(hDlg, TakeFluegelPrintData(hDlg)); }

#endif
