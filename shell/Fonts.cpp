/*
 * Fills the three global font descriptions, which differ only in height and face; they hold no
 * font handles, so nothing needs freeing.
 */
#include "shell/Fonts.h"

#include "platform/Text.h"

#include <iterator>

LogFont g_LogFontBig;
LogFont g_LogFontMid;
LogFont g_LogFontSmall;

namespace {
LogFont MakeLogFont(int height, const char16_t* face) {
    LogFont lf;
    lf.height = height;
    lf.weight = 400;
    lf.pitchAndFamily = 2;
    // The array size bounds the copy to the face name slot.
    TextCopy(lf.faceName, std::size(lf.faceName), face);
    return lf;
}
}  // namespace

void FillFontDescriptions() {
    g_LogFontBig = MakeLogFont(30, u"Tahoma");
    g_LogFontMid = MakeLogFont(20, u"");
    g_LogFontSmall = MakeLogFont(12, u"");
}
