// The salt-dilution report page: the curves of the measuring dialog in its
// time window and scales, markers, base line, date strip, details and title.
#pragma once

#include "salt/PrintPage.h"
#include "salt/SaltMeas.h"
#include "salt/Sample.h"
#include "stations/Settings.h"

#include <cstdint>
#include <string>
#include <vector>

#if !RIV_HANDHELD

// The print job's own copy of everything the page shows.
struct SALT_PRINT_DATA {
    std::vector<SAMPLE> samples;
    std::uint32_t channelCount = 0;
    int shownProbe = 0;
    int curProbe = 0;
    int curveShown[kChannelSlots] = {};
    float scaleMax[kChannelSlots] = {};
    float scaleRange[kChannelSlots] = {};
    float scalePerPixel[kChannelSlots] = {};
    std::uint32_t firstShownX = 0;
    std::uint32_t lastShownX = 0;
    float timePerPixel = 0;
    int plotLeft = 0;  // pixels of the screen plot
    int plotWidth = 0;
    int plotHeight = 0;
    int cursorX = 0;
    int redefinedMarkers = 0;
    int printBaseLine = 0;
    SALTMEAS meas{};
    COLORREF colors[8] = {};
    std::uint8_t frameWidth = 1;
    std::uint8_t curveWidth = 1;
    char16_t title[256] = {};
    int levelInTitle = 0;
    int flowInTitle = 0;
    int printDetails = 0;
    char16_t owner[8] = {};
    char16_t stationNumber[23] = {};
    char16_t stationName[22] = {};
    std::u16string version;
};

// The copy from the measuring dialog's state, g_SaltMeas, the settings and
// g_Station; baseLine is the state of "Basis".
SALT_PRINT_DATA TakeSaltPrintData(int baseLine, std::u16string_view version);

// g_PrintScaleY of each channel and g_PrintScaleX for this page.
void PrepareSaltPrintScales(const SALT_PRINT_DATA& data, const PAGE_RECT& page);
// Draws the whole page on the started page. keepGoing (may be null) is asked
// between the curves; false stops the drawing (job cancelled).
int DrawSaltPage(DrawContext& dc, const PAGE_RECT& page, const SALT_PRINT_DATA& data,
                 bool (*keepGoing)() = nullptr);

// The polylines of one curve as the page sends them (at most 1001 points
// each, every further one starting at the last point drawn); empty when the
// curve has no value.
std::vector<std::vector<Point>> SaltCurvePolylines(const SALT_PRINT_DATA& data, const PAGE_RECT& page, int channel);

#endif
