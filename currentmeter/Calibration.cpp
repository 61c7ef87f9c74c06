/*
 * Turns calibration files into records, keeps these in a sorted list and converts revolutions to
 * velocity through a record's table. ParseCalibration gathers bytes into lines; the first 14 go to
 * TakeHeader by their position, later ones to TakeTableLine, which appends a point or merges it
 * into the previous one. LoadCalibrations does this for each file it finds. The conversions at the
 * end only read a record and take its number of points from PointsOf.
 */
#include "currentmeter/Calibration.h"

#include "currentmeter/Float.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Paths.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

CALIBRATION g_Calibration;

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr std::uint32_t kHeaderLines = 14;
// A calibration file is a few kilobytes; nothing behind this is read.
constexpr long kMaxFileBytes = 8L << 20;

// A number of the file; false when it lies outside the float range.
bool FileNumber(const std::string& text, double& out) {
    double d = Text8ToDouble(text.c_str());
    // Written as a negated comparison so that NaN fails as well; out is left untouched then.
    if (!(std::fabs(d) <= D(FLT_MAX))) return false;
    out = d;
    return true;
}

double HeaderNumber(const std::string& text) {
    double d = 0;
    return FileNumber(text, d) ? d : 0.0;
}

// The value of a header line: after the first TAB up to the next one.
std::string HeaderValue(const std::string& line) {
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return {};
    std::size_t end = line.find('\t', tab + 1);
    return line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
}

template <std::size_t N>
void TakeText(char16_t (&slot)[N], const std::string& value) {
    SlotCopy(slot, std::u16string_view(FromLatin1(value)));
}

void TakeHeader(const std::string& line, std::uint32_t index, CALIBRATION& c) {
    const std::string value = HeaderValue(line);
    switch (index) {
    case 1: TakeText(c.name, value); break;
    case 3: TakeText(c.text1, value); break;
    case 4: TakeText(c.text2, value); break;
    case 6: TakeText(c.text3, value); break;
    case 8: c.diameter = static_cast<float>(HeaderNumber(value) / 100.0); break;
    // Works on the diameter taken from index 8, so that line has to come first. With 12 there and
    // 12.5 here, the diameter goes from 0.12 to 0.125 and the flag is set.
    case 9: {
        // the file gives centimetres; the larger of the two diameters counts
        c.diameterRaised = 0;
        auto raised = static_cast<float>(HeaderNumber(value) / 100.0);
        if (raised > c.diameter) {
            c.diameter = raised;
            c.diameterRaised = 1;
        }
        break;
    }
    case 12: {
        double current = std::trunc(HeaderNumber(value));
        // The limits are tested before the cast because converting a double outside the 32-bit
        // range is undefined.
        c.contactCurrent = current <= 0 ? 0u
                         : current >= 4294967295.0 ? 0xFFFFFFFFu
                                                   : static_cast<std::uint32_t>(current);
        break;
    }
    default: break;
    }
}

