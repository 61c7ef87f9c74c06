// The salt data file (.dmd): SOH, a "DL" header line, STX, one "Q" line per
// sample, marker lines, ETX EOT. 8-bit text.
#pragma once

#include "platform/File.h"
#include "salt/Sample.h"
#include "salt/SaltMeas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern FileHandle g_hDataFile;  // open while a run records, else kNoFile
// Tick count when the data phase began; sample lines carry the time since.
extern std::uint32_t g_SessionStartTick;

// "x.dmo" -> "x.dmd"; the backup "x.omd".
std::u16string DataFileName(std::u16string_view measFile);
std::u16string BackupFileName(std::u16string_view measFile);

// Keeps the low byte of each of the len characters, then a 0 byte; out holds
// at least len + 1 bytes. Returns len.
std::size_t WideToNarrow(const char16_t* text, std::size_t len, char* out);
std::string WideToNarrow(std::u16string_view text);

// The header line from SOH to STX, from the record's start and the station.
std::string DataHeaderLine(const SALTMEAS& rec, const STATION& station);
// One sample line by channel count; threeDecimals for a velocity probe's
// single value.
std::string DataSampleLine(double seconds, const SAMPLE& s, std::uint32_t channels, bool threeDecimals);
std::string DataMarkerLine(float startLevel, float endLevel);
inline constexpr char kDataEnd[] = "\x03\x04";

// Creates the data file of g_MeasFileName anew with its header line, then
// stamps the record's start with the local time again and starts the
// data-phase clock. False (handle kNoFile) when it cannot be created.
bool CreateDataFile();
// Appends the line of a live sample (time from the data-phase clock).
void AppendSampleLine(const SAMPLE& s, std::uint32_t channels);
void AppendMarkerLine(float startLevel, float endLevel);
// ETX EOT and close; nothing when no file is open.
void CloseDataFile();

// The whole file as a rewrite writes it: header from the record's start and
// the station, every stored sample with its own time, ETX EOT.
std::string DataFileImage(const SALTMEAS& rec, const STATION& station, const SAMPLE* samples,
                          std::uint32_t count, std::uint32_t channels);

enum class DataLoad { kMissing, kLoaded, kDefective };
struct DataLoadResult {
    DataLoad outcome;
    bool full;  // MAX_SAMPLES reached: not every sample could be kept
};
// Reads a data file into g_Samples (allocated by the caller): sets
// g_SampleCount, g_ChannelCount and the record's probeCount. A file
// without SOH is defective ("Datenfile defekt!" for the caller to show).
DataLoadResult LoadDataFile(std::u16string_view path, SALTMEAS* rec);
DataLoadResult LoadDataBytes(const unsigned char* data, std::size_t size, SALTMEAS* rec);

inline constexpr char16_t kDataDefectText[] = u"Datenfile defekt!";
inline constexpr char16_t kDataFullText[] = u"Es können nicht alle Daten angezeigt werden!";
