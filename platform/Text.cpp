/*
 * Copies and compares UTF-16 text, converts it to and from 8-bit forms, formats values and parses
 * numbers, holding no state between calls. Formatted output grows in a string: FormatInto walks
 * the format, takes arguments in order and hands each value to an Emit function, which applies
 * precision, sign and padding. CopyOut then cuts the finished string to the caller's buffer
 * through TextCopy. Parsing is written once as templates over the character type, and the four
 * public functions at the end choose 16-bit or 8-bit text. Numbers go through to_chars and
 * from_chars, which ignore the locale.
 */
#include "platform/Text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The bound is tested before the unit is read, so an array filled to its last unit without a
// terminator is not read past max. A null pointer counts as empty text.
std::size_t TextLen(const char16_t* s, std::size_t max) {
    if (!s) return 0;
    std::size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

std::size_t TextLen8(const char* s, std::size_t max) {
    if (!s) return 0;
    std::size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

// A null src gives length 0 and so an empty slot. With dstCount 4, "abcdef" becomes "abc" and a
// terminator.
void TextCopy(char16_t* dst, std::size_t dstCount, const char16_t* src, std::size_t srcMax) {
    if (!dst || dstCount == 0) return;
    std::size_t n = TextLen(src, srcMax);
    if (n > dstCount - 1) n = dstCount - 1;
    // memmove: source and destination may be the same slot
    if (n) std::memmove(dst, src, n * sizeof(char16_t));
    // n is at most dstCount - 1 here, so this clears at least one unit, which is the terminator.
    // Nothing of a longer earlier text stays in the slot.
    std::memset(dst + n, 0, (dstCount - n) * sizeof(char16_t));
}

void TextCopy(char16_t* dst, std::size_t dstCount, std::u16string_view src) {
    if (!dst || dstCount == 0) return;
    std::size_t n = src.size();
    // A view can hold a zero inside, and the copy ends there as it would for terminated text. A
    // view need not be terminated either, so the length found is passed on as the read limit.
    for (std::size_t i = 0; i < n; ++i)
        if (src[i] == 0) { n = i; break; }
    TextCopy(dst, dstCount, src.data(), n);
}

int TextCompare(std::u16string_view a, std::u16string_view b) {
    // Units compare as plain numbers, so a surrogate pair sorts below the characters from U+E000
    // to U+FFFF.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Folds A-Z and the Latin-1 capitals, whose small letters lie 32 higher: 0xC4 becomes 0xE4. 0xD7
// is the multiplication sign in the middle of that range and has no small form. Letters of other
// scripts stay as they are, so their case still counts.
static char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

int TextCompareNoCase(std::u16string_view a, std::u16string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared positions are equal here, so a text that is a prefix of the other sorts first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t c = s[i];
        // A high surrogate counts only with a low one right behind it; the length test comes first
        // so that s[i + 1] exists. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
        // the extra ++i steps over the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so the replacement character
            // stands in for it.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t c;
        std::size_t len;
        // The high bits of the lead byte give the sequence length, and the mask keeps its payload
        // bits. A continuation byte in lead position, or 0xF8 and above, matches no case and
        // yields one replacement character.
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1Fu; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0Fu; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07u; len = 4; }
        else { out += char16_t(0xFFFD); ++i; continue; }
        if (i + len > s.size()) { out += char16_t(0xFFFD); break; }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3Fu);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is looked at again as
        // a possible start: C3 41 gives U+FFFD and then "A".
        if (!ok) { out += char16_t(0xFFFD); ++i; continue; }
        i += len;
        if (c >= 0x10000) {
            // The 20 bits left after the subtraction are split in two halves of ten: 0x1F600
            // leaves 0xF600, which gives D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::u16string FromLatin1(std::string_view s) {
    std::u16string out(s.size(), u'\0');
    // Without the unsigned cast, a byte such as 0xE4 would be sign-extended to 0xFFE4 where char
    // is signed.
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<unsigned char>(s[i]);
    return out;
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

using format_detail::Spec;

void Pad(std::u16string& out, int n, char16_t c) {
    for (int i = 0; i < n; ++i) out += c;
}

// Emits sign/prefix, then digits, honouring width, '-' and '0'.
void EmitNumber(std::u16string& out, const Spec& sp, std::string_view sign, std::string_view digits, bool allowZeroPad) {
    // The sign, including any "0x", counts towards the width. Zeros go between sign and digits,
    // blanks before both: -42 in width 6 is "-00042" with the 0 flag and "   -42" without. The -
    // flag wins over 0.
    int len = static_cast<int>(sign.size() + digits.size());
    int pad = sp.width > len ? sp.width - len : 0;
    if (sp.left) {
        for (char c : sign) out += static_cast<char16_t>(c);
        for (char c : digits) out += static_cast<char16_t>(c);
        Pad(out, pad, u' ');
    } else if (sp.zero && allowZeroPad) {
        for (char c : sign) out += static_cast<char16_t>(c);
        Pad(out, pad, u'0');
        for (char c : digits) out += static_cast<char16_t>(c);
    } else {
        Pad(out, pad, u' ');
        for (char c : sign) out += static_cast<char16_t>(c);
        for (char c : digits) out += static_cast<char16_t>(c);
    }
}

// Precision cuts the text first, then width pads what is left: "%-5.2s" with "abc" gives "ab" and
// three blanks. The 0 flag has no effect on text.
void EmitText(std::u16string& out, const Spec& sp, std::u16string_view text) {
    if (sp.precision >= 0 && text.size() > static_cast<std::size_t>(sp.precision)) text = text.substr(0, static_cast<std::size_t>(sp.precision));
    int pad = sp.width > static_cast<int>(text.size()) ? sp.width - static_cast<int>(text.size()) : 0;
    if (!sp.left) Pad(out, pad, u' ');
    out.append(text);
    if (sp.left) Pad(out, pad, u' ');
}

// v is the magnitude; the caller passes the sign separately. The buffer is large enough for the
// longest case here, the 22 octal digits of a 64-bit value.
void EmitUnsigned(std::u16string& out, const Spec& sp, std::uint64_t v, int base, bool upper, std::string_view sign) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, base);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& c : digits) if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
    if (sp.precision >= 0) {
        // As in printf, an explicit precision of 0 prints no digits at all for the value 0; sign
        // and width still apply.
        if (sp.precision == 0 && v == 0) digits.clear();
        while (static_cast<int>(digits.size()) < sp.precision) digits.insert(digits.begin(), '0');
    }
    std::string prefix(sign);
    if (sp.alt && base == 16 && v != 0) prefix += upper ? "0X" : "0x";
    // A given precision already sets the number of digits, so it turns zero padding off. Without
    // one, "%#06x" of 255 gives "0x00ff".
    EmitNumber(out, sp, prefix, digits, sp.precision < 0);
}

