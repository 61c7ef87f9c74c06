/*
 * Edits a start date from typed text, field by field on a copy of the old date, and moves the end
 * clock time along with a changed start so that the duration is kept.
 */
#include "salt/DateEntry.h"

#include "platform/Text.h"

namespace {

bool IsSeparator(char16_t c) { return c == u'.' || c == u':' || c == u' '; }

struct FieldRule {
    const char16_t* name;
    long low;
    long high;
};

constexpr FieldRule kRules[5] = {
    {u"Tag", 1, 31}, {u"Monat", 1, 12}, {u"Jahr", 0, 65535}, {u"Stunde", 0, 23}, {u"Minute", 0, 59},
};

}  // namespace

DATE_FIELDS ApplyDateText(const char16_t* text, DATE_FIELDS start, std::u16string* complaint) {
    if (!text || TextLen(text) <= 5) return start;
    std::uint16_t* slots[5] = {&start.day, &start.month, &start.year, &start.hour, &start.minute};
    const char16_t* p = text;
    for (int k = 0; k < 5; ++k) {
        if (k > 0) {
            if (!IsSeparator(*p)) break;
            ++p;
        }
        const char16_t* end = p;
        long v = TextToLong(p, &end);
        // The position moves on before the range check, so a rejected number keeps its old value
        // while the fields behind it can still be read.
        p = end;
        if (v < kRules[k].low || v > kRules[k].high) {
            if (complaint)
                *complaint += Format(u"%s %d ung\u00FCltig (%d bis %d), bleibt %u.\r\n", kRules[k].name,
                                     static_cast<int>(v < -99999 ? -99999 : (v > 999999 ? 999999 : v)),
                                     static_cast<int>(kRules[k].low), static_cast<int>(kRules[k].high),
                                     static_cast<unsigned>(*slots[k]));
            continue;
        }
        *slots[k] = static_cast<std::uint16_t>(v);
    }
    return start;
}

void ShiftEndTime(DATE_FIELDS oldStart, DATE_FIELDS newStart, std::uint16_t& endHour, std::uint16_t& endMinute) {
    int duration = (endHour * 60 + endMinute) - (oldStart.hour * 60 + oldStart.minute);
    // The first remainder may be negative, so a day is added before the second. Start 23:50 and
    // end 00:20 give -1410, which becomes 30; a new start of 10:00 then ends at 10:30.
    duration = ((duration % 1440) + 1440) % 1440;
    int end = (newStart.hour * 60 + newStart.minute + duration) % 1440;
    endHour = static_cast<std::uint16_t>(end / 60);
    endMinute = static_cast<std::uint16_t>(end % 60);
}
