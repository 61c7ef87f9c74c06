/*
 * Turns a measurement record into text: the result message, the lines of the export and the
 * export's file name. SaltExportLines builds the whole export in memory as 8-bit lines, and
 * WriteExportFile then writes these lines unchanged, so formatting and file errors stay apart. The
 * record, station and samples are only read. The mean discharge fixes one unit and precision for
 * the export, and the probe blocks follow it.
 */
#include "salt/SaltReport.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "salt/MeasureTexts.h"
#include "stations/Settings.h"
#include "stations/ShownNumber.h"

#include <algorithm>

namespace {

// SOH opens the first header line; STX stands alone on the line between the header and the data
// rows.
constexpr char16_t kSOH = 1;
constexpr char16_t kSTX = 2;

double D(float v) { return static_cast<double>(v); }

// A station text as it goes into a header field: a code unit whose 8-bit form
// is a control character would break the line or the fields.
std::u16string HeaderField(std::u16string_view s) {
    std::u16string t(s);
    for (char16_t& c : t) {
        // Only the low byte is tested: U+0109 has the low byte 0x09, a tab, and becomes a blank as
        // well.
        unsigned low = c & 0xFFu;
        if (low < 0x20 || low == 0x7F) c = u' ';
    }
    return t;
}

// One unit for every discharge of a block, chosen by the mean.
enum Unit { UNIT_LS1, UNIT_LS0, UNIT_M3S };
// The limits are in l/s: 999 keeps one decimal, 1000 has none, and 12340 is shown as 12.34 m3/s.
// The result indexes kResult and kProbeResult, so the order of the enum and of the rows in both
// tables must stay the same.
Unit UnitOf(float result) {
    if (result < 1000.0f) return UNIT_LS1;
    if (result < 10000.0f) return UNIT_LS0;
    return UNIT_M3S;
}
double InUnit(Unit u, float q) { return u == UNIT_M3S ? D(q) / 1000.0 : D(q); }

}  // namespace

// Measured discharges are compared with result and recalculated ones with result2, so the two
// percentages of a probe have different bases.
std::u16string SaltResultText(const SALTMEAS& m, bool withRecalc) {
    // a discharge that is no number (a damaged record) shows as "-"
    auto q = [](float v) { return ShownNumber(u"%0.2f", v); };
    std::u16string s;
    unsigned n = ProbeLimit(m);
    if (withRecalc) {
        s = Format(u"Messung beendet\r\nMittelwert: %s / %s [l/s]\r\n", q(m.result).c_str(), q(m.result2).c_str());
        for (unsigned p = 0; p < n; ++p) {
            const PROBE& pr = m.probes[p];
            // A probe outside the mean still shows its discharges but gets no percentages. The
            // short form below does not look at inMean and treats the probes alike.
            if (pr.inMean == 1)
                s += Format(u"\r\nSonde %u: %s, %+0.2f%% / %s, %+0.2f%% [l/s]", p + 1, q(pr.q).c_str(),
                            PercentChange(pr.q, m.result), q(pr.recalcQ).c_str(), PercentChange(pr.recalcQ, m.result2));
            else
                s += Format(u"\r\nSonde %u: %s / %s[l/s] nicht verwendet!", p + 1, q(pr.q).c_str(),
                            q(pr.recalcQ).c_str());
        }
    } else {
        s = Format(u"Messung beendet\r\nMittelwert: %s [l/s]\r\n", q(m.result).c_str());
        for (unsigned p = 0; p < n; ++p)
            s += Format(u"\r\nSonde %u: %s [l/s], %+0.2f%%", p + 1, q(m.probes[p].q).c_str(),
                        PercentChange(m.probes[p].q, m.result));
    }
    return s;
}

