/*
 * Converts between the texts of dialog fields and the values of the settings record, and supplies
 * list names and scroll positions. The functions keep no state and work on their arguments. Number
 * readers first cut the text to the field length, then parse it, then limit the result to what the
 * record's type can hold.
 */
#include "stations/SettingsEdit.h"

#include "platform/Text.h"

#include <cfloat>
#include <climits>

namespace {

// Dialog fields are read into buffers of a fixed size; text beyond is cut.
std::u16string Cut(std::u16string_view text, std::size_t max) {
    return std::u16string(text.substr(0, text.size() < max ? text.size() : max));
}

// Numbers beyond the float slot are kept at its largest value.
float ToFloatSlot(double v) {
    // The comparison is made in double, before narrowing, because converting a value outside the
    // float range is undefined. A text like "1e39" therefore becomes FLT_MAX. NaN fails both
    // comparisons and passes through as NaN.
    constexpr double kMax = static_cast<double>(FLT_MAX);
    if (v > kMax) return FLT_MAX;
    if (v < -kMax) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace

std::u16string StabilityText(float divisor) {
    // A typed 100 gives the divisor 100 / 100 = 1.0 and so comes back as "Auto".
    if (divisor == 1.0f) return u"Auto";
    return Format(u"%1.2f", 100.0 / static_cast<double>(SafeStability(divisor)));
}

float StabilityFromText(std::u16string_view text) {
    std::u16string s = Cut(text, kFieldChars);
    std::u16string_view v(s);
    if (v.starts_with(u"Auto") || v.starts_with(u"auto") || v.starts_with(u"AUTO")) return 1.0f;
    double percent = TextToDouble(s.c_str());
    // Written as a negation so that NaN is caught along with zero and negative numbers, before the
    // division. A text of "2.5" passes and gives 100 / 2.5 = 40.
    if (!(percent > 0.0)) return 10000.0f;
    return ToFloatSlot(100.0 / percent);
}

std::int32_t FieldToInt(std::u16string_view text) {
    std::u16string s = Cut(text, kFieldChars);
    long v = TextToLong(s.c_str());
    // These limits take effect where long has 64 bits; a 32-bit long cannot exceed them.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

std::uint8_t FieldToByte(std::u16string_view text) {
    // The conversion to unsigned comes before the mask, so negative numbers wrap in a defined way:
    // -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(FieldToInt(text)) & 0xFFu);
}

float FieldToFloat(std::u16string_view text) {
    std::u16string s = Cut(text, kFieldChars);
    return ToFloatSlot(TextToDouble(s.c_str()));
}

bool IsValidOwner(std::u16string_view text) { return text.size() == kOwnerChars; }

void StoreSaltName(SALT& salt, std::u16string_view text) {
    SlotCopy(salt.name, std::u16string_view(Cut(text, kSaltNameChars)));
}

float SaltFactorFromText(std::u16string_view text) {
    std::u16string s = Cut(text, kSaltFactorChars);
    return ToFloatSlot(TextToDouble(s.c_str()));
}

std::u16string SaltFactorText(float factor) { return Format(u"%1.5f", factor); }

std::u16string DefaultSaltFactorText(int index, std::u16string_view first, std::u16string_view second) {
    if (index == 0) return std::u16string(first);
    if (index == 1) return std::u16string(second);
    return SaltFactorText(1.0f);
}

std::u16string ComPortName(int number) { return Format(u"COM%u:", static_cast<unsigned>(number)); }

std::u16string DataFolderFromField(std::u16string_view field) {
    std::u16string s = Cut(field, kDataFolderChars);
    // ProposedDataFile adds a backslash of its own, so one at the end would be doubled: "C:\"
    // becomes "C:" and then "C:\file.rdt".
    if (!s.empty() && s.back() == u'\\') s.pop_back();
    return s;
}

std::u16string ProposedDataFile(std::u16string_view folder) {
    if (TextCompareNoCase(folder, u"NULL") == 0) return u"Datenfile.rdt";
    return std::u16string(folder) + u"\\file.rdt";
}

std::u16string FolderOfChosenFile(std::u16string_view path) {
    std::size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) return {};
    return Cut(path.substr(0, slash + 1), kDataFolderChars);
}

bool IsSaltKind(std::int32_t deviceType) { return NearestDevice(deviceType).kind == DeviceKind::Conductivity; }

const char16_t* ColorEntryName(std::int32_t deviceType, int entry) {
    static const char16_t* const kSalt[kEditableColors] = {
        u"Leitfähigkeit 1", u"Leitfähigkeit 2", u"Leitfähigkeit 3", u"Leitfähigkeit 4",
        u"Hintergrund", u"Start und Stop", u"Redefinierter Start und Stop", u"Basisleitfähigkeit"};
    static const char16_t* const kFluegel[kEditableColors] = {
        u"Sohle", u"f-Werte", u"Wasserspiegel", u"Vertikale",
        u"Hintergrund", u"Aktive Vertikale", u"Messpunkte", u" "};
    // Guards both name tables, which have exactly kEditableColors entries.
    if (entry < 0 || entry >= kEditableColors) return u"";
    return IsSaltKind(deviceType) ? kSalt[entry] : kFluegel[entry];
}

const char16_t* DeviceTypeName(int deviceType) {
    const DeviceInfo* d = FindDevice(deviceType);
    return d ? d->name : u"";
}

int ColorScrollPosition(int position, ColorScroll move, int thumb) {
    // Moves towards the start stop at 0: PageUp from 10 gives 3, from 5 gives 0. ThumbDone hands
    // the thumb position through unchanged. Tracking leaves the switch and returns -1, which the
    // caller can tell from a position.
    switch (move) {
    case ColorScroll::LineUp: return position > 0 ? position - 1 : 0;
    case ColorScroll::LineDown: return position < kColorScrollMax ? position + 1 : kColorScrollPage;
    case ColorScroll::PageUp: return position <= kColorScrollPage ? 0 : position - kColorScrollPage;
    case ColorScroll::PageDown:
        return position < kColorScrollMax - kColorScrollPage ? position + kColorScrollPage : kColorScrollPage;
    case ColorScroll::ThumbDone: return thumb;
    case ColorScroll::Top: return 0;
    case ColorScroll::Bottom: return kColorScrollPage;
    case ColorScroll::ThumbTrack: break;
    }
    return -1;
}
