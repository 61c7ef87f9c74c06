/*
 * Computes the calculator's channel area, base conductivity limits and salt amount from plain
 * numbers, without keeping state.
 */
#include "salt/SaltCalc.h"

#include <cmath>

double TrapezoidArea(double topWidth, double bottomWidth, double depth) {
    return (topWidth + bottomWidth) / 2.0 * depth;
}

double EffectiveBaseCond(double baseCond) {
    return baseCond < kMinBaseCond ? kMinBaseCond : baseCond;
}

double SaltAmountFor(double q, double baseCond, double factor) {
    // Written as a negation so that NaN is rejected too.
    if (!(factor > 0.0) || !std::isfinite(factor)) return 0.0;
    double c0 = EffectiveBaseCond(baseCond);
    // With c0 400, factor 2 and q 1: 100 / 2 * 1 / 10 = 5 kg.
    return (1.25 * c0 - c0) / factor * q / 10.0;
}

double OpeningBaseCond(double baseCond) {
    return (baseCond < 50.0 || baseCond > 2000.0) ? 300.0 : baseCond;
}
