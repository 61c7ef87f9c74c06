// UTF-16 text in fixed slots, printf-style formatting and decimal conversion.
// Everything here is independent of the process locale: a German user locale
// must not change a single byte that the program writes or reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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
// Conversions: %s (char16_t text), %hs (char text), %c (a character code),
// %d %i %u %x %X %o (32-bit; the l modifier is also 32-bit, ll z j take
// 64-bit integers), %f %e %g %F %E %G (float or double), %%; flags - + space
// 0 #, width and precision, * (an int argument).
// A text given as an array (a record slot) is read up to its terminator but
// never past the array: a slot from a file may lack the terminator.
// A literal format is checked against its arguments when compiling. A format
// chosen at run time goes in RuntimeFormat() and is checked as it is used: a
// conversion without a fitting argument writes "%!" and its letter in place
// of the value, and arguments left over add "%!(extra)".
// FormatText returns the number of code units written (without terminator);
// output that does not fit is cut and the result is still terminated.
namespace format_detail {

enum class ArgKind : std::uint8_t { None, Int32, Int64, Float, Text, Text8 };

// One argument as the formatter sees it. Integers are kept sign- or
// zero-extended; a conversion takes the width it asks for.
struct Arg {
    ArgKind kind = ArgKind::None;
    std::uint64_t bits = 0;
    double real = 0.0;
    const char16_t* text = nullptr;
    const char* text8 = nullptr;
    std::size_t max = SIZE_MAX;  // units that may be read from the text
};

template <typename T>
consteval ArgKind KindOf() {
    using U = std::remove_cvref_t<T>;
    using E = std::remove_cv_t<std::remove_pointer_t<std::decay_t<U>>>;
    if constexpr (std::is_array_v<U> || std::is_pointer_v<U>) {
        if constexpr (std::is_same_v<E, char16_t>) return ArgKind::Text;
        else if constexpr (std::is_same_v<E, char>) return ArgKind::Text8;
        else return ArgKind::None;
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        return ArgKind::Float;
    } else if constexpr (std::is_integral_v<U>) {
        return sizeof(U) > 4 ? ArgKind::Int64 : ArgKind::Int32;
    } else {
        return ArgKind::None;
    }
}

template <typename T>
Arg MakeArg(const T& v) {
    constexpr ArgKind kind = KindOf<T>();
    static_assert(kind != ArgKind::None, "formatting takes integers, float, double, char16_t text or char text");
    Arg a;
    a.kind = kind;
    if constexpr (kind == ArgKind::Text || kind == ArgKind::Text8) {
        if constexpr (kind == ArgKind::Text) a.text = v;
        else a.text8 = v;
        // a slot is never read past its end; an array of unknown size stays unbounded
        if constexpr (std::is_array_v<T> && std::extent_v<T> > 0) a.max = std::extent_v<T>;
    } else if constexpr (kind == ArgKind::Float) {
        a.real = static_cast<double>(v);
    } else {
        a.bits = static_cast<std::uint64_t>(v);
    }
    return a;
}

// Widths and precisions beyond these are cut to them.
constexpr int kMaxWidth = 4096;
constexpr int kMaxPrecision = 300;

// One conversion as written in a format, behind its '%'.
struct Spec {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    bool widthArg = false, precisionArg = false;  // given as '*'
    bool narrow = false;                           // h
    int width = 0;
    int precision = -1;
    int longness = 0;  // 0 or 1: 32-bit, 2: 64-bit
    char16_t conv = 0;
};

// Reads one conversion; p starts behind the '%' and ends on the letter.
constexpr Spec ParseSpec(const char16_t*& p) {
    Spec sp;
    for (;; ++p) {
        if (*p == u'-') sp.left = true;
        else if (*p == u'+') sp.plus = true;
        else if (*p == u' ') sp.space = true;
        else if (*p == u'0') sp.zero = true;
        else if (*p == u'#') sp.alt = true;
        else break;
    }
    if (*p == u'*') {
        sp.widthArg = true;
        ++p;
    } else {
        while (*p >= u'0' && *p <= u'9') {
            sp.width = sp.width * 10 + (*p - u'0');
            if (sp.width > kMaxWidth) sp.width = kMaxWidth;
            ++p;
        }
    }
    if (*p == u'.') {
        ++p;
        sp.precision = 0;
        if (*p == u'*') {
            sp.precisionArg = true;
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                sp.precision = sp.precision * 10 + (*p - u'0');
                if (sp.precision > kMaxPrecision) sp.precision = kMaxPrecision;
                ++p;
            }
        }
    }
    for (;; ++p) {
        if (*p == u'l') ++sp.longness;
        else if (*p == u'h') sp.narrow = true;
        else if (*p == u'z' || *p == u'j') sp.longness = 2;
        else break;
    }
    sp.conv = *p;
    return sp;
}

enum class ConvClass : std::uint8_t { Unknown, Int, Float, Char, Text };

constexpr ConvClass ClassOf(char16_t conv) {
    switch (conv) {
    case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': return ConvClass::Int;
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': return ConvClass::Float;
    case u'c': return ConvClass::Char;
    case u's': case u'S': return ConvClass::Text;
    default: return ConvClass::Unknown;
    }
}

// Whether an argument of this kind is what the conversion reads.
constexpr bool Fits(const Spec& sp, ArgKind kind) {
    switch (ClassOf(sp.conv)) {
    case ConvClass::Int: return kind == ArgKind::Int32 || (kind == ArgKind::Int64 && sp.longness >= 2);
    case ConvClass::Char: return kind == ArgKind::Int32;
    case ConvClass::Float: return kind == ArgKind::Float;
    case ConvClass::Text: return kind == (sp.narrow ? ArgKind::Text8 : ArgKind::Text);
    case ConvClass::Unknown: return false;
    }
    return false;
}

