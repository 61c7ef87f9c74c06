/*
 * Turns a stored salt measurement and one of its probes into display text. BuildSaltResultsTable
 * fills the rows in fixed order, and the small formatters above it choose unit and decimals or put
 * a dash where a value cannot be shown. SecondsBetween counts both dates in days through
 * DaysFromCivil; MinSecText then prints the time to the peak.
 */
#include "salt/SaltResultsTable.h"

#include "platform/Text.h"
#include "stations/ShownNumber.h"

#include <cmath>

namespace {

// "%+0.2f%%"-like ratios: a zero divisor has no percentage to show.
std::u16string PercentOf(FormatFor<double> fmt, double num, double den, double scale, double offset) {
    if (den == 0.0) return u"-";
    // Scale 100 with offset -100 gives a deviation: 105 against 100 becomes 5. Scale 1 with offset
    // 0 leaves the plain quotient.
    return ShownNumber(fmt, num / den * scale + offset);
}

// The format is chosen before rounding, so 9.996 still gets two decimals and reads 10.00 m2.
std::u16string AreaText(double a) {
    if (!std::isfinite(a)) return u"-";
    if (a < 1.0) return Format(u"%0.3f m2", a);
    if (a < 10.0) return Format(u"%0.2f m2", a);
    return Format(u"%0.1f m2", a);
}

double D(float f) { return static_cast<double>(f); }

// Days since 1 January 1970, counted in years that begin in March so that a leap day comes last
// and needs no special case. For 1970-01-01 the shifted year is 1969, doy is 306 and doe 135080; 4
// * 146097 + 135080 - 719468 is 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

// v is printed but m picks the unit, so a probe can follow the unit of the whole result: v 950
// with m 12000 reads 0.95m3/s.
std::u16string DischargeText(double v, double m) {
    if (!std::isfinite(v)) return u"-";
    if (m < 1000.0) return Format(u"%4.1fl/s", v);
    if (m < 10000.0) return Format(u"%4.0fl/s", v);
    return Format(u"%3.2fm3/s", v / 1000.0);
}

// Minutes run on past 59: 3725 seconds give 62min 05'.
std::u16string MinSecText(unsigned seconds) {
    return Format(u"%02umin %02u'", seconds / 60, seconds % 60);
}

long long SecondsBetween(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    auto valid = [](const SYSTEMTIME& t) {
        return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
    };
    // The result is also negative when b lies before a, so only values from 0 up are a duration.
    if (!valid(a) || !valid(b)) return -1;
    auto secs = [](const SYSTEMTIME& t) {
        return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
    };
    return secs(b) - secs(a);
}

std::u16string SaltStartDateText(const SALTMEAS& m) {
    return Format(u"%u.%u.%u %02d:%02d", unsigned{m.start.day}, unsigned{m.start.month}, unsigned{m.start.year},
                  int{m.start.hour}, int{m.start.minute});
}

SaltResultsTable BuildSaltResultsTable(const SALTMEAS& m, int probe, const SETTINGS& settings) {
    SaltResultsTable t;
    auto& r = t.rows;
    if (probe < 0 || probe > 3) probe = 0;
    const PROBE& p = m.probes[probe];
    const unsigned nr = static_cast<unsigned>(probe) + 1;
    const double result = D(m.result), result2 = D(m.result2);
    auto label = [nr](FormatFor<unsigned> fmt) { return Format(fmt, nr); };

    r[0] = {u"Zeit:", Format(u"%02d:%02d", int{m.start.hour}, int{m.start.minute}),
            Format(u"%02d:%02d", int{m.end.hour}, int{m.end.minute})};
    r[1] = {u"Resultat", DischargeText(result, result), u" "};
    t.readout = r[1].first;
    r[2] = {u"Nachgerechnet", u" ", u" "};
    // An equal result2 counts as not recalculated and leaves the row blank; a different one also
    // takes over the big readout.
    if (m.result2 != m.result) {
        r[2].first = DischargeText(result2, result2);
        t.readout = r[2].first;
    }
    r[3] = {u"bei Pegel:", ShownNumber(u"%2.3fm", m.startLevel), ShownNumber(u"%2.3fm", m.endLevel)};
    r[4] = {u"bei Temperatur:", ShownNumber(u"%2.3f\u00B0C", m.startTemp),
            ShownNumber(u"%2.3f\u00B0C", m.endTemp)};
    SALT salt = m.salt;
    // With a zero factor the record brings no salt of its own, and name and factor come from the
    // present settings.
    if (salt.factor == 0.0f) {
        // a record from elsewhere may carry any index
        int i = (m.saltIndex >= 0 && m.saltIndex < kSaltCount) ? m.saltIndex : 0;
        salt = settings.salts[i];
    }
    std::u16string saltName(SlotView(salt.name));
    r[5] = {u"Verwend. Salz:", Format(u"%s", saltName.c_str()), ShownNumber(u"= %0.3f @25\u00B0C", salt.factor)};
    r[6] = {u"Salzmenge:", ShownNumber(u"%0.3f kg", m.origSaltMass),
            m.saltMass != m.origSaltMass ? ShownNumber(u"%0.3f kg", m.saltMass) : u""};
    r[7] = {u"Fliessgeschw.:", ShownNumber(u"%1.2fm/s", m.flowVelocity),
            ShownNumber(u"%1.2fm/s", m.endFlowVelocity)};
    r[8] = {u"Benetzter Querschnitt:", AreaText(D(m.wettedArea)), u""};
    r[9] = {u"Sonde:", Format(u"%u von %u", nr, unsigned{m.probeCount}),
            p.inMean != 1 ? u"nicht im Mittelwert!" : u""};
    r[10] = {label(u"Resultat %u:"), DischargeText(D(p.q), result), u" "};
    r[11] = {label(u"Nachgerechnet %u:"), p.recalcQ != p.q ? DischargeText(D(p.recalcQ), result) : u" ", u" "};
    // Each column has its own base: q is compared with result, recalcQ with result2.
    r[12] = {label(u"Abweichung %u:"), PercentOf(u"%+0.2f%%", D(p.q), result, 100.0, -100.0),
             PercentOf(u"%+0.2f%%", D(p.recalcQ), result2, 100.0, -100.0)};
    r[13] = {label(u"Startzeit %u:"), u"-", u"-"};
    r[14] = {label(u"Messzeit %u:"), u"-", u"-"};
    r[15] = {label(u"Stopzeit %u:"), u"-", u"-"};
    // With startIndex 0 the dashes set above stay.
    if (p.startIndex != 0) {
        r[13].first = MinSecText(p.startTime / 10);
        r[13].second = Format(u"%u. Wert", unsigned{p.startIndex});
        // Subtracting before the division keeps the tenths: start 19 and stop 30 show 1 second,
        // though their own rows show 1 and 3.
        r[14].first = MinSecText((p.stopTime - p.startTime) / 10);
        r[14].second = Format(u"%u Messwerte", unsigned{p.stopIndex - p.startIndex});
        r[15].first = MinSecText(p.stopTime / 10);
        r[15].second = Format(u"%u. Wert", unsigned{p.stopIndex});
    }
    r[16] = {label(u"Basis Salinit\u00E4t %u:"), ShownNumber(u"%0.1fmg/l", p.startBaseSal), u""};
    r[17] = {label(u"Basis Leitf. %u:"), ShownNumber(u"%0.1fuS/cm", p.startBase),
             ShownNumber(u"%0.1fuS/cm", p.endBase)};
    // The range check below blanks negative spans, the -1 of a missing date among them, and keeps
    // the cast from losing high bits.
    long long toMax = SecondsBetween(m.start, p.maxTime);
    r[18] = {label(u"Max Salinit\u00E4t %u:"), ShownNumber(u"%0.1fmg/l", p.maxSal),
             toMax >= 0 && toMax <= 0xFFFFFFFFLL ? MinSecText(static_cast<unsigned>(toMax)) : u""};
    r[19] = {label(u"Max Leitf. %u:"), ShownNumber(u"%0.1fuS/cm", p.maxValue), u""};
    r[20] = {label(u"Max Differenz %u:"), ShownNumber(u"%0.1fmg/l", D(p.maxSal) - D(p.startBaseSal)),
             PercentOf(u"-> %0.1f%%", D(p.maxSal), D(p.startBaseSal), 100.0, -100.0)};
    r[21] = {label(u"Max Differenz %u:"), ShownNumber(u"%0.1fuS/cm", D(p.maxValue) - D(p.startBase)),
             PercentOf(u"-> %0.1f%%", D(p.maxValue), D(p.startBase), 100.0, -100.0)};
    // A probe's own nonzero stability serves both rows; otherwise start and stop each use the
    // measurement's value. It divides 100, so 50 shows 2.00%.
    const double startDiv = p.stability != 0.0f ? D(p.stability) : D(m.startStability);
    const double endDiv = p.stability != 0.0f ? D(p.stability) : D(m.endStability);
    r[22] = {u"Startwerte:", PercentOf(u"%0.2f%%", 100.0, startDiv, 1.0, 0.0),
             Format(u"%u; %u", static_cast<unsigned>(m.startCount), static_cast<unsigned>(m.leadIn))};
    r[23] = {u"Stopwerte:", PercentOf(u"%0.2f%%", 100.0, endDiv, 1.0, 0.0),
             Format(u"%u; %u", static_cast<unsigned>(m.endCount), static_cast<unsigned>(m.runOut))};
    std::u16string owner = GetOwnerCopy(m), number(SlotView(m.stationNumberCopy));
    r[24] = {u"Messung:", Format(u"%s-%s", owner.c_str(), number.c_str()), Format(u"%lu", unsigned{m.origNumber})};
    return t;
}
