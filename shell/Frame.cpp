#include "shell/Frame.h"

std::u16string AboutText(std::u16string_view version) {
    return u"Rivora " + std::u16string(version) + u"\r\nSalzverdünnung und Flügelmessung";
}

std::u16string ShortAboutText(std::u16string_view version) {
    return u"Rivora " + std::u16string(version) + u"\r\nDie Einstellungen wurden nicht gespeichert!";
}

void UseDefaultWindowRectWhenEmpty(SETTINGS& settings) {
#if !RIV_HANDHELD
    if (settings.windowWidth == 0 || settings.windowHeight == 0) {
        settings.windowLeft = 100;
        settings.windowTop = 100;
        settings.windowWidth = 600;
        settings.windowHeight = 400;
    }
#else
    (void)settings;
#endif
}
