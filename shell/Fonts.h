// The three font descriptions both programs fill at start-up.
#pragma once

#include "platform/Draw.h"

extern LogFont g_LogFontBig;
extern LogFont g_LogFontMid;
extern LogFont g_LogFontSmall;

// Big: 30 pixels Tahoma; mid: 20; small: 12; normal weight, variable pitch.
void FillFontDescriptions();
