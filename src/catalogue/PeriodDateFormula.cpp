/*
 * Moves a date through a chain of small operators, each taking the result of the one before.
 * CalcDate prepares the text and splits it at ";", ApplyOperatorToDate picks a helper from the
 * unit letter and from whether the argument carries a sign, and the helper takes the date apart,
 * changes it and encodes it again. Signed arguments shift the date, unsigned ones set a field.
 * Month and year changes pull the day back to the length of the month reached.
 */
#include "catalogue/PeriodDateFormula.h"

#include <stdexcept>

#include "base/TextUtils.h"

namespace promoe {

namespace {

bool IsLeap(int aYear) { return (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0; }

// The range check comes before the table lookup, so month 13 throws instead of reading past kDays.
// February has 29 days in 2024 and 2000 but 28 in 1900.
int DaysInMonth(int aYear, int aMonth) {
  if (aMonth < 1 || aMonth > 12) throw std::invalid_argument("Invalid month " + std::to_string(aMonth));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return aMonth == 2 && IsLeap(aYear) ? 29 : kDays[aMonth - 1];
}

// Monday 1 ... Sunday 7.
int IsoDayOfWeek(DateTime aDate) { return (aDate.DayOfWeek() + 5) % 7 + 1; }

DateTime AddMonths(DateTime aDate, int64_t aMonths) {
  DateTimeParts lParts = aDate.Decode();
  // Counts months from year 0 so that the division does the carrying: 31 January 2024 plus 1 gives
  // 2024 * 12 + 0 + 1 = 24289, hence year 2024, month 2, and the day is then cut from 31 to 29.
  const int64_t lMonthIndex = static_cast<int64_t>(lParts.fYear) * 12 + (lParts.fMonth - 1) + aMonths;
  lParts.fYear = static_cast<int>(lMonthIndex / 12);
  lParts.fMonth = static_cast<int>(lMonthIndex % 12) + 1;
  lParts.fDay = std::min(lParts.fDay, DaysInMonth(lParts.fYear, lParts.fMonth));
  return DateTime::Encode(lParts);
}

// The same time of day aDays later (or earlier).
DateTime AddWholeDays(DateTime aDate, int64_t aDays) {
  DateTimeParts lParts = aDate.Decode();
  // Only the midnight value goes through the floating-point sum; the time fields stay in lParts
  // and are not recomputed from a fraction.
  const DateTimeParts lDay =
      DateTime(DateTime::EncodeDate(lParts.fYear, lParts.fMonth, lParts.fDay).Value() + static_cast<double>(aDays))
          .Decode();
  lParts.fYear = lDay.fYear;
  lParts.fMonth = lDay.fMonth;
  lParts.fDay = lDay.fDay;
  return DateTime::Encode(lParts);
}

DateTime AddMilliseconds(DateTime aDate, int64_t aMilliseconds) {
  const DateTimeParts lParts = aDate.Decode();
  const auto lDay = static_cast<int64_t>(DateTime::EncodeDate(lParts.fYear, lParts.fMonth, lParts.fDay).Value());
  const int64_t lTotal = lDay * 86400000 +
                         (((static_cast<int64_t>(lParts.fHour) * 60 + lParts.fMinute) * 60 + lParts.fSecond) * 1000 +
                          lParts.fMillisecond) +
                         aMilliseconds;
  int64_t lDays = lTotal / 86400000;
  int64_t lRest = lTotal % 86400000;
  // C++ division rounds toward zero, so a negative total needs a borrow: -1 becomes day -1 with
  // 86399999 ms left, that is 23:59:59.999.
  if (lRest < 0) {
    lRest += 86400000;
    --lDays;
  }
  const DateTimeParts lDate = DateTime(static_cast<double>(lDays)).Decode();
  return DateTime::Encode({lDate.fYear, lDate.fMonth, lDate.fDay, static_cast<int>(lRest / 3600000),
                           static_cast<int>(lRest / 60000 % 60), static_cast<int>(lRest / 1000 % 60),
                           static_cast<int>(lRest % 1000)});
}

// Day of the month "s" (first), "e" (last) or n, a larger n meaning the last.
DateTime SetDayOfMonth(DateTime aDate, const std::string& aArgument) {
  DateTimeParts lParts = aDate.Decode();
  const int lLast = DaysInMonth(lParts.fYear, lParts.fMonth);
  if (aArgument == "s")
    lParts.fDay = 1;
  else if (aArgument == "e")
    lParts.fDay = lLast;
  else
    lParts.fDay = std::min(StrToIntOrThrow(aArgument), lLast);
  return DateTime::Encode(lParts);
}

DateTime SetMonth(DateTime aDate, const std::string& aArgument) {
  // "ms" and "me" keep the month and go to its first or last day; only a number changes the month.
  if (aArgument == "s" || aArgument == "e") return SetDayOfMonth(aDate, aArgument);
  DateTimeParts lParts = aDate.Decode();
  lParts.fMonth = StrToIntOrThrow(aArgument);
  lParts.fDay = std::min(lParts.fDay, DaysInMonth(lParts.fYear, lParts.fMonth));
  return DateTime::Encode(lParts);
}

DateTime SetYear(DateTime aDate, int aYear) {
  DateTimeParts lParts = aDate.Decode();
  lParts.fYear = aYear;
  lParts.fDay = std::min(lParts.fDay, DaysInMonth(lParts.fYear, lParts.fMonth));
  return DateTime::Encode(lParts);
}

DateTime SetTimeField(DateTime aDate, int DateTimeParts::*aField, int aValue) {
  DateTimeParts lParts = aDate.Decode();
  lParts.*aField = aValue;
  return DateTime::Encode(lParts);
}

}  // namespace

bool ApplyOperatorToDate(DateTime aDate, const std::string& aOperator, DateTime& aResultDate) {
  // Set before any parsing, so a false return leaves the input date here; CalcDate passes a
  // scratch variable to keep its caller's result out of this.
  aResultDate = aDate;
  if (aOperator.empty()) return false;
  const char lUnit = aOperator[0];
  const std::string lArgument = aOperator.substr(1);
  const bool lRelative = !lArgument.empty() && (lArgument[0] == '+' || lArgument[0] == '-');
  switch (lUnit) {
    case 'd':
      aResultDate = lRelative ? AddWholeDays(aDate, StrToIntOrThrow(lArgument)) : SetDayOfMonth(aDate, lArgument);
      return true;
    case 'm':
      aResultDate = lRelative ? AddMonths(aDate, StrToIntOrThrow(lArgument)) : SetMonth(aDate, lArgument);
      return true;
    case 'y':
      // A year is 12 months, so "y+1" on 29 February 2024 ends on 28 February 2025. The 64-bit
      // factor keeps the product from overflowing int.
      aResultDate = lRelative ? AddMonths(aDate, int64_t{12} * StrToIntOrThrow(lArgument))
                              : SetYear(aDate, StrToIntOrThrow(lArgument));
      return true;
    case 'h':
      aResultDate = lRelative ? AddMilliseconds(aDate, int64_t{3600000} * StrToIntOrThrow(lArgument))
                              : SetTimeField(aDate, &DateTimeParts::fHour, StrToIntOrThrow(lArgument));
      return true;
    case 'n':
      aResultDate = lRelative ? AddMilliseconds(aDate, int64_t{60000} * StrToIntOrThrow(lArgument))
                              : SetTimeField(aDate, &DateTimeParts::fMinute, StrToIntOrThrow(lArgument));
      return true;
    case 's':
      aResultDate = lRelative ? AddMilliseconds(aDate, int64_t{1000} * StrToIntOrThrow(lArgument))
                              : SetTimeField(aDate, &DateTimeParts::fSecond, StrToIntOrThrow(lArgument));
      return true;
    case 'z':
      aResultDate = lRelative ? AddMilliseconds(aDate, StrToIntOrThrow(lArgument))
                              : SetTimeField(aDate, &DateTimeParts::fMillisecond, StrToIntOrThrow(lArgument));
      return true;
    case 'j':
      if (lRelative) return false;
      // Arguments 1 to 7 stay within the Monday-to-Sunday week: "j3" on a Friday adds 3 - 5 = -2
      // days and gives Wednesday.
      aResultDate = AddWholeDays(aDate, StrToIntOrThrow(lArgument) - IsoDayOfWeek(aDate));
      return true;
    default:
      return false;
  }
}

bool CalcDate(DateTime aDateStart, const std::string& aOperations, DateTime& aResultDate) {
  // "d0" alone means no change; passed on to ApplyOperatorToDate it would ask for an absolute day
  // 0.
  if (aOperations.empty() || SameText(aOperations, "d0")) {
    aResultDate = aDateStart;
    return true;
  }
  std::string lFormula;
  const std::string lLower = LowerCase(aOperations);
  for (size_t i = 0; i < lLower.size(); ++i) {
    // "jc" stands for the weekday of the start date, so it is replaced before the loop moves the
    // date: from a Friday, "d-7;jc" runs as "d-7;j5".
    if (lLower.compare(i, 2, "jc") == 0) {
      lFormula += "j" + std::to_string(IsoDayOfWeek(aDateStart));
      ++i;
    } else {
      lFormula += lLower[i];
    }
  }
  DateTime lDate = aDateStart;
  size_t lStart = 0;
  while (true) {
    const size_t lEnd = lFormula.find(';', lStart);
    const std::string lOperator =
        lFormula.substr(lStart, lEnd == std::string::npos ? std::string::npos : lEnd - lStart);
    DateTime lNext;
    // An empty piece, as after a trailing ";", fails here too. The caller's result is written only
    // once the whole chain has succeeded.
    if (!ApplyOperatorToDate(lDate, lOperator, lNext)) return false;
    lDate = lNext;
    if (lEnd == std::string::npos) break;
    lStart = lEnd + 1;
  }
  aResultDate = lDate;
  return true;
}

}  // namespace promoe
