// Texts of the desktop frame that need no window system.
#pragma once

#include <string>
#include <string_view>

// The about box: "Rivora <version>" and the line of what the program does.
std::u16string AboutText(std::u16string_view version);
// The short about box shown when "&Beenden" could not write the settings:
// the first line of the about box and a line saying that nothing was saved.
std::u16string ShortAboutText(std::u16string_view version);
