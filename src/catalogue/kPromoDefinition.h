#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PromoEnums.h"
#include "catalogue/Translatable.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCumulateException.h"
#include "catalogue/kPromoTrigger.h"

namespace promoe {

// A promotion: what must be bought (triggers) and what is given (benefits), with its priority,
// cumulation rules and usage limits. Filled by the loader, then only read. Enumerations start at
// ordinal 0 until the loader sets them.
class kPromoDefinition {
 public:
  std::string fCode;  // key of the catalogue's definition dictionary
  std::string fDescription;
  std::string fSalesPromo_Code;  // sales promotion reported on discounts
  tkPromoType fPromoType = tkPromoType::recursive;
  std::string fReceiptDescription;
  std::string fReceiptDescriptionTranslable;
  std::string fGroup_Code;  // promotion group, matched by cumulation exceptions
  int32_t fPriority = 0;    // higher values are tried first
  bool fEnabled = false;    // disabled definitions never reach the catalogue
  // Usage limits apply only when greater than 0 and fUsageLimitRule_Code is empty.
  int32_t fTransactionUsageLimit = 0;
  int32_t fPeriodUsageLimit = 0;
  tkPromoUsageLimitTarget fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::promodefinition;
  std::vector<kPromoCumulateException> fPeriodUsageLimitPromoDefinitions;
  // Store codes already wrapped in single quotes, ready for a query filter.
  std::vector<std::string> fPeriodUsageLimitStores;
  std::string fPeriodDateStartFormula;
  std::string fPeriodDateEndFormula;
  bool fPeriodUsageLimitOnDeliveryDate = false;
  bool fCumulateWithOtherPromos = false;
  std::vector<kPromoCumulateException> fCumulateExceptions;
  std::string fLoyaltyCustomers_Cluster_Code;  // empty = no loyalty-customer cluster required
  std::string fCustomers_Cluster_Code;         // empty = no customer cluster required
  std::vector<kPromoTrigger> fTriggerList;
  std::vector<kPromoBenefit> fBenefitList;
  tkPromoTriggerCondition fTriggerComponentsCondition = tkPromoTriggerCondition::condition_and;
  tkPromoRecursiveCountOperator fRecursiveCountOperator = tkPromoRecursiveCountOperator::operator_min;
  bool fAvailableToSuspendedCustomers = false;
  bool fStrictlyNotCumulative = false;
  bool fCleanTriggersNotInvolved = false;
  bool fExcludePromoItems = false;
  Translatable fTranslatable;               // fields "description" and "receiptdescriptiontranslatable"
  std::string fUsageLimitRule_Code;         // rule checked on the platform; empty = none
  std::string fCouponTypeUsedToLimitPromo;  // first coupon type marked as limiting usage; empty = none
  bool fForcePromoChoice = false;

  std::string GetTranslableField(std::string_view aLanguageCode, std::string_view aFieldName,
                                 std::string_view aDefaultLanguage) const {
    return fTranslatable.GetTranslableField(aLanguageCode, aFieldName, aDefaultLanguage);
  }

  // True when a cumulation exception names aPromoDefinitionCode, or names the group
  // aPromoDefinitionGroupCode (an empty group code on either side never matches).
  bool CumulateExceptionsContains(std::string_view aPromoDefinitionCode,
                                  std::string_view aPromoDefinitionGroupCode) const;
};

}  // namespace promoe
