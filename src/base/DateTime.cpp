/*
 * Converts between calendar fields, ISO 8601 text and a double that counts days and carries the
 * time of day in its fraction. TryEncode is the way in from fields and checks their ranges;
 * Decode, DateOnly and DayOfWeek take the value apart through Split, so they agree on how it
 * rounds. The parsers read the fields first, validate them through TryEncode and only then apply a
 * UTC offset by way of std::time_t. The formatters decode the value and fill a pattern.
 */
#include "base/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "base/LocalTime.h"

namespace promoe {

namespace {

constexpr int64_t kDaysFrom0001To1899_12_30 = 693593;  // 1899-12-30 counted from 0001-01-01 as day 0

bool IsLeap(int aYear) { return (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0; }

// aMonth indexes the table, so it must be 1 to 12; TryEncode tests the month before it calls this.
int DaysInMonth(int aYear, int aMonth) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return aMonth == 2 && IsLeap(aYear) ? 29 : kDays[aMonth - 1];
}

// Days since 0001-01-01 (day 0) for a proleptic Gregorian date.
int64_t DayNumber(int aYear, int aMonth, int aDay) {
  const int64_t y = aYear - 1;
  int64_t lDays = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < aMonth; ++m) lDays += DaysInMonth(aYear, m);
  return lDays + aDay - 1;
}

void DateFromDayNumber(int64_t aDayNumber, int& aYear, int& aMonth, int& aDay) {
  // Civil-from-days on an epoch of 0000-03-01.
  const int64_t z = aDayNumber + 306;  // 0001-01-01 is day 306 after 0000-03-01
  // An era is 400 years, or 146097 days. The shift for a negative z makes the division round down,
  // so doe stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first lets a plain division by 365 give the year of the era, 0 to
  // 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years here start in March, so the leap day comes last, and January and February (mp 10 and 11)
  // belong to the next calendar year. Day 693593 gives era 4, yoe 299, doy 304 and mp 9, which is
  // 1899-12-30.
  const int64_t mp = (5 * doy + 2) / 153;
  aDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  aMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  aYear = static_cast<int>(yoe + era * 400 + (aMonth <= 2 ? 1 : 0));
}

// Splits a value into whole days and milliseconds of the day, rounding to the millisecond.
// Before the zero date the integer part counts days back and the fraction is still the time.
void Split(double aValue, int64_t& aDays, int64_t& aMilliseconds) {
  // -1.25 splits into day -1 and a quarter of a day, so it is 06:00 on 1899-12-29 and not 18:00 on
  // the day before.
  aDays = static_cast<int64_t>(std::trunc(aValue));
  aMilliseconds = std::llround(std::fabs(aValue - static_cast<double>(aDays)) * DateTime::kMillisecondsPerDay);
  // 1.9999999999 rounds to 86400000 ms; the carry makes it day 2 at midnight, since Decode would
  // otherwise give hour 24.
  if (aMilliseconds >= 86400000) {
    aMilliseconds -= 86400000;
    aDays += aValue < 0 ? -1 : 1;
  }
}

std::string Pad(int64_t aValue, int aWidth) {
  std::string lText = std::to_string(aValue);
  if (static_cast<int>(lText.size()) < aWidth) lText.insert(0, aWidth - lText.size(), '0');
  return lText;
}

// std::tm has no milliseconds, so callers that need them carry fMillisecond over themselves.
std::tm ToTm(const DateTimeParts& p) {
  std::tm lTime{};
  lTime.tm_year = p.fYear - 1900;
  lTime.tm_mon = p.fMonth - 1;
  lTime.tm_mday = p.fDay;
  lTime.tm_hour = p.fHour;
  lTime.tm_min = p.fMinute;
  lTime.tm_sec = p.fSecond;
  return lTime;
}

// Reads the fields of an ISO 8601 text and its UTC offset in minutes, when it names one ("Z" names 0).
bool ParseIso8601Parts(std::string_view aText, DateTimeParts& aParts, std::optional<int>& aOffsetMinutes) {
  auto lDigits = [&](size_t aPos, size_t aCount, int& aOut) {
    if (aPos + aCount > aText.size()) return false;
    aOut = 0;
    for (size_t k = aPos; k < aPos + aCount; ++k) {
      if (aText[k] < '0' || aText[k] > '9') return false;
      aOut = aOut * 10 + (aText[k] - '0');
    }
    return true;
  };
  // The length test stands before the reads of positions 4 and 7. Field ranges are not tested
  // here; both parsers leave that to TryEncode.
  if (!lDigits(0, 4, aParts.fYear) || aText.size() < 10 || aText[4] != '-' || !lDigits(5, 2, aParts.fMonth) ||
      aText[7] != '-' || !lDigits(8, 2, aParts.fDay))
    return false;
  size_t i = 10;
  aParts.fHour = aParts.fMinute = aParts.fSecond = aParts.fMillisecond = 0;
  if (i < aText.size() && (aText[i] == 'T' || aText[i] == 't' || aText[i] == ' ')) {
    if (!lDigits(i + 1, 2, aParts.fHour) || i + 3 >= aText.size() || aText[i + 3] != ':' ||
        !lDigits(i + 4, 2, aParts.fMinute))
      return false;
    i += 6;
    if (i < aText.size() && aText[i] == ':') {
      if (!lDigits(i + 1, 2, aParts.fSecond)) return false;
      i += 3;
      if (i < aText.size() && (aText[i] == '.' || aText[i] == ',')) {
        ++i;
        int lScale = 100;
        size_t lStart = i;
        while (i < aText.size() && aText[i] >= '0' && aText[i] <= '9') {
          // The weights run 100, 10, 1 and then 0, so ".5" is 500 ms and digits after the third
          // are cut off, not rounded.
          aParts.fMillisecond += (aText[i] - '0') * lScale;
          lScale /= 10;
          ++i;
        }
        if (i == lStart) return false;
      }
    }
  }
  aOffsetMinutes.reset();
  if (i < aText.size()) {
    if (aText[i] == 'Z' || aText[i] == 'z') {
      aOffsetMinutes = 0;
      ++i;
    } else if (aText[i] == '+' || aText[i] == '-') {
      int lH = 0, lM = 0;
      if (!lDigits(i + 1, 2, lH)) return false;
      size_t k = i + 3;
      if (k < aText.size() && aText[k] == ':') ++k;
      if (k < aText.size() && !lDigits(k, 2, lM)) return false;
      if (k < aText.size()) k += 2;
      // The sign is still read through i, so i may move only after this line. "-03:30" gives -210.
      aOffsetMinutes = (aText[i] == '-' ? -1 : 1) * (lH * 60 + lM);
      i = k;
    }
  }
  return i == aText.size();
}

}  // namespace

