// The integrations over a profile: over the depth of a vertical (velocity)
// they give its specific discharge, over the width of the section (f-value
// or water depth) the discharge and the wetted area. 32-bit arithmetic with
// every term rounded to float, as the stored results were always computed.
#pragma once

#include "currentmeter/Ask.h"
#include "currentmeter/FluegelMeas.h"

// Sum of segment width times the right-end value (cut at 0) to the power e.
float IntegratePower(const PROFILE& p, float e, Asker& ask);
float IntegrateTrapez(const PROFILE& p, Asker& ask);
// The point formulas read fixed points of a profile shaped surface, points, bed.
float CalcIso3Point(const PROFILE& p, Asker& ask);
float CalcIso2Point(const PROFILE& p, Asker& ask);
float CalcKreps2Point(const PROFILE& p, Asker& ask);
// Simpson-type rule for unequally spaced points; needs 3 points.
float IntegrateSimpson(const PROFILE& p, Asker& ask);

// Appends a point; a full profile keeps its 100 points.
void ProfileAppend(PROFILE& p, float x, float y);
