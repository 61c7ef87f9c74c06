// Velocity at the bed of a vertical from its two lowest points.
#pragma once

#include "currentmeter/FluegelMeas.h"

// The straight line through the two lowest points, at the water depth.
float ExtrapolateBedVelocity(const VERTICAL& v);
// A factor from the table of depth ratio and velocity ratio times the
// lowest point's velocity.
float CalcBedVelocity(const VERTICAL& v);
// The same on g_Vertical.
float ExtrapolateBedVelocity();
float CalcBedVelocity();
