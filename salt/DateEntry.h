// The start date typed into "Datum setzen": day.month.year hour:minute.
#pragma once

#include <cstdint>
#include <string>

struct DATE_FIELDS {
    std::uint16_t day;
    std::uint16_t month;
    std::uint16_t year;
    std::uint16_t hour;
    std::uint16_t minute;
};

// Texts of 5 characters or fewer change nothing. Otherwise the text is split
// at ".", ":" and blank into up to five whole numbers, each taken only while
// its separator is present. A number outside its range (day 1-31, month
// 1-12, hour 0-23, minute 0-59, year 0-65535) leaves the old value and adds a
// line to complaint.
DATE_FIELDS ApplyDateText(const char16_t* text, DATE_FIELDS start, std::u16string* complaint);

// The end time after the start moved: the old duration (end - start in
// minutes, brought into 0 .. 23 h 59 min) added to the new start.
void ShiftEndTime(DATE_FIELDS oldStart, DATE_FIELDS newStart, std::uint16_t& endHour, std::uint16_t& endMinute);
