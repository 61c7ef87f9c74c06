// Arithmetic of the salt-amount calculator: wetted cross-section of a
// trapezoid channel, discharge and the salt that lifts the stream's
// conductivity by a quarter of its base. No UI kit here.
#pragma once

constexpr double kMinBaseCond = 50.0;

// (top + bottom) / 2 x depth [m2]
double TrapezoidArea(double topWidth, double bottomWidth, double depth);

// Base conductivity as the calculator uses it: below 50 uS/cm counts as 50.
double EffectiveBaseCond(double baseCond);

// Salt amount [kg] for discharge q [m3/s], base conductivity c0 [uS/cm] and
// salt factor [(uS/cm)/(mg/l)]; c0 below 50 is taken as 50. A factor that is
// not positive gives 0: there is no amount to propose.
double SaltAmountFor(double q, double baseCond, double factor);

// A base conductivity the calculator opens with: outside 50 to 2000 it is 300.
double OpeningBaseCond(double baseCond);