enum class FormatProblem : std::uint8_t {
    None,
    EndsInsideConversion,
    UnknownConversion,
    TooFewArguments,
    TooManyArguments,
    TypeMismatch,
    StarNotInt,
};

// The first thing wrong with a format for arguments of these kinds.
template <ArgKind... Kinds>
constexpr FormatProblem ProblemOf(const char16_t* fmt) {
    const ArgKind kinds[] = {Kinds..., ArgKind::None};
    constexpr std::size_t count = sizeof...(Kinds);
    std::size_t next = 0;
    for (const char16_t* p = fmt; *p; ++p) {
        if (*p != u'%') continue;
        ++p;
        if (*p == u'%') continue;
        Spec sp = ParseSpec(p);
        if (sp.conv == 0) return FormatProblem::EndsInsideConversion;
        for (bool star : {sp.widthArg, sp.precisionArg}) {
            if (!star) continue;
            if (next >= count) return FormatProblem::TooFewArguments;
            if (kinds[next++] != ArgKind::Int32) return FormatProblem::StarNotInt;
        }
        if (ClassOf(sp.conv) == ConvClass::Unknown) return FormatProblem::UnknownConversion;
        if (next >= count) return FormatProblem::TooFewArguments;
        if (!Fits(sp, kinds[next++])) return FormatProblem::TypeMismatch;
    }
    return next == count ? FormatProblem::None : FormatProblem::TooManyArguments;
}

template <typename... Args>
constexpr FormatProblem ProblemFor(const char16_t* fmt) {
    return ProblemOf<KindOf<Args>()...>(fmt);
}

// Not constexpr: reaching one of these while checking a literal format stops
// the compilation, and the name says why.
void FormatIsNull();
void FormatEndsInsideConversion();
void UnknownConversionInFormat();
void TooFewArgumentsForFormat();
void TooManyArgumentsForFormat();
void ArgumentTypeDoesNotMatchConversion();
void StarWantsIntArgument();

template <ArgKind... Kinds>
consteval void Check(const char16_t* fmt) {
    if (!fmt) FormatIsNull();
    switch (ProblemOf<Kinds...>(fmt)) {
    case FormatProblem::None: break;
    case FormatProblem::EndsInsideConversion: FormatEndsInsideConversion(); break;
    case FormatProblem::UnknownConversion: UnknownConversionInFormat(); break;
    case FormatProblem::TooFewArguments: TooFewArgumentsForFormat(); break;
    case FormatProblem::TooManyArguments: TooManyArgumentsForFormat(); break;
    case FormatProblem::TypeMismatch: ArgumentTypeDoesNotMatchConversion(); break;
    case FormatProblem::StarNotInt: StarWantsIntArgument(); break;
    }
}

// False when some conversion had no fitting argument or arguments were left over.
bool FormatInto(std::u16string& out, const char16_t* fmt, const Arg* args, std::size_t count);

}  // namespace format_detail

// A format chosen at run time (from a table, by a caller): checked as it is used.
struct RuntimeFormatString {
    const char16_t* text;
};
inline RuntimeFormatString RuntimeFormat(const char16_t* fmt) { return {fmt}; }

// A format for arguments of these kinds: a literal is checked when compiling.
template <format_detail::ArgKind... Kinds>
class FormatString {
public:
    consteval FormatString(const char16_t* fmt) : text_(fmt) { format_detail::Check<Kinds...>(fmt); }
    FormatString(RuntimeFormatString fmt) : text_(fmt.text) {}
    constexpr const char16_t* Text() const { return text_; }

private:
    const char16_t* text_;
};

// The format type for these argument types; float and double share one, as do
// the integers of up to 32 bits. A table of formats can be declared with it
// (static constexpr FormatFor<double> kFormats[] = {...}) and stays checked.
template <typename... Args>
using FormatFor = FormatString<format_detail::KindOf<Args>()...>;

namespace format_detail {

template <typename... Args>
bool FormatArgs(std::u16string& out, const char16_t* fmt, const Args&... args) {
    const Arg list[] = {MakeArg(args)..., Arg{}};
    return FormatInto(out, fmt, list, sizeof...(Args));
}

int CopyOut(char16_t* dst, std::size_t dstCount, const std::u16string& out);

}  // namespace format_detail

// Formats into a string of any length.
template <typename... Args>
std::u16string Format(FormatFor<Args...> fmt, const Args&... args) {
    std::u16string out;
    format_detail::FormatArgs(out, fmt.Text(), args...);
    return out;
}

template <typename... Args>
int FormatText(char16_t* dst, std::size_t dstCount, FormatFor<Args...> fmt, const Args&... args) {
    std::u16string out;
    format_detail::FormatArgs(out, fmt.Text(), args...);
    return format_detail::CopyOut(dst, dstCount, out);
}

template <std::size_t N, typename... Args>
int SlotFormat(char16_t (&dst)[N], FormatFor<Args...> fmt, const Args&... args) {
    return FormatText(dst, N, fmt, args...);
}

// True when the formatted text fit completely (used where cutting is a
// failure); a run-time format that did not fit its arguments is a failure too.
template <typename... Args>
bool FormatFits(char16_t* dst, std::size_t dstCount, FormatFor<Args...> fmt, const Args&... args) {
    std::u16string out;
    bool matched = format_detail::FormatArgs(out, fmt.Text(), args...);
    format_detail::CopyOut(dst, dstCount, out);
    return matched && dstCount > 0 && out.size() <= dstCount - 1;
}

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
