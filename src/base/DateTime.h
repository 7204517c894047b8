#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace promoe {

// Broken-down local date and time.
struct DateTimeParts {
  int fYear = 1899, fMonth = 12, fDay = 30;
  int fHour = 0, fMinute = 0, fSecond = 0, fMillisecond = 0;
};

// Local date and time as days since 1899-12-30; the fraction is the time of day.
// 0 is the zero date of the scale. No time zone is attached: values are local wall-clock time.
class DateTime {
 public:
  static constexpr double kMillisecondsPerDay = 86400000.0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(double aValue) : fValue(aValue) {}

  static DateTime Now();
  static DateTime Today();
  // Throws std::invalid_argument when a field is out of range.
  static DateTime Encode(const DateTimeParts& aParts);
  static DateTime EncodeDate(int aYear, int aMonth, int aDay) { return Encode({aYear, aMonth, aDay}); }
  static std::optional<DateTime> TryEncode(const DateTimeParts& aParts);

  DateTimeParts Decode() const;
  constexpr double Value() const { return fValue; }
  DateTime DateOnly() const;
  double TimeOfDay() const;  // fraction of the day, 0 <= t < 1
  int64_t MillisecondsSinceMidnight() const;
  // 1 = Sunday ... 7 = Saturday.
  int DayOfWeek() const;

  DateTime AddDays(double aDays) const { return DateTime(fValue + aDays); }
  DateTime AddSeconds(double aSeconds) const { return DateTime(fValue + aSeconds / 86400.0); }
  // Whole seconds from aEarlier to this, truncated toward zero.
  int64_t SecondsSince(DateTime aEarlier) const;

  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  double fValue = 0;
};

// Formats with the pattern letters yyyy yy mm m dd d hh h nn n ss s zzz; "mm" right after an hour
// pattern means minutes. Text in single or double quotes is copied as it stands; any other
// character is copied too. "yyyy-mm-dd hh:nn:ss:zzz" -> "2026-12-12 18:15:00:123".
std::string FormatDateTime(std::string_view aPattern, DateTime aValue);

// "2026-12-12T18:15:00.123", local time with milliseconds (or without, seconds only).
std::string FormatLocalDateTime(bool aWithMilliseconds, DateTime aValue);

// Local date-time text sent to the platform: ISO form with milliseconds and a final "Z",
// no conversion to UTC.
std::string FormatPlatformDateTime(DateTime aValue);

// ISO 8601: date "yyyy-mm-dd" with optional "Thh:nn[:ss[.fff]]" and optional "Z" or "+hh:mm" offset.
// An offset or "Z" converts the value to the local time of this process; a text without it is
// taken as local time. Gives nullopt on malformed text.
std::optional<DateTime> ParseIso8601(std::string_view aText);
// "yyyy-mm-ddThh:nn:ss.zzz" of the local value, no offset.
std::string FormatIso8601(DateTime aValue);

// ISO 8601 as the transaction documents read it: the forms of ParseIso8601, but a text with a UTC offset
// is converted to UTC, and a text without offset (or with "Z") is taken unchanged.
std::optional<DateTime> ParseIso8601ReturnUtc(std::string_view aText);
// "yyyy-mm-ddThh:nn:ss.zzz" of the local value, then "Z" when the local UTC offset at that moment is 0,
// else that offset as "+hh:mm" (east of UTC) or "-hh:mm" (west).
std::string FormatIso8601WithLocalOffset(DateTime aValue);

}  // namespace promoe
