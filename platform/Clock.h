// Local time and the millisecond tick, each with a hook that fixes it for tests.
#pragma once

#include <cstdint>

// The platform's date-time record: eight unsigned 16-bit words, stored raw in
// measurement records.
struct SYSTEMTIME {
    std::uint16_t year;       // four digits
    std::uint16_t month;      // 1-12
    std::uint16_t dayOfWeek;  // 0 = Sunday
    std::uint16_t day;        // 1-31
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint16_t milliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

// The host's local date and time, or the fixed time set for a test.
SYSTEMTIME LocalTimeNow();
// Fixes the local time (nullptr: back to the host clock).
void SetLocalTimeForTest(const SYSTEMTIME* fixed);

// How far a time stamp reaches: the date, or the date and the time to the
// minute or to the second.
enum class StampTo { Day, Minute, Second };
// Copies the year, month and day of from into into, and the hour, minute and
// second as far as upTo says. The day of the week, the milliseconds and the
// fields past upTo keep what they hold: records store them as they are.
void StampTime(SYSTEMTIME& into, const SYSTEMTIME& from, StampTo upTo);
// StampTime from LocalTimeNow(); gives the local time it took.
SYSTEMTIME StampLocalTime(SYSTEMTIME& into, StampTo upTo);

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t TickCount();
// Fixes the tick count until cleared; tests move it by setting it again.
void SetTickCountForTest(std::uint32_t ticks);
void ClearTickCountForTest();
