/*
 * Integrates point velocities over depth to the f-value of each vertical, then integrates those
 * f-values across the section to the discharge. ComputeFValue handles one vertical: it picks a
 * rule, builds a profile from surface to bed and applies the rule. CalcSection calls it for each
 * vertical through g_Vertical, collects the results in g_SectionProfile and g_AreaProfile, and
 * derives the totals from these two. An FValueRun travels along so that an answer given at one
 * vertical holds for the following ones. The remaining functions format results or copy station
 * identity.
 */
#include "currentmeter/Section.h"

#include "currentmeter/BedVelocity.h"
#include "currentmeter/Float.h"
#include "currentmeter/Integration.h"
#include "platform/Text.h"
#include "stations/Station.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::int32_t g_UseBedTable = 1;
std::int32_t g_UseBedExtrapolation = 0;
std::int32_t g_UseSimpson = 0;

namespace {

enum class Rule { None, Simpson, Trapez, Iso3, Iso2, Kreps2 };

// The point count has to suit the method: at least five for the two five-point methods, an exact
// match for the others. Methods without a case, METHOD_LHG5_KREPS among them, give Rule::None.
Rule RuleOf(std::int32_t method, std::uint32_t n) {
    switch (method) {
    case METHOD_LHG5:
    case METHOD_ISO5:
        if (n >= 5) return g_UseSimpson == 1 ? Rule::Simpson : Rule::Trapez;
        break;
    case METHOD_ISO3: if (n == 3) return Rule::Iso3; break;
    case METHOD_ISO2: if (n == 2) return Rule::Iso2; break;
    case METHOD_KREPS2: if (n == 2) return Rule::Kreps2; break;
    default: break;
    }
    return Rule::None;
}

float Apply(Rule rule, const PROFILE& p, Asker& ask) {
    switch (rule) {
    case Rule::Simpson: return IntegrateSimpson(p, ask);
    case Rule::Trapez: return IntegrateTrapez(p, ask);
    case Rule::Iso3: return CalcIso3Point(p, ask);
    case Rule::Iso2: return CalcIso2Point(p, ask);
    case Rule::Kreps2: return CalcKreps2Point(p, ask);
    case Rule::None: break;
    }
    return 0;
}

// The question about point k; false when the calculation is cancelled.
bool AskPoint(const VERTICAL& v, std::uint32_t k, std::uint32_t index, FValueRun& run, Asker& ask, FValueMode mode) {
    const bool unmeasured = v.status[k] == 0;
    if (run.askFlag != 1 || (!unmeasured && v.v[k] != 0.0f)) return true;
    if (mode == FValueMode::PointDialog) {
        const char16_t* fmt = unmeasured ? u"Achtung: v-Wert Punkt %u in Vertikale %u ist nicht gemessen!"
                                         : u"Achtung: v-Wert Punkt %u in Vertikale %u ist 0.000[m/s]!";
        return ask.Ask(Format(RuntimeFormat(fmt), k + 1, v.number + 1), u"f-Wert", AskButtons::OkCancel) !=
               AskAnswer::Cancel;
    }
    const char16_t* fmt =
        unmeasured ? u"Achtung: v-Wert Punkt %u in Vertikale %u ist nicht gemessen!\r\nSoll weiter gefragt werden?"
                   : u"Achtung: v-Wert Punkt %u in Vertikale %u ist 0.000[m/s]!\r\nSoll weiter gefragt werden?";
    switch (ask.Ask(Format(RuntimeFormat(fmt), k + 1, index + 1), u"f-Wert", AskButtons::YesNoCancel)) {
    case AskAnswer::Cancel: return false;
    // No silences the questions for the rest of the run, but the calculation goes on. CalcSection
    // later reads the cleared flag to decide whether the measurement is finished.
    case AskAnswer::No: run.askFlag = 0; return true;
    default: return true;
    }
}

}  // namespace

