/*
 * Gathers the readings of a measuring point, closes the point, and formats its values for the
 * display and the raw log. While readingCount of a point is above zero, its v holds the sum of the
 * readings; FinishPoint divides that sum and resets the count, after which v is the mean.
 * PointValueTexts depends on this to show a correct mean in either state. AddPointReading does not
 * raise readingCount itself, so the code that feeds it has to do so after each call.
 */
#include "currentmeter/PointMeasure.h"

#include "currentmeter/Calibration.h"
#include "currentmeter/Float.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "stations/Station.h"

#include <cmath>

std::uint32_t g_CurPoint = 0;
SAMPLE* g_Readings = nullptr;
std::uint32_t g_ReadingCount = 0;
std::uint32_t g_ContactCurrent = 0;
float g_GaugeOffset = 0;
float g_SessionStartSec = 0;

int StampFluegelEndTime() {
    if (g_FluegelMeas.finished == 1) return 1;
    StampLocalTime(g_FluegelMeas.end, StampTo::Second);
    return 1;
}

// Expects readingCount[p] to be the number of readings before x, and readings[k] to hold x
// already, because the loop below includes index k.
void AddPointReading(VERTICAL& v, std::uint32_t p, float x, const SAMPLE* readings, std::uint32_t k) {
    if (p >= kVerticalPoints) return;
    const std::uint32_t q = v.readingCount[p];
    // The first reading replaces whatever mean an earlier run left in the slot.
    if (q == 0) {
        v.v[p] = x;
        v.vMin[p] = v.vMax[p] = x;
        v.vDelta[p] = 0;
        v.vStdDev[p] = 0;
        return;
    }
    v.v[p] += x;
    if (x > v.vMax[p]) v.vMax[p] = x;
    if (x < v.vMin[p]) v.vMin[p] = x;
    v.vDelta[p] = v.vMax[p] - v.vMin[p];
    // q + 1 because v[p] now includes x, which readingCount does not count yet.
    const double m = D(v.v[p]) / (static_cast<double>(q) + 1.0);
    // a point measured again in a new run has no earlier readings of this run
    if (k == 0 || !readings) {
        v.vStdDev[p] = 0;
        return;
    }
    double sum = 0;
    for (std::uint32_t i = 0; i <= k && i < kReadingSlots; ++i) {
        const double d = D(readings[i].value[2]) - m;
        sum += d * d;
    }
    // k + 1 readings divided by k give the sample deviation: 1.0, 1.2 and 1.4 have squares of 0.08
    // in sum, k = 2, and so a result of 0.2.
    v.vStdDev[p] = Term(std::sqrt(sum / k));
}

void AddGaugeReading(VERTICAL& v, const FLUEGELMEAS& m, float channel, float& offset) {
    // Zero means the offset is not fixed yet. The first channel value is tied to the start level:
    // level 2.50 and channel 0.40 give 2.10, so a later 0.45 reads as 2.55.
    if (offset == 0) offset = m.startLevel - channel;
    v.gaugeCur = channel + offset;
    if (v.gaugeCount == 0) {
        v.gaugeMax = v.gaugeMin = v.gaugeCur;
    } else if (v.gaugeCur > v.gaugeMax) {
        v.gaugeMax = v.gaugeCur;
    } else if (v.gaugeCur < v.gaugeMin) {
        v.gaugeMin = v.gaugeCur;
    }
    v.gaugeSum += v.gaugeCur;
    v.gaugeCount += 1;
}

bool ReadingVelocity(const CALIBRATION& c, float period, float& velocity) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(period > 0) || !std::isfinite(period)) return false;
    const float n = 1.0f / period;
    // A tiny positive period can still overflow the reciprocal to infinity.
    if (!std::isfinite(n)) return false;
    velocity = RevolutionsToVelocity(c, n);
    return std::isfinite(velocity);
}

std::uint32_t PointSeconds(float nowSec, float startSec) {
    const double s = D(nowSec) - D(startSec);
    if (!(s > 0)) return 0;
    // Capped before the cast, since converting a double beyond the unsigned range is undefined.
    // Fractions are dropped: 12.9 s gives 12.
    return s >= 4.0e9 ? 4000000000u : static_cast<std::uint32_t>(s);
}

// Turns the running sum into a mean, or takes the typed mean if the point has no readings and the
// typed time is 0 or 1. From 2 s on, a point without readings keeps its velocity, and neither the
// status nor the f-value is written here.
void FinishPoint(VERTICAL& v, std::uint32_t p, const PointEntries& e, PointMove move) {
    if (v.finished == 1 || p >= kVerticalPoints) return;
    // Bed level and water depth are taken over while the point's status is still 0; finishing it
    // again later leaves them alone.
    if (v.status[p] == 0) {
        v.bedLevel = e.bedLevel;
        v.waterDepth = e.gaugeAbs - v.bedLevel;
    }
    v.depth[p] = e.depth;
    // read as unsigned: a negative entry counts as a long time
    const std::uint32_t t = static_cast<std::uint32_t>(e.time);
    const std::uint32_t q = v.readingCount[p];
    if (t >= 2) {
        if (q > 0) v.v[p] = v.v[p] / static_cast<float>(q);
    } else {
        if (q > 0) {
            v.v[p] = v.v[p] / static_cast<float>(q);
        } else {
            v.v[p] = e.mean;
            if (move == PointMove::Down) {
                v.vMin[p] = e.vMin;
                v.vMax[p] = e.vMax;
                v.vStdDev[p] = e.stdDev;
                v.vDelta[p] = e.vMax - e.vMin;
            }
        }
        if (move == PointMove::Down)
            v.status[p] = t;
        else if (v.v[p] != 0)
            v.status[p] = 1;
        v.fValue = e.fValue;
    }
    // Must follow the division: a zero count marks v as a mean, and it makes the next reading
    // start a new sum.
    v.readingCount[p] = 0;
    g_ReadingCount = 0;
}

