#pragma once

#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "catalogue/Translatable.h"
#include "catalogue/kDateRangeList.h"
#include "catalogue/kPromoCampaignWeekDayList.h"

namespace promoe {

// When a promotion may run: validity by transaction date and by delivery date, each with date
// ranges, a daily time window and week days with their own windows. Filled by the loader, then
// only read.
class kPromoCampaign {
 public:
  std::string fCode;  // key of the catalogue's campaign dictionary
  std::string fDescription;
  std::string fSalesPromoCampaign_Code;  // sales campaign reported in results
  std::string fCampaignGroup_code;
  kDateRangeList fValidityDateRanges;  // by transaction date
  DateTime fStartTime;                 // daily window (time of day); both 0 means all day
  DateTime fEndTime;
  kPromoCampaignWeekDayList fWeekDays;
  kDateRangeList fDeliveryDateRanges;  // by delivery date
  DateTime fDeliveryStartTime;
  DateTime fDeliveryEndTime;
  kPromoCampaignWeekDayList fDeliveryWeekDays;
  Translatable fTranslatable;  // field "description"

  // As Translatable::GetTranslableField, except that an empty aLanguageCode goes straight to the
  // default language.
  std::string GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                 std::string_view aDefaultLanguage) const;
};

}  // namespace promoe
