/*
 * Turns ISO date texts into millisecond counts that compare as plain integers, and writes moments
 * as local ISO text. The parser walks the text with one position that ReadDigits and Expect
 * advance, so each optional part is tried where the last one ended, and anything left over at the
 * end makes the text invalid.
 */
#include "IsoMoment.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace promoe::sim {

namespace {

// Reads exactly aCount digits; aPos moves only on success, but aValue may be changed by a failed
// call.
bool ReadDigits(std::string_view aText, size_t& aPos, size_t aCount, int& aValue) {
  if (aPos + aCount > aText.size()) return false;
  aValue = 0;
  for (size_t i = 0; i < aCount; ++i) {
    const char c = aText[aPos + i];
    if (c < '0' || c > '9') return false;
    aValue = aValue * 10 + (c - '0');
  }
  aPos += aCount;
  return true;
}

bool Expect(std::string_view aText, size_t& aPos, char aChar) {
  if (aPos >= aText.size() || aText[aPos] != aChar) return false;
  ++aPos;
  return true;
}

// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int aYear, int aMonth, int aDay) {
  // Years are counted from March, so that January and February belong to the year before and a
  // leap day comes last: 2024-02-29 is day 365 of year 2023, and 2024-03-01 is day 0 of 2024.
  const int64_t y = aMonth <= 2 ? aYear - 1 : aYear;
  const int64_t lEra = y / 400;
  const int64_t lYearOfEra = y - lEra * 400;
  const int64_t lDayOfYear = (153 * (aMonth + (aMonth > 2 ? -3 : 9)) + 2) / 5 + aDay - 1;
  const int64_t lDayOfEra = lYearOfEra * 365 + lYearOfEra / 4 - lYearOfEra / 100 + lDayOfYear;
  return lEra * 146097 + lDayOfEra;
}

// aMonth must be 1 to 12, as it indexes the table; ParseIsoMoment checks that before it calls.
int DaysInMonth(int aYear, int aMonth) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool lLeap = (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0;
  return aMonth == 2 && lLeap ? 29 : kDays[aMonth - 1];
}

}  // namespace

// Tests the shape only: 2024-99-99 passes here, though ParseIsoMoment refuses it.
bool LooksLikeIsoDate(std::string_view aText) {
  size_t lPos = 0;
  int lValue = 0;
  return ReadDigits(aText, lPos, 4, lValue) && Expect(aText, lPos, '-') && ReadDigits(aText, lPos, 2, lValue) &&
         Expect(aText, lPos, '-') && ReadDigits(aText, lPos, 2, lValue);
}

std::optional<int64_t> ParseIsoMoment(std::string_view aText) {
  size_t lPos = 0;
  int lYear = 0, lMonth = 0, lDay = 0, lHour = 0, lMinute = 0, lSecond = 0, lMillis = 0;
  if (!ReadDigits(aText, lPos, 4, lYear) || !Expect(aText, lPos, '-') || !ReadDigits(aText, lPos, 2, lMonth) ||
      !Expect(aText, lPos, '-') || !ReadDigits(aText, lPos, 2, lDay))
    return std::nullopt;
  if (lYear < 1 || lMonth < 1 || lMonth > 12 || lDay < 1 || lDay > DaysInMonth(lYear, lMonth)) return std::nullopt;
  if (lPos < aText.size() && (aText[lPos] == 'T' || aText[lPos] == ' ')) {
    ++lPos;
    if (!ReadDigits(aText, lPos, 2, lHour) || !Expect(aText, lPos, ':') || !ReadDigits(aText, lPos, 2, lMinute))
      return std::nullopt;
    if (Expect(aText, lPos, ':')) {
      if (!ReadDigits(aText, lPos, 2, lSecond)) return std::nullopt;
      if (Expect(aText, lPos, '.')) {
        // The scale falls from 100 to 10, 1 and then 0, so .5 gives 500 and .1239 gives 123:
        // digits after the third are read but add nothing.
        int lScale = 100;
        bool lAny = false;
        while (lPos < aText.size() && aText[lPos] >= '0' && aText[lPos] <= '9') {
          lMillis += (aText[lPos++] - '0') * lScale;
          lScale /= 10;
          lAny = true;
        }
        if (!lAny) return std::nullopt;
      }
    }
    if (lHour > 23 || lMinute > 59 || lSecond > 59) return std::nullopt;
  }
  if (lPos < aText.size()) {
    int lZone = 0;
    if (aText[lPos] == 'Z') {
      ++lPos;
    } else if (aText[lPos] == '+' || aText[lPos] == '-') {
      ++lPos;
      if (!ReadDigits(aText, lPos, 2, lZone)) return std::nullopt;
      // Minutes are needed only after a colon: +02 and +02:00 are read, while +0200 leaves two
      // digits over and is refused below.
      if (Expect(aText, lPos, ':') && !ReadDigits(aText, lPos, 2, lZone)) return std::nullopt;
    }
    if (lPos != aText.size()) return std::nullopt;
  }
  const int64_t lDays = DaysFromCivil(lYear, lMonth, lDay);
  return ((lDays * 24 + lHour) * 60 + lMinute) * 60000 + lSecond * 1000 + lMillis;
}

std::string LocalIso(std::chrono::system_clock::time_point aMoment) {
  const std::time_t lSeconds = std::chrono::system_clock::to_time_t(aMoment);
  const auto lMillis = std::chrono::duration_cast<std::chrono::milliseconds>(aMoment.time_since_epoch()).count() % 1000;
  std::tm lLocal{};
  localtime_r(&lSeconds, &lLocal);
  char lText[64];
  std::snprintf(lText, sizeof lText, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", lLocal.tm_year + 1900, lLocal.tm_mon + 1,
                lLocal.tm_mday, lLocal.tm_hour, lLocal.tm_min, lLocal.tm_sec, static_cast<int>(lMillis));
  return lText;
}

std::string LocalNowIso() { return LocalIso(std::chrono::system_clock::now()); }

}  // namespace promoe::sim
