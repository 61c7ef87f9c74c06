/*
 * Builds the readout and status strings from plain numbers, without reading or changing any
 * measurement state. The discharge texts share one helper that picks unit and precision and can
 * append a change in percent. Other functions choose shorter wording for the handheld.
 */
#include "salt/MeasureTexts.h"

#include "platform/Build.h"
#include "platform/Text.h"

#include <cmath>

// 110 after 100 gives 10, and 90 after 100 gives -10. The last test catches overflow and values
// that were not finite to begin with.
double PercentChange(double now, double before) {
    if (before == 0.0) return 0.0;
    double p = now / before * 100.0 - 100.0;
    return std::isfinite(p) ? p : 0.0;
}

// The limits are tested on q in l/s, while v carries the number to print: 12500 becomes
// 12.50[m3/s], exactly 10000 stays 10000.0[l/s], and exactly 1000 prints as 1000.00[l/s]. A null
// suffix leaves the change out.
static std::u16string DischargeFormat(unsigned probe, float q, std::int32_t stopIndex, const char16_t* suffix,
                                      double change) {
    const char16_t* fmt;
    double v = static_cast<double>(q);
    if (q > 10000.0f) {
        fmt = kHandheld ? u"S%u %.2f[m3/s], %d" : u"Sonde %u %.2f[m3/s], %d";
        v = static_cast<double>(q) / 1000.0;
    } else if (q > 1000.0f) {
        fmt = kHandheld ? u"S%u %.1f[l/s], %d" : u"Sonde %u %.1f[l/s], %d";
    } else {
        fmt = kHandheld ? u"S%u %.2f[l/s], %d" : u"Sonde %u %.2f[l/s], %d";
    }
    std::u16string s = Format(RuntimeFormat(fmt), probe, v, stopIndex);
    if (suffix) s += Format(RuntimeFormat(suffix), change);
    return s;
}

std::u16string DischargeText(unsigned probe, float q, std::int32_t stopIndex) {
    return DischargeFormat(probe, q, stopIndex, nullptr, 0.0);
}

std::u16string DischargeChangeText(unsigned probe, float q, std::int32_t stopIndex, float before) {
    return DischargeFormat(probe, q, stopIndex, u" -> %0.1f%%", PercentChange(q, before));
}

// Mode 1 repeats the limits of DischargeFormat without the probe number, so a changed limit
// belongs in both places. Any mode other than 1 and 2 shows the difference: base 112 and newest
// 100 give 12.0[uS].
std::u16string StatusText(int mode, unsigned probe, float startBase, float newest, float q, std::int32_t stopIndex) {
    switch (mode) {
    case 1:
        if (q > 10000.0f) return Format(u" %.2f[m3/s], %d", static_cast<double>(q) / 1000.0, stopIndex);
        if (q > 1000.0f) return Format(u" %.1f[l/s], %d", q, stopIndex);
        return Format(u" %.2f[l/s], %d", q, stopIndex);
    case 2:
        return Format(u"D%u:%d", probe, stopIndex);
    default:
        return Format(u"D%u:%.1f[uS], %d", probe, startBase - newest, stopIndex);
    }
}

// Velocity devices show no temperature. The handheld puts the value before the temperature, the
// desktop after it.
std::u16string LiveReadout(unsigned probe, float temp, float value, bool velocity) {
    if (velocity) return Format(u"Sonde %d:%0.3f[m/s]", probe, value);
    if (kHandheld) return Format(u"S %d:%0.1fuS %0.1f\u00B0C", probe, value, temp);
    return Format(u"Sonde %d:%0.1f\u00B0C %0.1fuS/cm", probe, temp, value);
}

std::u16string MomentaryReadout(unsigned probe, float temp, float value, bool velocity) {
    if (velocity) return Format(kHandheld ? u"Mom %d :%0.3fm/s" : u"Mom %d:%0.3fm/s", probe, value);
    if (kHandheld) return Format(u"M %d:%0.1fuS %0.1f\u00B0C", probe, value, temp);
    return Format(u"Mom %d:%0.1f\u00B0C %0.1fuS/cm", probe, temp, value);
}

std::u16string CursorReadout(unsigned probe, float value) {
    return Format(kHandheld ? u"S%u %0.0fuS/cm" : u"Sonde %u %0.0fuS/cm", probe, value);
}