// A table line; false when reading of the file stops.
bool TakeTableLine(const std::string& line, CALIBRATION& c, Asker& ask) {
    std::string fields[6];
    std::size_t count = 0, start = 0;
    // The line is cut at its first five or six tabs; anything behind the sixth field is ignored.
    while (count < 6) {
        std::size_t tab = line.find('\t', start);
        fields[count++] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    double vd = 0, nd = 0;
    if (count < 6 || !FileNumber(fields[4], vd) || !FileNumber(fields[5], nd)) return true;  // not a table point
    const auto v = static_cast<float>(vd), n = static_cast<float>(nd);
    // This comes before the comparison with the previous point, so once the table is full even a
    // line that would only be averaged ends the reading.
    if (c.pointCount >= kCalibrationPoints) {
        ask.Ask(Format(u"Kalibrierung %s hat mehr Punkte als gespeichert werden können!", c.name),
                u"Flügel-Kalibrierung", AskButtons::Ok);
        return false;
    }
    const std::uint32_t m = c.pointCount;
    const float last = m ? c.nTable[m - 1] : 0.0f;
    // After a point at 1.00, a value of 1.03 is a new point, since 0.03 exceeds 0.0206, while 1.01
    // is merged and moves the point to 1.005. The next line is compared with that average. A first
    // point of 0 revolutions is not stored, as there is nothing to merge it into.
    if (std::fabs(n - last) > n / 50) {
        c.vTable[m] = v;
        c.nTable[m] = n;
        c.pointCount = m + 1;
    } else if (m) {
        // revolutions within 2 % of the previous point: one point, averaged
        c.vTable[m - 1] = (c.vTable[m - 1] + v) / 2;
        c.nTable[m - 1] = (c.nTable[m - 1] + n) / 2;
    }
    return true;
}

class ByteReader {
public:
    explicit ByteReader(std::string_view b) : bytes_(b) {}
    // The cast keeps bytes from 0x80 up positive, so that none of them is mistaken for the end
    // mark -1.
    int Next() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : -1; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

void ParseCalibration(std::string_view bytes, CALIBRATION& out, Asker& ask) {
    std::memset(&out, 0, sizeof out);
    ByteReader in(bytes);
    std::string line;
    std::uint32_t index = 0;
    for (;;) {
        int c = in.Next();
        if (c == '\n') c = in.Next();
        // Text gathered since the last line end is dropped here, so a final line without a CR is
        // not taken.
        if (c < 0) break;
        if (c == ';') {
            // a comment runs to its CR and takes the line end with it; the
            // byte after it is taken as it is
            do c = in.Next(); while (c >= 0 && c != '\r');
            if (c >= 0) c = in.Next();
            if (c == '\n') c = in.Next();
            if (c < 0) break;
            line += static_cast<char>(c);
        } else if (c == '\r' && line.size() >= 2) {
            // Only a CR after at least two characters gets here; a shorter line is not counted,
            // and its CR stays in the text of the next one. Header lines never stop the reading,
            // hence the true after the comma.
            bool go = index < kHeaderLines ? (TakeHeader(line, index, out), true) : TakeTableLine(line, out, ask);
            ++index;
            line.clear();
            if (!go) break;
            continue;
        } else {
            line += static_cast<char>(c);
        }
        // An overlong line ends the whole reading; what was taken before it stays in the record.
        if (line.size() >= kMaxLine) break;
    }
}

bool ReadCalibrationFile(std::u16string_view path, CALIBRATION& out, Asker& ask) {
    FileHandle f = FileOpen(path, FILE_READ | FILE_EXCLUSIVE);
    if (f == kNoFile) return false;
    long size = FileSize(f);
    // A negative size gives an empty buffer, and a larger file is cut at the limit.
    std::string bytes(static_cast<std::size_t>(std::clamp(size, 0L, kMaxFileBytes)), '\0');
    long n = FileRead(f, bytes.data(), bytes.size());
    FileClose(f);
    // Only the bytes really read are parsed. After a failed read the text is empty, so the caller
    // gets a cleared record and still true.
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    ParseCalibration(bytes, out, ask);
    return true;
}

std::u16string CalibrationListText(const CALIBRATION& c) {
    return Format(u"%s %s %s", c.name, c.text3, c.text1);
}

std::size_t InsertCalibrationSorted(std::vector<CalibrationEntry>& list, const CALIBRATION& c) {
    CalibrationEntry e{CalibrationListText(c), c};
    auto at = std::upper_bound(list.begin(), list.end(), e, [](const CalibrationEntry& a, const CalibrationEntry& b) {
        return TextCompareNoCase(a.text, b.text) < 0;
    });
    // The position is worked out before the insertion, which may invalidate the iterator.
    auto pos = static_cast<std::size_t>(at - list.begin());
    list.insert(at, std::move(e));
    return pos;
}

std::vector<CalibrationEntry> LoadCalibrations(std::u16string_view dataRoot, Asker& ask) {
    std::vector<CalibrationEntry> list;
    const std::u16string root(dataRoot);
    for (const std::u16string& name : FindFiles(Format(u"%s\\Settings\\FluegelFile\\*.flf", root.c_str()))) {
        CALIBRATION c;
        // A file that cannot be opened gets no entry, so positions count only the files that were
        // read.
        if (ReadCalibrationFile(Format(u"%s\\Settings\\FluegelFile\\%s", root.c_str(), name.c_str()), c, ask))
            InsertCalibrationSorted(list, c);
    }
    return list;
}

std::vector<CalibrationEntry> LoadCalibrations(Asker& ask) { return LoadCalibrations(SlotView(g_DataRoot), ask); }

float RevolutionsToVelocity(const CALIBRATION& c, float n) {
    if (!std::isfinite(n)) return 0;
    const std::uint32_t m = PointsOf(c);
    // Without two points there is no segment, and the revolutions are returned unchanged as the
    // velocity.
    if (m < 2) return n;
    // k becomes the first point from index 1 on that reaches n, or the last point, so k - 1 is
    // valid. With revolutions 1, 2, 4 and velocities 0.3, 0.5, 1.0, n = 3 stops at k = 2 and gives
    // 0.75; n = 0.5 stays on the first segment and gives 0.2.
    std::uint32_t k = 1;
    while (k < m - 1 && !(c.nTable[k] >= n)) ++k;
    const double dn = D(c.nTable[k]) - D(c.nTable[k - 1]);
    if (dn == 0) return c.vTable[k];  // a damaged table: no slope to follow
    const float a = Term((D(c.vTable[k]) - D(c.vTable[k - 1])) / dn);
    const float b = Term(D(c.vTable[k]) - D(a) * D(c.nTable[k]));
    const float v = Term(D(n) * D(a) + D(b));
    return std::isfinite(v) ? v : 0.0f;
}

std::uint32_t PulsePresetFromCalibration(const CALIBRATION& c, std::uint32_t current) {
    const std::uint32_t m = PointsOf(c);
    std::uint32_t preset = current;
    // Later points overwrite the preset, so the last usable rising one decides; the first point is
    // never a candidate itself.
    for (std::uint32_t i = 1; i < m; ++i) {
        if (!(c.nTable[i] > c.nTable[i - 1])) continue;
        const float perMetre = c.nTable[i] / c.vTable[i];
        // a point of velocity 0 (or a damaged one) gives no preset
        if (!(perMetre >= 0.0f && perMetre < 4294967295.0f)) continue;
        // 2 revolutions at velocity 0.5 are 4 per metre, so the preset is 5. The limit above keeps
        // both the cast and the added 1 within 32 bits.
        preset = static_cast<std::uint32_t>(perMetre) + 1;
    }
    return preset;
}
