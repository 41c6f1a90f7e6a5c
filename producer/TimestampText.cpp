/*
 * Makes, checks and shifts fixed-width "yyyy-mm-dd hh:mm:ss" timestamp texts. Since every field
 * has a fixed width, comparing two such texts as strings orders them by time.
 */
#include "producer/TimestampText.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <cstdio>

namespace producer {
namespace {

// Each of the `count` characters is checked as a digit first, so from_chars reads all of them; the
// value must then lie in low..high. Callers keep `at + count` within the text.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int low, int high, int& value) {
  const char* begin = text.data() + at;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(begin[i]))) return false;
  }
  std::from_chars(begin, begin + count, value);
  return value >= low && value <= high;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string TimestampText(text::DateTime time) {
  // Spelled out here: the process-wide separators of FormatDateTimePattern may differ.
  const text::CalendarTime t = text::DecodeDateTime(time);
  char buffer[32];
  // %04d pads the year, so the year 800 gives "0800" and the width holds.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

std::optional<std::string> RequestTimestamp(std::string_view date) {
  // yyyy-mm-dd hh:mm:ss
  if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != ' ' || date[13] != ':' ||
      date[16] != ':')
    return std::nullopt;
  int year, month, day, hour, minute, second;
  // Checked left to right, so month is valid before DaysIn uses it. "2009-02-29 00:00:00" is
  // refused; "2008-02-29 00:00:00" is taken.
  if (!Digits(date, 0, 4, 1, 9999, year) || !Digits(date, 5, 2, 1, 12, month) ||
      !Digits(date, 8, 2, 1, DaysIn(year, month), day) || !Digits(date, 11, 2, 0, 23, hour) ||
      !Digits(date, 14, 2, 0, 59, minute) || !Digits(date, 17, 2, 0, 59, second))
    return std::nullopt;
  return std::string(date);
}

std::string DaysBefore(const std::string& timestamp, int days) {
  auto field = [&](std::size_t at, std::size_t count) {
    int value = 0;
    // Fields are read without checks, so `timestamp` is expected to have passed RequestTimestamp
    // or to come from TimestampText.
    std::from_chars(timestamp.data() + at, timestamp.data() + at + count, value);
    return value;
  };
  const text::DateTime time = text::EncodeDateTime({.year = field(0, 4), .month = field(5, 2), .day = field(8, 2),
                                                    .hour = field(11, 2), .minute = field(14, 2), .second = field(17, 2)});
  const text::DateTime first = text::EncodeDateTime({.year = 1, .month = 1, .day = 1});
  // Clamped so the result never goes before 0001-01-01 00:00:00.
  return TimestampText(std::max(first, time - days));
}

}  // namespace producer
