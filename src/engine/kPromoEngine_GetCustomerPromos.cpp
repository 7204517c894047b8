/*
 * Lists the promotions open to a customer at a store, without looking at any purchased products.
 * Each candidate of the store's index is checked for eligibility, then for its usage limits, and
 * one that passes adds an applied record and an answer line to the document. Candidates are met by
 * descending priority and then by code, which is also the order of the answer lines. The document
 * gathers the results, so its applied lists grow while the loop runs.
 */
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "base/tZR_Application.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kGetCustomerPromoDocument.h"
#include "engine/CustomerRequestChecks.h"
#include "engine/kPromoEngine.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {

// Field names passed to GetTranslableField to select which text of a campaign or definition is
// wanted.
constexpr std::string_view kDescription = "description";
constexpr std::string_view kReceiptDescription = "receiptdescriptiontranslatable";

// Returns the fallback when the text is empty. Calls can be nested to form a chain of preferences,
// as the receipt description below does.
std::string OrElse(std::string aText, const std::string& aFallback) { return aText.empty() ? aFallback : aText; }

}  // namespace

int32_t kPromoEngine::GetCustomerPromos(kGetCustomerPromoDocument& aDocument) const {
  Application().StartTimer();
  TraceDecision(aDocument.fId, "Start GetCustomerPromos for Store: ", aDocument.fStore,
                " and Channel: ", aDocument.fChannel);
  // One of the two customer codes is enough. With neither, the document gets no lines and the
  // method still logs and returns its elapsed time.
  if (!aDocument.fCustomer.fCode.empty() || !aDocument.fLoyaltyCustomer.fCode.empty()) {
    const auto lSolverItem = fSolverItemList.find(aDocument.fStore);
    if (lSolverItem == fSolverItemList.end()) {
      TraceDecision(aDocument.fId, "No promo found @Store");
      const int32_t lElapsed = Application().GetTimerValue();
      fLoader->LogElapsed("[" + aDocument.fId + "] GetCustomerPromos Completed");
      return lElapsed;
    }
    // A failure (a platform look-up that raises) ends the listing; the lines found so far are answered.
    try {
      for (const auto& lSubItem : lSolverItem->second->fSubItemList) {
        for (const auto& lItem : lSubItem->fSub2ItemList) {
          TraceDecision(aDocument.fId, "Analyzing Promo ", lItem->fDefinition->fCode, " [P", lSubItem->fPriority, "]");
          if (TracesSteps())
            Trace(aDocument.fId, "Promo applied to this document [",
                  TracePromosApplied{aDocument.fPromoDefinitionApplied}, "]");
          // An exception from any candidate leaves both loops; lines added by earlier candidates
          // stay in the document.
          AnalyzeCustomerPromo(aDocument, *lItem);
        }
      }
    } catch (const std::exception& lError) {
      Log(tZR_MessageType::let_error, aDocument.fId, lError.what());
    } catch (...) {
      Log(tZR_MessageType::let_error, aDocument.fId, "Unknown exception");
    }
  }
  const int32_t lElapsed = Application().GetTimerValue();
  fLoader->LogElapsed("[" + aDocument.fId + "] End GetCustomerPromos");
  return lElapsed;
}

