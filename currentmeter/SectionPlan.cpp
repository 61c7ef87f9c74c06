/*
 * Completes and converts the numbers behind the current-meter dialogs and formats them as German
 * text. Planned positions sit in the shared array g_PlannedX, which DistributeVerticals rewrites
 * in mirrored pairs and the vertical dialog reads for a vertical without a position. Bed levels
 * and distances are sums and differences around the gauge level startLevel, so the BedFrom
 * functions undo what BedDistancesOf computes. A vertical's waterDepth has to be current before
 * TakeBankDepth passes it on to the header.
 */
#include "currentmeter/SectionPlan.h"

#include "currentmeter/Float.h"
#include "currentmeter/Section.h"
#include "platform/Text.h"

#include <algorithm>

float g_PlannedX[kProfilePoints] = {};
float g_EdgeReduction = 1.0f;

int DistributeVerticals(std::uint32_t count, std::uint32_t i) {
    const std::uint32_t n = std::min<std::uint32_t>(count, kProfilePoints);
    if (n == 0 || 2 * i + 1 > n) return 1;  // past the middle there is nothing to mirror
    float* X = g_PlannedX;
    const float W = g_FluegelMeas.surfaceWidth;
    X[n - 1 - i] = W - X[i];
    if (n <= 2 || 2 * i + 1 >= n) return 1;
    // The return above keeps the divisor at 1 or more. With 5 verticals, width 10 and X[0] = 1,
    // X[4] becomes 9 and the step is 8 / 4 = 2, which gives 1, 3, 5, 7, 9.
    const float step = (X[n - 1 - i] - X[i]) / static_cast<float>(n - 2 * i - 1);
    for (std::uint32_t j = i; j + 1 <= n / 2; ++j) {
        X[j + 1] = X[j] + step;
        X[n - 2 - j] = W - X[j + 1];
    }
    // Set from the width itself, so rounding in the added steps cannot shift the middle vertical.
    if (n % 2 == 1) X[n / 2] = W / 2;
    return 1;
}

void ParamOpeningDefaults(FLUEGELMEAS& m) {
    // The negated comparison also catches NaN, which a plain "less than" would let through.
    if (!(m.surfaceWidth >= 0.01f)) m.surfaceWidth = 1.0f;
    if (m.verticalCount == 0 || m.verticalCount > 99) {
        m.verticalCount = 21;
        m.defaultMethod = 0;
    }
}

bool CompleteLevels(FLUEGELMEAS& m) {
    // Zero means "not given". A reference point at 402.5 with distance 1.5 gives the level 401.0.
    if (m.startLevel == 0 && m.refPointLevel != 0 && m.refDistance != 0) {
        m.startLevel = m.refPointLevel - m.refDistance;
    } else if (m.startLevel != 0 && m.refPointLevel != 0 && m.refDistance == 0) {
        m.refDistance = m.refPointLevel - m.startLevel;
    } else if (m.startLevel == 0 && m.refPointLevel == 0 && m.refDistance == 0) {
        m.startLevel = 1.0f;
        return true;
    }
    return false;
}

void BankDepthsFollowGauge(FLUEGELMEAS& m, float& refGauge) {
    // Only the change since the last adjustment is added, so a second call at the same level
    // changes nothing.
    const float delta = m.startLevel - refGauge;
    m.bankDepthLeft += delta;
    m.bankDepthRight += delta;
    refGauge = m.startLevel;
}

float EdgeReductionFactor(double percent) { return Term((100.0 - percent) / 100.0); }

void ReduceEdgeVertical(VERTICAL& v, float factor) {
    // Scales in place, so a second call would reduce the velocities again. A factor of 0.8 is
    // noted as 20.0%.
    for (std::uint32_t k = 0; k < PointsOf(v); ++k) v.v[k] *= factor;
    SlotFormat(v.remark, u"Kopiert und %0.1f%% reduzierte Randvertikale", 100.0f - 100.0f * factor);
}

