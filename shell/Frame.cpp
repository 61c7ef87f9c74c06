/*
 * Builds the two about texts from the version passed in; both share the same first line.
 */
#include "shell/Frame.h"

std::u16string AboutText(std::u16string_view version) {
    return u"Rivora " + std::u16string(version) + u"\r\nSalzverdünnung und Flügelmessung";
}

std::u16string ShortAboutText(std::u16string_view version) {
    return u"Rivora " + std::u16string(version) + u"\r\nDie Einstellungen wurden nicht gespeichert!";
}
