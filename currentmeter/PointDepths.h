// Depths of the measuring points of a vertical by its point method.
#pragma once

#include "currentmeter/Ask.h"
#include "currentmeter/FluegelMeas.h"

// Sets the first pointCount depths of v from the water depth (gauge level of
// m less the bed level), the meter's diameter and the foot distance; "LHG
// 5-Pkt." adds points (up to 10) while a gap exceeds 0.5 m. Returns 1.
int CalcPointDepths(VERTICAL& v, const FLUEGELMEAS& m, Asker& ask);
// The same on g_Vertical and g_FluegelMeas.
int CalcPointDepths(Asker& ask);