DateTime DateTime::Now() {
  const auto lNow = std::chrono::system_clock::now();
  const std::time_t lSeconds = std::chrono::system_clock::to_time_t(lNow);
  const auto lMs = std::chrono::duration_cast<std::chrono::milliseconds>(lNow.time_since_epoch()).count() % 1000;
  const std::tm lLocal = LocalTimeOf(lSeconds);
  // A leap second can come as tm_sec 60, which Encode would refuse with an exception.
  return Encode({lLocal.tm_year + 1900, lLocal.tm_mon + 1, lLocal.tm_mday, lLocal.tm_hour, lLocal.tm_min,
                 std::min(lLocal.tm_sec, 59), static_cast<int>(lMs)});
}

DateTime DateTime::Today() { return Now().DateOnly(); }

std::optional<DateTime> DateTime::TryEncode(const DateTimeParts& p) {
  if (p.fYear < 1 || p.fYear > 9999 || p.fMonth < 1 || p.fMonth > 12 || p.fDay < 1 ||
      p.fDay > DaysInMonth(p.fYear, p.fMonth) || p.fHour < 0 || p.fHour > 23 || p.fMinute < 0 || p.fMinute > 59 ||
      p.fSecond < 0 || p.fSecond > 59 || p.fMillisecond < 0 || p.fMillisecond > 999)
    return std::nullopt;
  const double lDays = static_cast<double>(DayNumber(p.fYear, p.fMonth, p.fDay) - kDaysFrom0001To1899_12_30);
  // 18:00 on 1899-12-29 has day -1 and time 0.75 and is stored as -1.75, the form that Split takes
  // apart again.
  const double lTime =
      (((p.fHour * 60.0 + p.fMinute) * 60.0 + p.fSecond) * 1000.0 + p.fMillisecond) / kMillisecondsPerDay;
  // Before the zero date the fraction still counts forward from midnight.
  return DateTime(lDays >= 0 ? lDays + lTime : lDays - lTime);
}