void EmitFloat(std::u16string& out, const Spec& sp, double v, char conv) {
    std::string sign;
    // signbit also sees the sign of -0.0, which a comparison with 0 would miss. From here on v
    // carries no sign, so to_chars cannot write a second one.
    if (std::signbit(v)) { sign = "-"; v = -v; }
    else if (sp.plus) sign = "+";
    else if (sp.space) sign = " ";
    if (!std::isfinite(v)) {
        bool upper = conv >= 'A' && conv <= 'Z';
        std::string t = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Zero padding is off here, since zeros in front of "inf" or "nan" would make no sense.
        EmitNumber(out, sp, sign, t, false);
        return;
    }
    int prec = sp.precision < 0 ? 6 : sp.precision;
    char buf[400];
    std::to_chars_result r{};
    switch (conv) {
    case 'f': case 'F': r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec); break;
    case 'e': case 'E': r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, prec); break;
    // The g conversions treat precision 0 as 1, because at least one significant digit is needed.
    default: r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, prec == 0 ? 1 : prec); break;
    }
    if (r.ec != std::errc()) { EmitNumber(out, sp, sign, "0", true); return; }
    std::string digits(buf, r.ptr);
    if (conv == 'E' || conv == 'G')
        for (char& c : digits) if (c == 'e') c = 'E';
    if (sp.alt && prec == 0 && (conv == 'f' || conv == 'F')) digits += '.';
    EmitNumber(out, sp, sign, digits, true);
}

}  // namespace

