// The result message and the text export of a salt-dilution measurement, as
// text: no UI kit here (the dialog side shows and saves them).
#pragma once

#include "salt/SaltMeas.h"
#include "salt/Sample.h"
#include "stations/Station.h"

#include <string>
#include <vector>

// Text of the box "Abfluss"; withRecalc adds the recalculated values and
// marks the probes that do not count in the mean.
std::u16string SaltResultText(const SALTMEAS& m, bool withRecalc);

// Every line of the export, already 8-bit, each with its CR LF (the STX line
// and the data rows included). Station texts in the header have their
// control characters replaced by blanks.
std::vector<std::string> SaltExportLines(const SALTMEAS& m, const STATION& station, const SAMPLE* samples,
                                         std::uint32_t count, std::uint32_t channels);

enum EXPORT_RESULT { EXPORT_OK, EXPORT_NOT_CREATED, EXPORT_WRITE_FAILED };
// Replaces path as a whole, the lines one write each; every write and the
// close are checked. On failure the old file stays as it was.
EXPORT_RESULT WriteExportFile(std::u16string_view path, const std::vector<std::string>& lines);

// The proposed export name: the measurement file name with "txt" as its
// last three characters.
std::u16string ExportFileName(std::u16string_view measFileName);