namespace {
std::u16string Hm(const SYSTEMTIME& t) { return Format(u"%02d:%02d", int{t.hour}, int{t.minute}); }
std::u16string F(FormatFor<float> fmt, float v) { return Format(fmt, v); }
}  // namespace

std::vector<std::array<std::u16string, 3>> FluegelResultsRows(const FLUEGELMEAS& m) {
    return {
        {u"Zeit:", Hm(m.start), Hm(m.end)},
        {u"Resultat", DischargeText(m.result), u" "},
        {u"Trapez-Berechnung", DischargeText(m.result2), u" "},
        {u"v Mittel / Max:", F(u"%2.3f m/s", MeanVelocity(m)), F(u"%2.3f m/s", m.vMax)},
        {u"bei Pegel:", F(u"%2.3f m", m.startLevel), F(u"%2.3f m", m.endLevel)},
        {u"Pegel Delta/StdAbw:", F(u"%2.3f m", m.gaugeDelta), F(u"%2.3f m", m.gaugeStdDev)},
        {u"Pegel Min/Max:", F(u"%2.3f m", m.gaugeMin), F(u"%2.3f m", m.gaugeMax)},
        {u"bei Temperatur:", F(u"%2.2f \u00B0C", m.startTemp), F(u"%2.2f \u00B0C", m.endTemp)},
        {u"Ufertiefe li/re:", F(u"%1.3f m", m.bankDepthRight), F(u"%1.3f m", m.bankDepthLeft)},
        {u"Benetzter Querschnitt:", WettedAreaText(m.wettedArea), u""},
        {u"Abstichpkt./Abstich:", F(u"%0.3f m\u00FCM", m.refPointLevel), F(u"%0.3f m", m.refDistance)},
        {u"Vertikalen:", Format(u"%u", m.verticalCount), u""},
    };
}

std::u16string FluegelStartText(const FLUEGELMEAS& m) {
    const SYSTEMTIME& s = m.start;
    return Format(u"%u.%u.%u %02d:%02d", unsigned{s.day}, unsigned{s.month}, unsigned{s.year}, int{s.hour},
                  int{s.minute});
}

BedDistances BedDistancesOf(float B, const VERTICAL& v, const FLUEGELMEAS& m) {
    const float P = m.startLevel;
    return {m.refPointLevel - B, B + v.footDistance + m.rodAtTouch - P, P - B};
}

float BedFromRefPoint(float distance, const FLUEGELMEAS& m) { return m.refPointLevel - distance; }
// With gauge 10, rod 3, foot 0.1 and distance 1.1 the bed is 10 - 3 + 1.1 - 0.1 = 8.
float BedFromRod(float distance, const VERTICAL& v, const FLUEGELMEAS& m) {
    return m.startLevel - m.rodAtTouch + distance - v.footDistance;
}
float BedFromGauge(float distance, const FLUEGELMEAS& m) { return m.startLevel - distance; }

void TakeBankDepth(const VERTICAL& v, FLUEGELMEAS& m) {
    if (!(v.waterDepth > 0)) return;
    // Signed 64-bit values let count - 2 go below zero instead of wrapping. The right bank is
    // tested first, so of 3 verticals number 1 counts as right.
    const std::int64_t n = v.number, count = m.verticalCount;
    if (n == 0 || n == 1)
        m.bankDepthRight = v.waterDepth;
    else if (n == count - 2 || n == count - 1)
        m.bankDepthLeft = v.waterDepth;
}

std::u16string PointListLine(const VERTICAL& v, std::uint32_t i) {
    const std::uint32_t k = std::min<std::uint32_t>(i, kVerticalPoints - 1);
    // The velocity appears only once the point has a positive status, so an unmeasured point does
    // not read as 0.000 m/s.
    if (v.status[k] > 0) return Format(u"%02u: %0.3f [m]\t%0.3f [m/s]", i + 1, v.depth[k], v.v[k]);
    return Format(u"%02u: %0.3f [m]", i + 1, v.depth[k]);
}