namespace format_detail {

namespace {

// Where an argument does not fit its conversion, the output says so instead
// of reading something that is not there.
void Mismatch(std::u16string& out, char16_t conv) {
    out += u"%!";
    out += conv;
}

// The int a '*' stands for; the argument is used up either way.
bool TakeStar(const Arg* args, std::size_t count, std::size_t& next, std::int32_t& value) {
    // next moves on before the kind is checked, which keeps later conversions in step with their
    // arguments even when this one is no integer.
    if (next >= count) return false;
    const Arg& a = args[next++];
    if (a.kind != ArgKind::Int32) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.bits));
    return true;
}

// The conversion decides how the stored bits are read. An unsigned 4294967295 is kept
// zero-extended, so "%lld" prints it unchanged while "%d" takes the low 32 bits and prints -1.
std::int64_t SignedOf(const Arg& a, const Spec& sp) {
    if (sp.longness >= 2) return static_cast<std::int64_t>(a.bits);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a.bits));
}

// An int of -1 is kept sign-extended; cutting it to 32 bits makes "%u" print 4294967295, while
// "%llu" uses all 64 bits.
std::uint64_t UnsignedOf(const Arg& a, const Spec& sp) {
    return sp.longness >= 2 ? a.bits : static_cast<std::uint32_t>(a.bits);
}

}  // namespace

// Appends to out and keeps going after a misfit, so the rest of the text still appears. A null
// format counts as matched only when there are no arguments.
bool FormatInto(std::u16string& out, const char16_t* fmt, const Arg* args, std::size_t count) {
    if (!fmt) return count == 0;
    std::size_t next = 0;
    bool matched = true;
    for (const char16_t* p = fmt; *p; ++p) {
        if (*p != u'%') { out += *p; continue; }
        ++p;
        if (*p == u'%') { out += u'%'; continue; }
        Spec sp = ParseSpec(p);
        char16_t conv = sp.conv;
        // The format ended inside a conversion. p stands on the terminator, and the loop's ++p
        // would step past it, so the walk has to stop here.
        if (conv == 0) return false;
        bool fits = true;
        if (sp.widthArg) {
            std::int32_t w = 0;
            fits = TakeStar(args, count, next, w);
            // A negative width argument means left alignment with its absolute value, as in
            // printf. The absolute value is taken in 64 bits because that of the smallest int does
            // not fit in 32.
            if (w < 0) sp.left = true;
            sp.width = static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{w}), kMaxWidth));
        }
        if (sp.precisionArg) {
            std::int32_t pr = -1;
            // TakeStar stands before && so that it runs, and uses up its argument, even when the
            // width argument did not fit. A negative precision counts as none given.
            fits = TakeStar(args, count, next, pr) && fits;
            sp.precision = pr < 0 ? -1 : std::min(pr, kMaxPrecision);
        }
        // An unknown letter is written back with its "%" and takes no value argument, since
        // nothing tells what it would read.
        if (ClassOf(conv) == ConvClass::Unknown) {
            out += u'%';
            out += conv;
            matched = false;
            continue;
        }
        if (next >= count || !fits || !Fits(sp, args[next].kind)) {
            // The argument that does not fit is skipped, so the next conversion gets its own: "%d
            // %s" with two texts writes "%!d" and then the second text.
            if (next < count) ++next;
            Mismatch(out, conv);
            matched = false;
            continue;
        }
        const Arg& a = args[next++];
        switch (conv) {
        case u'd': case u'i': {
            std::int64_t v = SignedOf(a, sp);
            std::string sign = v < 0 ? "-" : (sp.plus ? "+" : (sp.space ? " " : ""));
            // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest
            // 64-bit value, whose negation would overflow a signed type.
            std::uint64_t mag = v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            EmitUnsigned(out, sp, mag, 10, false, sign);
            break;
        }
        case u'u': case u'x': case u'X': case u'o': {
            int base = conv == u'u' ? 10 : (conv == u'o' ? 8 : 16);
            EmitUnsigned(out, sp, UnsignedOf(a, sp), base, conv == u'X', "");
            break;
        }
        case u'c': {
            char16_t c = static_cast<char16_t>(a.bits);
            EmitText(out, sp, std::u16string_view(&c, 1));
            break;
        }
        case u's': case u'S': {
            // with a precision, never read past it either
            std::size_t max = a.max;
            // The smaller of array size and precision limits the search for the terminator, so
            // "%.3s" works on a text that has none within its first three units.
            if (sp.precision >= 0 && static_cast<std::size_t>(sp.precision) < max)
                max = static_cast<std::size_t>(sp.precision);
            if (sp.narrow)
                EmitText(out, sp,
                         FromLatin1(a.text8 ? std::string_view(a.text8, TextLen8(a.text8, max)) : std::string_view("(null)")));
            else
                EmitText(out, sp,
                         a.text ? std::u16string_view(a.text, TextLen(a.text, max)) : std::u16string_view(u"(null)"));
            break;
        }
        default:
            // The ClassOf and Fits checks above let only the floating-point letters reach this
            // case, so a.real has been set.
            EmitFloat(out, sp, a.real, static_cast<char>(conv));
            break;
        }
    }
    if (next < count) {
        out += u"%!(extra)";
        return false;
    }
    return matched;
}

