/*
 * Writes a measurement as text lines framed by control bytes and reads such data back into the
 * global sample store. In a live session CreateDataFile comes first, since it opens the shared
 * handle and sets the tick from which AppendSampleLine counts; CloseDataFile adds the end mark.
 * DataFileImage builds the same layout in memory from stored samples. Loading reads the whole
 * file, then LoadDataBytes splits it into lines and hands each to ParseDataFileLine.
 */
#include "salt/DataFile.h"

#include "platform/Clock.h"
#include "platform/Text.h"
#include "stations/Devices.h"

#include <cmath>
#include <vector>

// kNoFile means no session: appends are then dropped and closing does nothing.
FileHandle g_hDataFile = kNoFile;
std::uint32_t g_SessionStartTick = 0;

namespace {

constexpr char kSOH = 0x01, kSTX = 0x02, kETX = 0x03, kEOT = 0x04;
constexpr std::size_t kLineBuffer = 256;
// Two below the buffer size, leaving room for the CR added to an unended line and the closing
// zero.
constexpr std::size_t kLineCut = 254;

// Changes single characters in place: "M12.abc" becomes "M12.abd", and as a backup "M12.obd". An
// empty name stays empty.
std::u16string ReplaceLastChars(std::u16string_view name, bool backup) {
    std::u16string out(name);
    if (!out.empty()) out.back() = u'd';
    if (backup && out.size() >= 3) out[out.size() - 3] = u'o';
    return out;
}

// Station texts go into a TAB-separated line framed by control bytes.
std::u16string LineSafe(std::u16string_view s) {
    // A TAB would add a field, and a CR, STX or ETX would end the line early on loading.
    std::u16string out(s);
    for (auto& c : out)
        if (c == u'\r' || c == u'\n' || c == u'\t' || (c >= 0x01 && c <= 0x04)) c = u' ';
    return out;
}

double Printable(float v) { return std::isfinite(v) ? static_cast<double>(v) : 0.0; }

void WriteAll(const std::string& bytes) {
    if (g_hDataFile != kNoFile) FileWrite(g_hDataFile, bytes.data(), bytes.size());
}

}  // namespace

std::u16string DataFileName(std::u16string_view measFile) { return ReplaceLastChars(measFile, false); }
std::u16string BackupFileName(std::u16string_view measFile) { return ReplaceLastChars(measFile, true); }

