// The current-meter report: a summary page with the section graph and the
// section results, then one page per vertical with more than one point.
#pragma once

#include "currentmeter/FluegelMeas.h"
#include "salt/PrintPage.h"
#include "salt/Sample.h"

#include <cstdint>
#include <string>
#include <vector>

#if !RIV_HANDHELD

// The print job's own copy of everything the pages show.
struct FLUEGEL_PRINT_DATA {
    FLUEGELMEAS meas{};
    std::vector<VERTICAL> verticals;  // in the order of the verticals list
    // The section graph of the results dialog: per entry value 0 bed level,
    // 1 f-value, 2 water level; time = position across in millimetres.
    std::vector<SAMPLE> entries;
    float scaleMax[2] = {};
    float scaleMin[2] = {};
    float scaleRange[2] = {};
    std::int32_t firstShownX = 0;
    std::int32_t lastShownX = 0;
    COLORREF colors[8] = {};
    std::uint8_t frameWidth = 1;
    std::uint8_t curveWidth = 1;
    int printDetails = 0;
    char16_t stationName[22] = {};
    char16_t owner[8] = {};
    char16_t stationNumber[23] = {};
    std::u16string fileName;  // the measurement file without the station folder
};

// The settings' and the station's part of the copy (colours, widths,
// details, identity, file name from g_MeasFileName).
void TakeFluegelPrintSettings(FLUEGEL_PRINT_DATA& data);

// g_PrintScaleY[0], [1] and g_PrintScaleX of the summary page.
void PrepareFluegelPrintScales(const FLUEGEL_PRINT_DATA& data, const PAGE_RECT& page);
// The summary page on the started first page, then for each vertical with
// more than one point a page of its own (ending the page before). keepGoing
// (may be null) is asked before each further page; false stops.
int PrintFluegelResults(PrinterContext& dc, const PAGE_RECT& page, const FLUEGEL_PRINT_DATA& data,
                        bool (*keepGoing)() = nullptr);
// One vertical's page; depths with g_PrintScaleY[0] as the summary page left it.
int PrintFluegelVertical(DrawContext& dc, const PAGE_RECT& page, const FLUEGEL_PRINT_DATA& data, const VERTICAL& v);

// The current meters of the report: one per name, from the verticals with
// more than one point, at most 25.
std::vector<const CALIBRATION*> MetersUsed(const FLUEGEL_PRINT_DATA& data);
// Sum of the straight distances from (0, 0) through (x, waterDepth) of the verticals [m].
double WettedPerimeter(const FLUEGEL_PRINT_DATA& data);

#endif
