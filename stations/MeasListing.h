// Reading the measurement files of a station into list lines. The lists use
// the shared buffers as their dialogs do: g_MeasFileName, g_MeasNumber and
// g_SaltMeas. No UI kit here.
#pragma once

#include "stations/MeasLines.h"

#include <functional>
#include <string>

// Called per listed file with the line text and the file's full path;
// returning false stops the listing (no memory for the line).
using MeasLineSink = std::function<bool(const std::u16string& text, const std::u16string& path)>;

// Lists the files "%s\%s-%s-*.dmo" of g_Station's folder. A file that cannot
// be opened or read, or whose path does not fit g_MeasFileName, is left out.
// Returns false when the sink stopped it.
bool ListStationMeasurements(MeasListKind list, int sortKey, const MeasLineSink& sink);

// Reads the first record bytes of g_MeasFileName into g_SaltMeas (cleared
// first) and takes the line values; false when the file cannot be opened or
// read.
bool ReadMeasLineValues(MeasLineValues& v);