std::size_t WideToNarrow(const char16_t* text, std::size_t len, char* out) {
    // Only the low byte is kept: U+00FC becomes 0xFC, while characters above U+00FF lose their
    // high byte. out must hold len + 1 bytes.
    for (std::size_t i = 0; i < len; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    out[len] = 0;
    return len;
}

std::string WideToNarrow(std::u16string_view text) {
    // The extra byte takes the terminating zero and is removed again below.
    std::string out(text.size() + 1, '\0');
    WideToNarrow(text.data(), text.size(), out.data());
    out.pop_back();
    return out;
}

std::string DataHeaderLine(const SALTMEAS& rec, const STATION& station) {
    std::u16string owner = LineSafe(SlotView(station.owner));
    std::u16string number = LineSafe(SlotView(station.stationNumber));
    std::u16string name = LineSafe(SlotView(station.stationName));
    const SYSTEMTIME& t = rec.start;
    // The loader skips to the SOH in front. The CR ends the header line and the LF is dropped, so
    // the STX arrives as a line of its own.
    return WideToNarrow(Format(u"%cDL\t%u\t000000\t000000\t%s\t%s 0.00\t0\t%s\t%u.%u.%u %02d:%02d\r\n%c", kSOH,
                               unsigned{t.year}, owner.c_str(), number.c_str(), name.c_str(), unsigned{t.day},
                               unsigned{t.month}, unsigned{t.year}, int{t.hour}, int{t.minute}, kSTX));
}

std::string DataSampleLine(double seconds, const SAMPLE& s, std::uint32_t channels, bool threeDecimals) {
    // Formatted to any length: a cut line would lose its CR LF and run into the next.
    const float* v = s.value;
    // Three decimals exist for a single channel only. Any count other than 1 to 3 writes four
    // values.
    switch (channels) {
    case 1:
        return WideToNarrow(
            Format(RuntimeFormat(threeDecimals ? u"Q\t%0.1f\t%0.3f\r\n" : u"Q\t%0.1f\t%0.1f\r\n"), seconds,
                   Printable(v[0])));
    case 2:
        return WideToNarrow(Format(u"Q\t%0.1f\t%0.1f\t%0.1f\r\n", seconds, Printable(v[0]), Printable(v[1])));
    case 3:
        return WideToNarrow(Format(u"Q\t%0.1f\t%0.1f\t%0.1f\t%0.1f\r\n", seconds, Printable(v[0]), Printable(v[1]),
                                   Printable(v[2])));
    default:
        return WideToNarrow(Format(u"Q\t%0.1f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\r\n", seconds, Printable(v[0]),
                                   Printable(v[1]), Printable(v[2]), Printable(v[3])));
    }
}

std::string DataMarkerLine(float startLevel, float endLevel) {
    // Ends in CR without LF, which is enough for the loader, as it splits at CR.
    return WideToNarrow(Format(u"Punkt: %0.3f/%0.3f\r", Printable(startLevel), Printable(endLevel)));
}

bool CreateDataFile() {
    if (g_hDataFile != kNoFile) FileClose(g_hDataFile);
    g_hDataFile = FileOpen(DataFileName(SlotView(g_MeasFileName)),
                           FILE_READ | FILE_WRITE | FILE_CREATE_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    // On failure neither the start time nor the session tick has been changed.
    if (g_hDataFile == kNoFile) return false;
    WriteAll(DataHeaderLine(g_SaltMeas, g_Station));
    StampLocalTime(g_SaltMeas.start, StampTo::Second);
    g_SessionStartTick = TickCount();
    return true;
}

void AppendSampleLine(const SAMPLE& s, std::uint32_t channels) {
    // Milliseconds to seconds: 12340 ticks after the start are printed as 12.3.
    double seconds = static_cast<double>(TickCount() - g_SessionStartTick) / 1000.0;
    const DeviceInfo* d = FindDevice(g_Settings.deviceType);
    // A device type that is not found gets one decimal.
    WriteAll(DataSampleLine(seconds, s, channels, d && d->threeDecimals));
}

void AppendMarkerLine(float startLevel, float endLevel) { WriteAll(DataMarkerLine(startLevel, endLevel)); }

void CloseDataFile() {
    if (g_hDataFile == kNoFile) return;
    FileWrite(g_hDataFile, kDataEnd, 2);
    FileClose(g_hDataFile);
    // Resetting the handle keeps later appends and a second close away from the closed file.
    g_hDataFile = kNoFile;
}

std::string DataFileImage(const SALTMEAS& rec, const STATION& station, const SAMPLE* samples, std::uint32_t count,
                          std::uint32_t channels) {
    std::string out = DataHeaderLine(rec, station);
    // 48 bytes a line is only an estimate to save reallocations; longer lines still fit.
    out.reserve(out.size() + static_cast<std::size_t>(count) * 48 + 2);
    // Stored times are tenths of a second, so 123 is written as 12.3, unlike the tick count used
    // in a live session.
    for (std::uint32_t i = 0; i < count; ++i)
        out += DataSampleLine(static_cast<double>(samples[i].time) / 10.0, samples[i], channels, false);
    out += kDataEnd;
    return out;
}

DataLoadResult LoadDataBytes(const unsigned char* data, std::size_t size, SALTMEAS* rec) {
    // The store is emptied before anything is checked, so defective data also discards the samples
    // held before; rec is then left unchanged.
    g_SampleCount = 0;
    g_ChannelCount = 0;
    std::size_t pos = 0;
    while (pos < size && data[pos] != kSOH) ++pos;
    if (pos >= size) return {DataLoad::kDefective, false};
    ++pos;
    char line[kLineBuffer];
    bool done = false;
    while (!done && pos < size) {
        std::size_t n = 0;
        bool ended = false;
        while (pos < size) {
            char c = static_cast<char>(data[pos++]);
            // Dropping LF makes CR LF count as one line end.
            if (c == '\n') continue;
            line[n++] = c;
            if (c == '\r' || c == kSTX || c == kETX) { ended = true; break; }
            if (n == kLineCut) break;
        }
        // A cut line's rest is dropped up to its end, so it cannot pass for
        // further lines.
        if (!ended && n == kLineCut) {
            while (pos < size) {
                char c = static_cast<char>(data[pos++]);
                if (c == '\r' || c == kSTX || c == kETX) break;
            }
        }
        // A last line without an end, or a cut one, gets a CR so that the parser sees it closed
        // like the others.
        if (!ended && n > 0) line[n++] = '\r';
        line[n] = 0;
        // Only LFs were left, so the data is used up.
        if (n == 0) break;
        // The line is parsed straight into the next free slot. Unless it yields a sample the count
        // stays, and the following line reuses that slot.
        if (g_Samples && ParseDataFileLine(line, &g_Samples[g_SampleCount], n) == kParsed &&
            g_SampleCount < MAX_SAMPLES)
            ++g_SampleCount;
        done = line[0] == kEOT;
    }
    // Capped so that the record never claims more probes than it has room for.
    rec->probeCount = g_ChannelCount < kProbeCount ? g_ChannelCount : static_cast<std::uint32_t>(kProbeCount);
    // The flag reports a full store, also when the samples fit exactly.
    return {DataLoad::kLoaded, g_SampleCount >= MAX_SAMPLES};
}

DataLoadResult LoadDataFile(std::u16string_view path, SALTMEAS* rec) {
    FileHandle f = FileOpen(path, FILE_READ | FILE_EXCLUSIVE);
    if (f == kNoFile) return {DataLoad::kMissing, false};
    std::vector<unsigned char> bytes;
    long size = FileSize(f);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        long got = FileRead(f, bytes.data(), bytes.size());
        // A short or failed read trims the buffer, so its zero filling is not taken for data. An
        // empty result ends as kDefective, whereas a file that cannot be opened is kMissing and
        // leaves the store alone.
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    FileClose(f);
    return LoadDataBytes(bytes.data(), bytes.size(), rec);
}