void kPromoEngine::AnalyzeCustomerPromo(kGetCustomerPromoDocument& aDocument, const kPromoSolverSub2Item& aItem) const {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const kPromoCampaign& lCampaign = *aItem.fCampaign;
  const std::string& lCode = lDefinition.fCode;
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  // Eligibility comes first, so a promotion that does not concern the customer causes no usage
  // look-up.
  if (!IsCustomerRequestEligible(*this, aDocument, aItem)) return;

  const bool lHasRule = !lDefinition.fUsageLimitRule_Code.empty();
  const int32_t lPeriodLimit = lDefinition.fPeriodUsageLimit;
  int32_t lUsage = 0;
  // The period usage is fetched only when a period limit exists and no rule replaces it; otherwise
  // lUsage stays 0, also in the trace below.
  if (lPeriodLimit > 0 && !lHasRule) {
    lUsage = GetCustomerPeriodUsage(*this, aDocument, aItem);
    if (lUsage >= lPeriodLimit) {
      TraceDecision(aDocument.fId, "Not applied because promotion ", lCode,
                    " has reached the period usage limit Period Usage [", lUsage, "] >=  Limit [", lPeriodLimit, "]");
      return;
    }
  }
  Trace("Promotion ", lCode, " Transaction Usage Limit [", lDefinition.fTransactionUsageLimit, "] Period usage limit [",
        lPeriodLimit, "] Periodo usage count [", lUsage, "].");
  // A rule counts its uses on the platform, so only the rule's answer says how many remain.
  int32_t lCount = lDefinition.fTransactionUsageLimit < 1 || lHasRule ? 1 : lDefinition.fTransactionUsageLimit;
  // With a transaction limit of 5, a period limit of 10 and a usage of 7, the count is min(5, 3) =
  // 3. The earlier return guarantees that usage is below the limit, so the difference is at least
  // 1.
  if (lPeriodLimit > 0 && !lHasRule) lCount = std::min(lCount, lPeriodLimit - lUsage);
  // Stays empty for a promotion without a rule; the limit fields of the record and of the line are
  // then not assigned.
  std::optional<tZR_PromoUsageLimit> lUsageLimit;
  if (lCount > 0 && lHasRule)
    lUsageLimit = CheckCustomerUsageLimitRule(*this, aDocument, aItem, aDocument.fCouponBarcode, lCount);
  // Before the rule check the count is at least 1 on each path, so this return can only follow
  // from that check.
  if (lCount <= 0) return;

  const std::string& lLanguage = aDocument.fLanguage;
  const auto lStoreLanguage = fStoresLanguage.find(aDocument.fStore);
  // A store without a known language yields an empty string, because BuildSolverItemList stores
  // only languages that are not empty.
  const std::string lDefaultLanguage = lStoreLanguage == fStoresLanguage.end() ? std::string() : lStoreLanguage->second;
  Trace("Promotion ", lCode, " Add Data : Document.Language [", lLanguage, "] Store Language [", lDefaultLanguage, "]");
  Trace("Promotion ", lCode, " Confirm usage data");
  std::vector<std::string>& lAppliedCodes = aDocument.fPromoAppliedToThisDocument;
  // Keeps each code once in this list, even if the store reaches the same promotion through
  // several links.
  if (std::find(lAppliedCodes.begin(), lAppliedCodes.end(), lCode) == lAppliedCodes.end())
    lAppliedCodes.push_back(lCode);

  auto lApplied = std::make_unique<kPromoDocumentPromoApplied>();
  lApplied->fOrder = static_cast<int32_t>(aDocument.fPromoDefinitionApplied.size()) + 1;
  lApplied->fPromoDefinition = lCode;
  lApplied->fUsageLimitRule = lDefinition.fUsageLimitRule_Code;
  lApplied->fUsageLimitRuleCouponType = lDefinition.fCouponTypeUsedToLimitPromo;
  if (lUsageLimit) {
    lApplied->fRemainingDiscountAmount = lUsageLimit->fRemainingDiscountAmount;
    lApplied->fRemainingAmountBeforeDiscount = lUsageLimit->fRemainingAmountBeforeDiscount;
  }
  aDocument.fPromoDefinitionApplied.push_back(std::move(lApplied));

  auto lLine = std::make_unique<kGetCustomerPromoDocumentLine>();
  // Line ids count from 1 and come from the current size, so the id has to be formed before the
  // line is added: the first line is "1", the second "2".
  lLine->fId = std::to_string(aDocument.fLines.size() + 1);
  lLine->fCampaign = lCampaign.fSalesPromoCampaign_Code;
  lLine->fCampaignDescription =
      OrElse(lCampaign.GetTranslableField(lLanguage, kDescription, lDefaultLanguage), lCampaign.fDescription);
  lLine->fPromoDefinition = lCode;
  lLine->fPromoDefinitionDescription =
      OrElse(lDefinition.GetTranslableField(lLanguage, kDescription, lDefaultLanguage), lDefinition.fDescription);
  // Three steps of preference: the translated receipt text, then the definition's
  // fReceiptDescriptionTranslable, then its plain fReceiptDescription. If all three are empty the
  // result is empty.
  lLine->fReceiptDescription =
      OrElse(OrElse(lDefinition.GetTranslableField(lLanguage, kReceiptDescription, lDefaultLanguage),
                    lDefinition.fReceiptDescriptionTranslable),
             lDefinition.fReceiptDescription);
  lLine->fSalesPromo = lDefinition.fSalesPromo_Code;
  lLine->fCount = lCount;
  lLine->fUsageLimitRule = lDefinition.fUsageLimitRule_Code;
  if (lUsageLimit) {
    lLine->fApplyLimit = lUsageLimit->fApplyLimit;
    lLine->fApplyLimitNr = lUsageLimit->fApplyLimitNr;
    lLine->fRemainingNr = lUsageLimit->fRemainingNr;
    lLine->fApplyLimitDiscountAmount = lUsageLimit->fApplyLimitDiscountAmount;
    lLine->fRemainingDiscountAmount = lUsageLimit->fRemainingDiscountAmount;
    lLine->fApplyLimitAmountBeforeDiscount = lUsageLimit->fApplyLimitAmountBeforeDiscount;
    lLine->fRemainingAmountBeforeDiscount = lUsageLimit->fRemainingAmountBeforeDiscount;
    // When the rule limits the number of uses, its remaining number replaces the count set above:
    // a count of 1 with 4 uses remaining is answered as 4.
    if (lUsageLimit->fApplyLimitNr) lLine->fCount = lUsageLimit->fRemainingNr;
  }
  aDocument.fLines.push_back(std::move(lLine));
}

}  // namespace promoe