DateTime DateTime::Encode(const DateTimeParts& aParts) {
  if (auto lValue = TryEncode(aParts)) return *lValue;
  throw std::invalid_argument("Invalid argument to date encode");
}

DateTimeParts DateTime::Decode() const {
  int64_t lDays = 0, lMs = 0;
  Split(fValue, lDays, lMs);
  DateTimeParts p;
  DateFromDayNumber(lDays + kDaysFrom0001To1899_12_30, p.fYear, p.fMonth, p.fDay);
  p.fHour = static_cast<int>(lMs / 3600000);
  p.fMinute = static_cast<int>(lMs / 60000 % 60);
  p.fSecond = static_cast<int>(lMs / 1000 % 60);
  p.fMillisecond = static_cast<int>(lMs % 1000);
  return p;
}

// Goes through Split rather than a plain trunc, so the date agrees with the one Decode gives after
// rounding to the millisecond.
DateTime DateTime::DateOnly() const {
  int64_t lDays = 0, lMs = 0;
  Split(fValue, lDays, lMs);
  return DateTime(static_cast<double>(lDays));
}

double DateTime::TimeOfDay() const {
  int64_t lDays = 0, lMs = 0;
  Split(fValue, lDays, lMs);
  return static_cast<double>(lMs) / kMillisecondsPerDay;
}

int64_t DateTime::MillisecondsSinceMidnight() const {
  int64_t lDays = 0, lMs = 0;
  Split(fValue, lDays, lMs);
  return lMs;
}

// The second modulo keeps days before the zero date in range: day -7 gives -1, then 6, and the
// final 1 makes it 7.
int DateTime::DayOfWeek() const {
  int64_t lDays = 0, lMs = 0;
  Split(fValue, lDays, lMs);
  // 1899-12-30 was a Saturday (7).
  return static_cast<int>(((lDays + 6) % 7 + 7) % 7) + 1;
}

// Binary fractions can leave a true 60 seconds as 59.9999999, which trunc would cut to 59; the
// microsecond added away from zero prevents that.
int64_t DateTime::SecondsSince(DateTime aEarlier) const {
  return static_cast<int64_t>(
      std::trunc((fValue - aEarlier.fValue) * 86400.0 + (fValue >= aEarlier.fValue ? 1e-6 : -1e-6)));
}