std::u16string RawLogName(std::u16string_view measFile) {
    std::u16string s(measFile);
    // The guard is needed because back() on an empty string is undefined.
    if (!s.empty()) s.back() = u'f';
    return s;
}

std::string RawLogOpeningLine(const STATION& s, const SYSTEMTIME& t) {
    char16_t owner[16], number[64], name[64];
    SlotCopy(owner, s.owner);
    SlotCopy(number, s.stationNumber);
    SlotCopy(name, s.stationName);
    return WideToNarrow(Format(u"FL\t%u\t%s\t%s\t%s\t%u.%u.%u %02d:%02d\r\n", unsigned{t.year}, owner, number, name,
                               unsigned{t.day}, unsigned{t.month}, unsigned{t.year}, int{t.hour}, int{t.minute}));
}

std::string RawLogReadingLine(const VERTICAL& v, std::uint32_t p, float velocity, float value0, float value1) {
    // Bounds the array access; the line still prints p as given.
    const std::uint32_t k = p < kVerticalPoints ? p : kVerticalPoints - 1;
    return WideToNarrow(Format(u"F\t%u/%u\t%0.3f\t%0.3f\t%0.3f\t%0.6f\t%0.0f\r\n", v.number, p, v.x, v.depth[k],
                               velocity, value0, value1));
}

FileHandle OpenRawLog(std::u16string_view path) {
    FileHandle f = FileOpen(path, FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    if (f == kNoFile) return kNoFile;
    // If the end can't be reached the handle is closed, so later writes do not land on top of
    // existing lines.
    if (FileSeekEnd(f) < 0) {
        FileClose(f);
        return kNoFile;
    }
    return f;
}

bool AppendRawLog(FileHandle f, const std::string& line) {
    if (f == kNoFile) return false;
    // A short write counts as failure, though part of the line may already be in the file.
    return FileWrite(f, line.data(), line.size()) == static_cast<long>(line.size());
}

std::u16string PointTitle(const VERTICAL& v, std::uint32_t p) {
    return Format(u"Vertikale %u,Pos:%u/%u", v.number + 1, p + 1, v.pointCount);
}

PointTexts PointValueTexts(const VERTICAL& v, const FLUEGELMEAS& m, std::uint32_t p, std::uint32_t contactCurrent) {
    if (p >= kVerticalPoints) p = kVerticalPoints - 1;
    auto f3 = [](float x) { return Format(u"%1.3f", x); };
    PointTexts t;
    const float mean = v.readingCount[p] > 0 ? v.v[p] / static_cast<float>(v.readingCount[p]) : v.v[p];
    t.header = Format(u"Vertikale %u bei %0.3f[m]", v.number + 1, v.x);
    t.title = PointTitle(v, p);
    t.rod = f3(m.rodAtTouch - v.depth[p] - v.calibration.diameter / 2);
    t.contactCurrent = Format(u"%u", contactCurrent);
    t.posX = f3(v.x);
    t.posY = f3(v.depth[p]);
    t.waterDepth = f3(v.waterDepth);
    t.bed = f3(v.bedLevel);
    t.gaugeAbs = f3(m.startLevel);
    t.mean = f3(mean);
    t.count = Format(u"%u", v.readingCount[p]);
    t.vMin = f3(v.vMin[p]);
    t.vMax = f3(v.vMax[p]);
    t.vDelta = f3(v.vDelta[p]);
    // no mean, no percentage
    t.deltaPercent = mean != 0 ? Format(u"%1.2f%%", Quotient(v.vDelta[p], mean, 0.0f) * 100.0f) : u"-";
    t.stdDev = f3(v.vStdDev[p]);
    t.vMeanV = f3(v.vMean);
    t.vBed = f3(v.vBed);
    t.fValue = f3(v.fValue);
    // Solves mean = 0.31 x surface + 0.634 x v for v: f-value 1.2 over 2.0 m is a mean of 0.6, and
    // with a surface velocity of 0.8 this gives about 0.555.
    if (v.fValue != 0)
        t.kreps = f3(Term((D(Quotient(v.fValue, v.waterDepth, 0.0f)) - 0.31 * D(v.vSurface)) / 0.634));
    t.pulsePreset = Format(u"%u", v.pulsePreset);
    t.time = Format(u"%u", v.status[p]);
    if (v.gaugeCount > 0) {
        // Minimum and maximum are shown as deviations from the mean level, so the minimum normally
        // appears negative.
        const float gm = v.gaugeSum / static_cast<float>(v.gaugeCount);
        t.gauge = Format(u"%1.3f / %1.3f / %1.3f / %1.3f ", v.gaugeCur, gm, v.gaugeMin - gm, v.gaugeMax - gm);
    }
    return t;
}