// Works on v and copies it to stored at the end. The no-rule and cancelled exits skip that copy,
// so stored keeps its earlier values there.
FValueOutcome ComputeFValue(VERTICAL& v, FLUEGELMEAS& m, VERTICAL* stored, std::uint32_t index, FValueRun& run,
                            Asker& ask, FValueMode mode) {
    const bool section = mode == FValueMode::Section;
    const std::uint32_t n = PointsOf(v);
    const Rule rule = RuleOf(v.method, n);
    // Checked before the rule, so a vertical with fewer than two points gets zero results without
    // a message.
    if (n < 2) {
        v.fValue = 0;
        v.vMean = 0;
        v.finished = 1;
        if (stored) *stored = v;
        return FValueOutcome::TooFewPoints;
    }
    if (rule == Rule::None) {
        ask.Ask(u"Berechnung dieser Methode nicht implementiert!", u"f-Wert", AskButtons::Ok);
        if (!section) v.finished = 1;
        return FValueOutcome::NoRule;
    }
    // The bed table has precedence over extrapolation. With both flags off, the vBed already in v
    // is used.
    if (g_UseBedTable == 1)
        v.vBed = CalcBedVelocity(v);
    else if (g_UseBedExtrapolation == 1)
        v.vBed = ExtrapolateBedVelocity(v);
    v.vSurface = v.v[0];

    PROFILE profile{};
    // The first point's velocity is also used at depth 0, so the profile is constant from the
    // surface down to that point. With the bed value added below, n points give n + 2 profile
    // entries.
    ProfileAppend(profile, 0, v.vSurface);
    bool cancelled = false;
    for (std::uint32_t k = 0; k < n && !cancelled; ++k) {
        cancelled = !AskPoint(v, k, index, run, ask, mode);
        if (section && v.v[k] > m.vMax) m.vMax = v.v[k];
        ProfileAppend(profile, v.depth[k], v.v[k]);
    }
    if (cancelled) {
        // CalcSection does not look at the returned outcome; this field is what stops its loop.
        run.answer = 2;
        return FValueOutcome::Cancelled;
    }
    ProfileAppend(profile, v.waterDepth, v.vBed);
    v.fValue = Apply(rule, profile, ask);
    v.vMean = Quotient(v.fValue, v.waterDepth, 0.0f);  // no water depth: no mean velocity
    // Set before the copy so that the stored vertical is marked finished as well.
    v.finished = 1;
    if (stored) *stored = v;
    return FValueOutcome::Computed;
}