int CopyOut(char16_t* dst, std::size_t dstCount, const std::u16string& out) {
    TextCopy(dst, dstCount, out);
    // This return has to come before dstCount - 1, which would wrap to a huge value for 0.
    if (dstCount == 0) return 0;
    std::size_t n = out.size() < dstCount - 1 ? out.size() : dstCount - 1;
    return static_cast<int>(n);
}

}  // namespace format_detail

// ---------------------------------------------------------------------------
// Conversion

namespace {

// The blanks are listed here because isspace depends on the locale.
template <typename Ch>
bool IsBlank(Ch c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
template <typename Ch>
bool IsDigit(Ch c) { return c >= '0' && c <= '9'; }

// More significant digits than any double needs to round right; the ones
// past them only matter as "something non-zero follows".
constexpr std::size_t kMaxDigits = 800;
// Decimal exponents beyond these are out of any double's reach.
constexpr long long kExponentCap = 1000000000LL;

// Collects the significant digits and a decimal shift, then lets from_chars do the rounding in one
// step. Building the value digit by digit in a double would add a rounding error at each step.
template <typename Ch>
double ParseDouble(const Ch* s, const Ch** end) {
    // Set before anything is read, so the early returns report that no number was found.
    if (end) *end = s;
    if (!s) return 0.0;
    const Ch* p = s;
    while (IsBlank(*p)) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') { neg = *p == '-'; ++p; }
    // The number is digits x 10^shift; leading zeros carry no weight.
    std::string digits;
    long long shift = 0;
    bool any = false, dropped = false;
    auto take = [&](Ch c, bool fraction) {
        any = true;
        // A leading zero is not stored, but behind the point it still moves the shift. "0.05" ends
        // with digits "5" and shift -2.
        if (digits.empty() && c == '0') {
            if (fraction) --shift;
        } else if (digits.size() < kMaxDigits) {
            digits += static_cast<char>(c);
            if (fraction) --shift;
        } else {
            // The digit buffer is full. A further integer digit still multiplies the value by ten,
            // so shift rises; a further fraction digit changes no place value. Only whether a
            // non-zero digit was lost is remembered.
            dropped = dropped || c != '0';
            if (!fraction) ++shift;
        }
    };
    while (IsDigit(*p)) take(*p++, false);
    if (*p == '.') {
        const Ch* q = p + 1;
        while (IsDigit(*q)) take(*q++, true);
        // The point belongs to the number only when a digit stands before or behind it: "5." and
        // ".5" are read whole, a lone "." is no number.
        if (any) p = q;
    }
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const Ch* q = p + 1;
        bool negExp = false;
        if (*q == '+' || *q == '-') { negExp = *q == '-'; ++q; }
        // p moves past the "e" only when digits follow, so for "3e+" the number is 3 and end
        // points at the "e".
        if (IsDigit(*q)) {
            long long ex = 0;
            for (; IsDigit(*q); ++q)
                if (ex < kExponentCap) ex = ex * 10 + (*q - '0');
            // The cap stops ex from growing beyond about ten digits, so neither it nor this sum
            // can overflow.
            shift += negExp ? -ex : ex;
            p = q;
        }
    }
    if (end) *end = p;
    double v = 0.0;
    if (!digits.empty()) {
        if (dropped) {
            // One extra digit 1 stands for everything dropped. It tips a value that looks exactly
            // halfway between two doubles to the upper side, and lowering shift keeps the other
            // digits in place.
            digits += '1';
            --shift;
        }
        // Exponent of the leading digit; far outside the double range the
        // value saturates as strtod's does: infinity or 0.
        long long lead = shift + static_cast<long long>(digits.size()) - 1;
        // "123.45" has digits "12345" and shift -2, so lead is 2. Below -400 neither branch runs
        // and v stays 0.
        if (lead > 400) {
            v = HUGE_VAL;
        } else if (lead >= -400) {
            std::string text = digits + "e" + std::to_string(shift);
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars leaves v unchanged when the result is out of range, so the sign of the
            // leading exponent tells too large from too small.
            if (r.ec == std::errc::result_out_of_range) v = lead > 0 ? HUGE_VAL : 0.0;
        }
    }
    // keep huge values finite; tiny ones become 0
    if (std::isinf(v)) v = DBL_MAX;
    return neg ? -v : v;
}

template <typename Ch>
long ParseLong(const Ch* s, const Ch** end) {
    if (end) *end = s;
    if (!s) return 0;
    const Ch* p = s;
    while (IsBlank(*p)) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') { neg = *p == '-'; ++p; }
    // end still points at s here, so blanks or a sign without digits do not count as read.
    if (!IsDigit(*p)) return 0;
    unsigned long long mag = 0;
    bool over = false;
    while (IsDigit(*p)) {
        if (!over) {
            mag = mag * 10 + static_cast<unsigned>(*p - '0');
            if (mag > static_cast<unsigned long long>(LONG_MAX) + 1ull) over = true;
        }
        ++p;
    }
    if (end) *end = p;
    if (neg) {
        if (over || mag > static_cast<unsigned long long>(LONG_MAX) + 1ull) return LONG_MIN;
        // The magnitude of LONG_MIN is one more than LONG_MAX and does not fit in a long, so this
        // value is returned directly instead of being negated.
        return mag == static_cast<unsigned long long>(LONG_MAX) + 1ull ? LONG_MIN : -static_cast<long>(mag);
    }
    if (over || mag > static_cast<unsigned long long>(LONG_MAX)) return LONG_MAX;
    return static_cast<long>(mag);
}

}  // namespace

double TextToDouble(const char16_t* s, const char16_t** end) { return ParseDouble(s, end); }
double Text8ToDouble(const char* s, const char** end) { return ParseDouble(s, end); }
long TextToLong(const char16_t* s, const char16_t** end) { return ParseLong(s, end); }
long Text8ToLong(const char* s, const char** end) { return ParseLong(s, end); }
