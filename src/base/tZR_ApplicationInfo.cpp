/*
 * Turns the numbered "KEY=value" texts into version information in one walk over rising
 * identifiers. The order of the texts matters: a $VERSION opens a history entry, and the detail
 * keys after it fill that entry until the next one opens. The last entry then supplies the current
 * version and release date.
 */
#include "base/tZR_ApplicationInfo.h"

#include <cstdint>
#include <string_view>

#include "base/TextUtils.h"

namespace promoe {

namespace {

constexpr int32_t kFirstIdentifier = 10000;
constexpr int kMissingInARowToStop = 11;

int DatePart(std::string_view aText, size_t aStart, size_t aLength) {
  // substr throws when the start lies beyond the end, so a text too short for this part is
  // answered here.
  if (aStart >= aText.size()) return 1;
  const std::optional<int64_t> lValue = TryStrToInt(aText.substr(aStart, aLength));
  return lValue && *lValue >= INT32_MIN && *lValue <= INT32_MAX ? static_cast<int>(*lValue) : 1;
}

// dd/mm/yyyy by position; a date that does not exist gives the zero date.
DateTime ReadReleaseDate(std::string_view aText) {
  // Year, month and day are cut out at offsets 6, 3 and 0, so the day and month need two digits
  // each: "05/03/2021" gives 2021, 3, 5.
  const std::optional<DateTime> lDate =
      DateTime::TryEncode({DatePart(aText, 6, 4), DatePart(aText, 3, 2), DatePart(aText, 0, 2)});
  return lDate.value_or(DateTime());
}

}  // namespace

tZR_ApplicationInfo tZR_ApplicationInfo::Load(const StringTable& aTable) {
  tZR_ApplicationInfo lInfo;
  int lMissing = 0;
  // Gaps of up to ten identifiers are bridged. If the last text is 10005, the loop ends after
  // missing 10006 to 10016; an empty table ends it after 11 lookups.
  for (int32_t lId = kFirstIdentifier; lMissing < kMissingInARowToStop; ++lId) {
    const auto lFound = aTable.find(lId);
    if (lFound == aTable.end()) {
      ++lMissing;
      continue;
    }
    // Reset before the text is examined, so one without "=" is ignored but still breaks a run of
    // missing identifiers.
    lMissing = 0;
    const std::string& lText = lFound->second;
    const size_t lEquals = lText.find('=');
    if (lEquals == std::string::npos) continue;
    const std::string lKey = UpperCase(std::string_view(lText).substr(0, lEquals));
    std::string lValue = lText.substr(lEquals + 1);
    // Fetched anew for each text, since adding an entry can move the others in memory.
    tZR_ApplicationHistory* lCurrent = lInfo.fHistory.empty() ? nullptr : &lInfo.fHistory.back();
    if (lKey == "$APPDESCRIPTION") {
      lInfo.fDescription = std::move(lValue);
    } else if (lKey == "$COPYRIGHT") {
      lInfo.fCopyright = std::move(lValue);
    } else if (lKey == "$VERSION") {
      lInfo.fHistory.emplace_back().fVersion = std::move(lValue);
    } else if (!lCurrent) {
      continue;
    } else if (lKey == "$AUTHOR") {
      lCurrent->fAuthor = std::move(lValue);
    } else if (lKey == "$RELEASEDATE") {
      lCurrent->fReleaseDate = ReadReleaseDate(lValue);
    } else if (lKey == "$PTEXT" || lKey == "$TEXT") {
      lCurrent->fText.push_back(std::move(lValue));
    }
  }
  if (!lInfo.fHistory.empty()) {
    lInfo.fVersion = lInfo.fHistory.back().fVersion;
    lInfo.fReleaseDate = lInfo.fHistory.back().fReleaseDate;
  }
  return lInfo;
}

std::string tZR_ApplicationInfo::VersionString() const {
  return "[" + fVersion + " - " + FormatDateTime("dd/mm/yyyy", fReleaseDate) + "]";
}

}  // namespace promoe
