// The build chosen at compile time: the desktop program or the handheld one.
#pragma once

#ifndef RIV_HANDHELD
#error "RIV_HANDHELD must be defined by the build"
#endif

inline constexpr bool kHandheld = RIV_HANDHELD != 0;