// samples must hold at least count entries; with a count of 0 the export ends after the STX line.
std::vector<std::string> SaltExportLines(const SALTMEAS& m, const STATION& station, const SAMPLE* samples,
                                         std::uint32_t count, std::uint32_t channels) {
    std::vector<std::string> out;
    auto line = [&out](const std::u16string& s) { out.push_back(WideToNarrow(s)); };
    const auto& st = m.start;
    const auto& en = m.end;
    std::u16string owner = HeaderField(SlotView(station.owner));
    std::u16string number = HeaderField(SlotView(station.stationNumber));
    std::u16string name = HeaderField(SlotView(station.stationName));

    line(Format(u"%cDT\t%u\t%s\t%s 0.00\t0\t%s\t%u.%u.%u %02d:%02d\r\n", kSOH, st.year, owner.c_str(),
                number.c_str(), name.c_str(), st.day, st.month, st.year, st.hour, st.minute));
    line(u"\tStart\tEnde\r\n");
    line(Format(u"Datum:\t%u.%u.%u %02d:%02d\r\n", st.day, st.month, st.year, st.hour, st.minute));
    line(Format(u"Zeit:\t%02d:%02d\t%02d:%02d\r\n", st.hour, st.minute, en.hour, en.minute));

    // The unit comes from the first mean alone and also serves result2 and the probes, which keeps
    // the figures comparable: with a mean of 12000 l/s, a probe of 800 l/s is written as 0.80m3/s.
    Unit unit = UnitOf(m.result);
    static constexpr FormatFor<double, double> kResult[] = {
        u"Resultat:\t%4.1fl/s\tNachgerechnet:%4.1fl/s\r\n",
        u"Resultat:\t%4.0fl/s\tNachgerechnet:%4.0fl/s\r\n",
        u"Resultat:\t%3.2fm3/s\tNachgerechnet:%3.2fm3/s\r\n",
    };
    line(Format(kResult[unit], InUnit(unit, m.result), InUnit(unit, m.result2)));
    line(Format(u"bei Pegel:\t%2.3fm\t%2.3fm\r\n", m.startLevel, m.endLevel));
    line(Format(u"bei Temperatur:\t%2.3f\u00B0C\t%2.3f\u00B0C\r\n", m.startTemp, m.endTemp));
    std::u16string saltName(SlotView(m.salt.name));
    // The factors decide, not the names: with equal factors a differing original name is not
    // written.
    if (m.origSalt.factor == m.salt.factor) {
        line(Format(u"Verwendetes Salz:\t%s\t= %0.5f\r\n", saltName.c_str(), m.salt.factor));
    } else {
        std::u16string origName(SlotView(m.origSalt.name));
        line(Format(u"Original Salz:\t%s\t= %0.5f\tNachgerechnet:\t%s\t= %0.5f\r\n", origName.c_str(),
                    m.origSalt.factor, saltName.c_str(), m.salt.factor));
    }
    if (m.saltMass == m.origSaltMass)
        line(Format(u"Salzmenge:\t%0.3f kg\r\n", m.saltMass));
    else
        line(Format(u"Salzmenge:\t%0.3f kg\tNachgerechnet:\t%0.3f kg\r\n", m.origSaltMass, m.saltMass));
    line(Format(u"Fliessgeschw.:\t%1.2fm/s\t%1.2fm/s\r\n", m.flowVelocity, m.endFlowVelocity));
    // The decimals shrink as the area grows: 0.853, 8.53, 85.3.
    if (m.wettedArea < 1.0f)
        line(Format(u"Benetzter Querschnitt:\t%0.3f m2\r\n", m.wettedArea));
    else if (m.wettedArea < 10.0f)
        line(Format(u"Benetzter Querschnitt:\t%0.2f m2\r\n", m.wettedArea));
    else
        line(Format(u"Benetzter Querschnitt:\t%0.1f m2\r\n", m.wettedArea));

    static constexpr FormatFor<unsigned, double, double, double, double> kProbeResult[] = {
        u"Resultat %u:\t%4.1fl/s, %+0.2f%%\tNachgerechnet:%4.1fl/s, %+0.2f%%\r\n",
        u"Resultat %u:\t%4.0fl/s, %+0.2f%%\tNachgerechnet:%4.0fl/s, %+0.2f%%\r\n",
        u"Resultat %u:\t%3.2fm3/s, %+0.2f%%\tNachgerechnet:%3.2fm3/s, %+0.2f%%\r\n",
    };
    unsigned n = ProbeLimit(m);
    for (unsigned p = 0; p < n; ++p) {
        const PROBE& pr = m.probes[p];
        unsigned no = p + 1;
        line(u"\r\n");
        line(Format(u"Sonde:\t%u von %u\r\n", no, m.probeCount));
        line(Format(kProbeResult[unit], no, InUnit(unit, pr.q), PercentChange(pr.q, m.result),
                    InUnit(unit, pr.recalcQ), PercentChange(pr.recalcQ, m.result2)));
        // A start index of 0 means that the probe found no start. Three placeholder lines take the
        // place of the three time lines, so a probe block has the same number of lines either way.
        if (pr.startIndex == 0) {
            line(u"kein Start\r\n");
            line(u"-\r\n");
            line(u"-\r\n");
        } else {
            // Times are in tenths of a second and the division drops the rest: 754 gives 75 s,
            // written as 01min 15'. The run time is subtracted before it is divided, so it can
            // differ by a second from the two shown times: 759 and 1301 show 75 s and 130 s, but a
            // run of 54 s.
            unsigned startSec = pr.startTime / 10;
            unsigned runSec = (pr.stopTime - pr.startTime) / 10;
            unsigned stopSec = pr.stopTime / 10;
            line(Format(u"Startzeit %u:\t%02umin %02u'\t%u. Messwert\r\n", no, startSec / 60, startSec % 60,
                        pr.startIndex));
            line(Format(u"Messzeit %u:\t%02umin %02u'\t%u Messwerte\r\n", no, runSec / 60, runSec % 60,
                        pr.stopIndex - pr.startIndex));
            line(Format(u"Stopzeit %u:\t%02umin %02u'\t%u. Messwert\r\n", no, stopSec / 60, stopSec % 60,
                        pr.stopIndex));
        }
        line(Format(u"Basis Salinit\u00E4t %u:\t%0.1fmg/l\r\n", no, pr.startBaseSal));
        line(Format(u"Basis Leitf. %u:\t%0.1fuS/cm\t%0.1fuS/cm\r\n", no, pr.startBase, pr.endBase));
        line(Format(u"Max Salinit\u00E4t %u:\t%0.1fmg/l\r\n", no, pr.maxSal));
        line(Format(u"Max Leitf. %u:\t%0.1fuS/cm\r\n", no, pr.maxValue));
        line(Format(u"Max Differenz %u:\t%0.1fmg/l\t-> %0.1f%%\r\n", no, D(pr.maxSal) - D(pr.startBaseSal),
                    PercentChange(pr.maxSal, pr.startBaseSal)));
        line(Format(u"Max Differenz %u:\t%0.1fuS/cm\t-> %0.1f%%\r\n", no, D(pr.maxValue) - D(pr.startBase),
                    PercentChange(pr.maxValue, pr.startBase)));
        // A probe's own stability replaces both the start and the end value of the measurement; 0
        // means that it has none.
        float startStab = pr.stability != 0.0f ? pr.stability : m.startStability;
        float endStab = pr.stability != 0.0f ? pr.stability : m.endStability;
        // The stability is written as its reciprocal in percent, so a divisor of 200 gives 0.50%.
        // SafeStability is applied first because the value is divided by.
        line(Format(u"Startwerte:\t%0.2f%%, %u\t%u\t\r\n", 100.0 / D(SafeStability(startStab)), m.startCount,
                    m.leadIn));
        line(Format(u"Stopwerte:\t%0.2f%%, %u\t%u\t\r\n", 100.0 / D(SafeStability(endStab)), m.endCount, m.runOut));
    }
    line(Format(u"%c\r\n", kSTX));

    // The caller's channel count is capped so that the row loop stays within kChannelSlots values.
    std::uint32_t ch = std::min<std::uint32_t>(channels, kChannelSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        const SAMPLE& s = samples[i];
        // Sample times are tenths of a second too: 125 is written as 12.5. The blank in the value
        // format below reserves a place for the sign.
        std::u16string row = Format(u"D\t%4.1f", static_cast<double>(s.time) / 10.0);
        for (std::uint32_t k = 0; k < ch; ++k) row += Format(u"\t% 4.1f", s.value[k]);
        row += u"\r\n";
        line(row);
    }
    return out;
}

EXPORT_RESULT WriteExportFile(std::u16string_view path, const std::vector<std::string>& lines) {
    // A whole-file rewrite: an export that fails half way leaves the old one.
    bool created = false;
    bool ok = ReplaceFileWith(path, [&](FileHandle f, FileHandle) {
        // Set as soon as the callback runs, which tells the two failures apart: if it is still
        // false afterwards, the replacement failed before any line could be written. A short
        // write, or a failure after the callback, counts as EXPORT_WRITE_FAILED.
        created = true;
        for (const std::string& l : lines)
            if (FileWrite(f, l.data(), l.size()) != static_cast<long>(l.size())) return false;
        return true;
    });
    if (ok) return EXPORT_OK;
    return created ? EXPORT_WRITE_FAILED : EXPORT_NOT_CREATED;
}

std::u16string ExportFileName(std::u16string_view measFileName) {
    std::u16string name(measFileName);
    // The last three characters are taken as the extension without looking for a dot: "A12.dat"
    // becomes "A12.txt". A shorter name is returned unchanged.
    if (name.size() >= 3) name.replace(name.size() - 3, 3, u"txt");
    return name;
}