std::string FormatDateTime(std::string_view aPattern, DateTime aValue) {
  const DateTimeParts p = aValue.Decode();
  std::string lOut;
  // Set by an hour run and cleared by the next m run, not by the text between them, so "hh:mm"
  // prints minutes.
  bool lAfterHour = false;
  size_t i = 0;
  auto lRun = [&](char c) {
    size_t n = 0;
    while (i + n < aPattern.size() && (aPattern[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < aPattern.size()) {
    const char c = aPattern[i];
    if (c == '\'' || c == '"') {
      const size_t lEnd = aPattern.find(c, i + 1);
      // A quote without a partner takes the rest of the pattern as text; i then passes the end and
      // the loop stops.
      const size_t lStop = lEnd == std::string_view::npos ? aPattern.size() : lEnd;
      lOut.append(aPattern.substr(i + 1, lStop - i - 1));
      i = lStop + 1;
      continue;
    }
    const char lc = static_cast<char>(c | 0x20);
    size_t n = 0;
    switch (lc) {
      case 'y':
        n = lRun('y');
        lOut += n <= 2 ? Pad(p.fYear % 100, 2) : Pad(p.fYear, 4);
        break;
      case 'm':
        n = std::min<size_t>(lRun('m'), 2);
        lOut += Pad(lAfterHour ? p.fMinute : p.fMonth, static_cast<int>(n));
        lAfterHour = false;
        break;
      case 'n':
        n = std::min<size_t>(lRun('n'), 2);
        lOut += Pad(p.fMinute, static_cast<int>(n));
        break;
      case 'd':
        n = std::min<size_t>(lRun('d'), 2);
        lOut += Pad(p.fDay, static_cast<int>(n));
        break;
      case 'h':
        n = std::min<size_t>(lRun('h'), 2);
        lOut += Pad(p.fHour, static_cast<int>(n));
        lAfterHour = true;
        i += n;
        continue;
      case 's':
        n = std::min<size_t>(lRun('s'), 2);
        lOut += Pad(p.fSecond, static_cast<int>(n));
        break;
      case 'z':
        n = lRun('z');
        lOut += n >= 3 ? Pad(p.fMillisecond, 3) : std::to_string(p.fMillisecond);
        break;
      default:
        lOut += c;
        // n is still 0 here, so this case must advance i itself or the loop would not end.
        ++i;
        continue;
    }
    i += n;
  }
  return lOut;
}

std::string FormatLocalDateTime(bool aWithMilliseconds, DateTime aValue) {
  // Minutes are written with nn, so they do not depend on lAfterHour.
  return FormatDateTime(aWithMilliseconds ? "yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz" : "yyyy'-'mm'-'dd'T'hh':'nn':'ss",
                        aValue);
}

std::string FormatPlatformDateTime(DateTime aValue) {
  // The "Z" is plain text added to local time. ParseIso8601 would read it as UTC and convert the
  // value, while ParseIso8601ReturnUtc gives the fields back unchanged.
  return FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue) + "Z";
}

std::string FormatIso8601(DateTime aValue) { return FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue); }

std::optional<DateTime> ParseIso8601(std::string_view aText) {
  DateTimeParts p;
  std::optional<int> lOffsetMinutes;
  if (!ParseIso8601Parts(aText, p, lOffsetMinutes)) return std::nullopt;
  auto lValue = DateTime::TryEncode(p);
  if (!lValue || !lOffsetMinutes) return lValue;
  // The text names a UTC offset: bring it to this process's local time.
  std::tm lUtc = ToTm(p);
  // Local time is UTC plus the offset, so the offset is subtracted: 12:00 with "+02:00" is 10:00
  // UTC.
  const std::time_t lEpoch = UtcSecondsOf(lUtc) - static_cast<std::time_t>(*lOffsetMinutes) * 60;
  const std::tm lLocal = LocalTimeOf(lEpoch);
  // Milliseconds come from p because std::tm has none. A result outside the years 1 to 9999 gives
  // nullopt, not an exception.
  return DateTime::TryEncode({lLocal.tm_year + 1900, lLocal.tm_mon + 1, lLocal.tm_mday, lLocal.tm_hour, lLocal.tm_min,
                              std::min(lLocal.tm_sec, 59), p.fMillisecond});
}

std::optional<DateTime> ParseIso8601ReturnUtc(std::string_view aText) {
  DateTimeParts p;
  std::optional<int> lOffsetMinutes;
  if (!ParseIso8601Parts(aText, p, lOffsetMinutes)) return std::nullopt;
  auto lValue = DateTime::TryEncode(p);
  if (!lValue || !lOffsetMinutes || *lOffsetMinutes == 0) return lValue;
  const std::time_t lEpoch = UtcSecondsOf(ToTm(p)) - static_cast<std::time_t>(*lOffsetMinutes) * 60;
  const std::tm lTime = UtcTimeOf(lEpoch);
  return DateTime::TryEncode({lTime.tm_year + 1900, lTime.tm_mon + 1, lTime.tm_mday, lTime.tm_hour, lTime.tm_min,
                              lTime.tm_sec, p.fMillisecond});
}

std::string FormatIso8601WithLocalOffset(DateTime aValue) {
  const DateTimeParts p = aValue.Decode();
  // Asks for the offset at the value's own moment, not the present one, as summer time can make
  // them differ.
  const long lOffsetSeconds = LocalOffsetSecondsAt(ToTm(p));
  std::string lText = FormatLocalDateTime(/*aWithMilliseconds=*/true, aValue);
  if (lOffsetSeconds == 0) return lText + "Z";
  // The sign is taken off first so that it is written only once: -12600 seconds give 210 minutes
  // and "-03:30".
  const long lMinutes = (lOffsetSeconds < 0 ? -lOffsetSeconds : lOffsetSeconds) / 60;
  return lText + (lOffsetSeconds < 0 ? "-" : "+") + Pad(lMinutes / 60, 2) + ":" + Pad(lMinutes % 60, 2);
}

}  // namespace promoe
