// UTF-16 text in fixed slots, printf-style formatting and decimal conversion.
// Everything here is independent of the process locale: a German user locale
// must not change a single byte that the program writes or reads.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Length of a zero-terminated text, never looking past max code units.
std::size_t TextLen(const char16_t* s, std::size_t max = SIZE_MAX);
std::size_t TextLen8(const char* s, std::size_t max = SIZE_MAX);

// Bounded copy: at most dstCount-1 code units, always terminated, the tail of
// the slot zero-filled. srcMax bounds the read of the source.
void TextCopy(char16_t* dst, std::size_t dstCount, const char16_t* src, std::size_t srcMax = SIZE_MAX);
void TextCopy(char16_t* dst, std::size_t dstCount, std::u16string_view src);

template <std::size_t N, std::size_t M>
inline void SlotCopy(char16_t (&dst)[N], const char16_t (&src)[M]) { TextCopy(dst, N, src, M); }
template <std::size_t N>
inline void SlotCopy(char16_t (&dst)[N], std::u16string_view src) { TextCopy(dst, N, src); }

// Length of a slot's text; a slot read from a file without a terminator ends at N.
template <std::size_t N>
inline std::size_t SlotLen(const char16_t (&s)[N]) { return TextLen(s, N); }
template <std::size_t N>
inline std::u16string_view SlotView(const char16_t (&s)[N]) { return {s, TextLen(s, N)}; }
// Terminates a slot at its last code unit (for records read from files).
template <std::size_t N>
inline void SlotTerminate(char16_t (&s)[N]) { s[N - 1] = 0; }

int TextCompare(std::u16string_view a, std::u16string_view b);            // exact, by code unit
int TextCompareNoCase(std::u16string_view a, std::u16string_view b);      // case-insensitive order of list controls

// Conversions between UTF-16 and UTF-8 (host paths, Qt boundary) and the
// instrument/file 8-bit form (low byte of each code unit).
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);
std::u16string FromLatin1(std::string_view s);

// printf-style formatting into a bounded UTF-16 buffer, C locale.
// Conversions: %s (const char16_t*), %hs (const char*), %c (char16_t as int),
// %d %i %u %x %X (32-bit; the l modifier is also 32-bit, ll is 64-bit),
// %f %e %g %E %G (double), %%; flags - + space 0 #, width and precision, *.
// Returns the number of code units written (without terminator); output that
// does not fit is cut and the result is still terminated.
int FormatText(char16_t* dst, std::size_t dstCount, const char16_t* fmt, ...);
int FormatTextV(char16_t* dst, std::size_t dstCount, const char16_t* fmt, va_list ap);
template <std::size_t N, typename... Args>
inline int SlotFormat(char16_t (&dst)[N], const char16_t* fmt, Args... args) {
    return FormatText(dst, N, fmt, args...);
}
// Formats into a string of any length.
std::u16string Format(const char16_t* fmt, ...);
// True when the formatted text fit completely (used where cutting is a failure).
bool FormatFits(char16_t* dst, std::size_t dstCount, const char16_t* fmt, ...);

// Decimal text to number as the platform's standard conversion does it:
// leading blanks, sign, digits, point, digits, exponent; stops at the first
// other character; no number gives 0. Only plain decimal syntax is accepted
// (no "inf", "nan", hex). end, when given, points behind the number read (or
// at the start when none was read).
double TextToDouble(const char16_t* s, const char16_t** end = nullptr);
double Text8ToDouble(const char* s, const char** end = nullptr);
// Integer conversion (leading blanks, sign, digits), saturating at the limits of long.
long TextToLong(const char16_t* s, const char16_t** end = nullptr);
long Text8ToLong(const char* s, const char** end = nullptr);
