// A stored number as lists and results show it. A record from elsewhere may
// hold anything, so a value that is not finite shows as "-" in place of the
// whole field.
#pragma once

#include "platform/Text.h"

#include <cmath>
#include <string>

template <typename T>
std::u16string ShownNumber(FormatFor<T> fmt, T v) {
    return std::isfinite(v) ? Format(fmt, v) : std::u16string(u"-");
}