// Refuses a finished measurement before touching anything. Otherwise it resets the shared profiles
// and m.vMax, computes the verticals in order, and writes the totals once the loop has run to its
// end.
SectionOutcome CalcSection(FLUEGELMEAS& m, std::span<VERTICAL* const> verticals, Asker& ask) {
    if (m.finished == 1) {
        ask.Ask(u"Messung bereits abgeschlossen!", u"Messung berechnen", AskButtons::Ok);
        return SectionOutcome::Refused;
    }
    PROFILE& sec = g_SectionProfile;
    PROFILE& area = g_AreaProfile;
    // The whole arrays are cleared, so positions beyond the current count keep nothing from an
    // earlier, longer section.
    std::fill(std::begin(sec.x), std::end(sec.x), 0.0f);
    std::fill(std::begin(sec.y), std::end(sec.y), 0.0f);
    std::fill(std::begin(sec.z), std::end(sec.z), 0.0f);
    std::fill(std::begin(area.x), std::end(area.x), 0.0f);
    std::fill(std::begin(area.y), std::end(area.y), 0.0f);
    m.verticalCount = static_cast<std::uint32_t>(verticals.size());
    // a section holds 100 positions; verticals beyond them take no part
    const auto c = static_cast<std::uint32_t>(std::min(verticals.size(), kProfilePoints));
    sec.count = c;
    area.count = c;
    m.vMax = 0;
    FValueRun run;
    float gaugeSum = 0;
    std::uint32_t gaugeCount = 0;

    for (std::uint32_t i = 0; i < c; ++i) {
        VERTICAL& stored = *verticals[i];
        // g_Vertical is the working copy, and after the run it holds the last vertical computed.
        g_Vertical = stored;
        ComputeFValue(g_Vertical, m, &stored, i, run, ask);
        sec.x[i] = stored.x;
        sec.y[i] = stored.fValue;
        // A vertical without gauge readings counts with the start level, so it still has a share
        // in the mean and the deviation.
        const float meanGauge =
            stored.gaugeCount != 0 ? stored.gaugeSum / static_cast<float>(stored.gaugeCount) : m.startLevel;
        gaugeSum += meanGauge;
        ++gaugeCount;
        sec.z[i] = meanGauge;
        if (stored.number == 0) m.gaugeMin = m.gaugeMax = m.startLevel;
        if (stored.gaugeCount != 0) {
            if (stored.number == 1) {
                m.gaugeMax = stored.gaugeMax;
                m.gaugeMin = stored.gaugeMin;
            } else {
                if (stored.gaugeMax > m.gaugeMax) m.gaugeMax = stored.gaugeMax;
                if (stored.gaugeMin < m.gaugeMin) m.gaugeMin = stored.gaugeMin;
            }
        }
        area.x[i] = stored.x;
        area.y[i] = stored.waterDepth;
        // Cancelling keeps what was done so far: earlier verticals are already stored, while
        // discharge, areas and gauge deviation in m stay as they were.
        if (run.answer == 2) return SectionOutcome::Cancelled;
    }

    const float mean = gaugeCount ? gaugeSum / static_cast<float>(gaugeCount) : 0.0f;
    float squares = 0;
    for (std::uint32_t i = 0; i < c; ++i) squares += (sec.z[i] - mean) * (sec.z[i] - mean);
    // Sample deviation with n - 1: levels 2.50, 2.52 and 2.54 have squares of 0.0008 in sum, and
    // 0.0008 / 2 gives 0.02. One vertical has no spread and gives 0.
    m.gaugeStdDev = gaugeCount >= 2 ? std::sqrt(squares / static_cast<float>(gaugeCount - 1)) : 0.0f;
    m.gaugeDelta = m.gaugeMax - m.gaugeMin;
    // Both rules are applied here whatever g_UseSimpson says; that flag affects the integration
    // within a vertical.
    m.result = IntegrateSimpson(sec, ask) * 1000.0f;  // m3/s to l/s
    m.result2 = IntegrateTrapez(sec, ask) * 1000.0f;
    m.wettedArea = IntegrateSimpson(area, ask);
    m.manningStricklerValue = IntegratePower(area, 5.0f / 3.0f, ask);
    m.rinsumValue = IntegratePower(area, 1.5f, ask);
    // a question answered with No leaves the measurement open
    if (run.askFlag == 1) m.finished = 1;
    return SectionOutcome::Computed;
}

// The discharge is stored in l/s and converted back first: 850 l/s over 1.7 m2 is 0.5 m/s.
float MeanVelocity(const FLUEGELMEAS& m) { return Quotient(m.result / 1000.0f, m.wettedArea, 0.0f); }

// The unit is chosen before rounding, so 999.96 prints as "1000.0 l/s", while 12340 prints as
// "12.34 m3/s".
std::u16string DischargeText(float q) {
    if (q < 1000.0f) return Format(u"%4.1f l/s", q);
    if (q < 10000.0f) return Format(u"%4.0f l/s", q);
    return Format(u"%3.2f m3/s", q / 1000.0f);
}

std::u16string WettedAreaText(float a) {
    if (a < 1.0f) return Format(u"%0.3f m2", a);
    if (a < 10.0f) return Format(u"%0.2f m2", a);
    return Format(u"%0.1f m2", a);
}

std::u16string FormatVerticalLine(const VERTICAL& v) {
    // Sized for 21 characters and the terminator.
    char16_t meter[22];
    SlotCopy(meter, v.calibration.name);
    char16_t remark[50];
    SlotCopy(remark, v.remark);
    return Format(u"%02u   %02.3f   %1.3f   %1.3f   %1.3f   %1.3f   %s %s", v.number + 1, v.x, v.bedLevel,
                  v.fValue, v.vMean, v.waterDepth, meter, remark);
}

void IdentityFromStation(FLUEGELMEAS& m, const STATION& s) {
    SlotCopy(m.ownerCopy, s.owner);
    SlotCopy(m.stationNumberCopy, s.stationNumber);
    SlotCopy(m.stationNameCopy, s.stationName);
}

void IdentityToStation(const FLUEGELMEAS& m, STATION& s) {
    SlotCopy(s.owner, m.ownerCopy);
    SlotCopy(s.stationNumber, m.stationNumberCopy);
    SlotCopy(s.stationName, m.stationNameCopy);
}
