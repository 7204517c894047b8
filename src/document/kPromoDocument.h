#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Currency.h"
#include "base/DateTime.h"
#include "document/kPromoCustomer.h"
#include "document/kPromoDocumentBenefit.h"
#include "document/kPromoDocumentChoice.h"
#include "document/kPromoDocumentDiscount.h"
#include "document/kPromoDocumentItemToChoose.h"
#include "document/kPromoDocumentLines.h"
#include "document/kPromoDocumentPayment.h"
#include "document/kPromoDocumentPromoApplied.h"
#include "document/kPromoDocumentPromoBenefitInvolved.h"
#include "document/kPromoDocumentPromoTriggerInvolved.h"
#include "document/kPromoToIgnore.h"

namespace promoe {

class kPromoBenefit;
class EvaluationLines;
class PromoDecisionSink;

// One sales transaction during one call: read from the input, changed by the engine, written back and
// freed. Used by one thread only. Everything below is owned by the document.
class kPromoDocument {
 public:
  kPromoDocument() = default;
  kPromoDocument(const kPromoDocument&) = delete;
  kPromoDocument& operator=(const kPromoDocument&) = delete;

  // Sum of the net amounts of the sale lines.
  Currency GetTotalAmount() const { return fLines.GetTotalAmount(); }

  std::string fId;  // every log line about the document carries it
  std::string fStore;
  DateTime fDateTime;          // the current time when the input has none
  DateTime fDeliveryDateTime;  // the current time when the input has none
  std::string fChannel;
  std::string fLanguage;
  kPromoCustomer fLoyaltyCustomer;
  kPromoCustomer fCustomer;               // invoiced customer
  std::string fCouponTypeCode;            // filled only by the customer-prices request
  std::string fCouponBarCode;             // filled only by the customer-prices request
  kPromoDocumentDiscountList fDiscounts;  // on the whole document
  kPromoDocumentChoiceList fPromoChoices;
  kPromoDocumentItemChoiceList fItemChoices;
  std::vector<std::string> fUsageItemsToIgnore;  // usage entries left out of usage limits
  kPromoToIgnoreList fPromosToIgnore;
  kPromoDocumentLines fLines;  // document order
  kPromoDocumentPayments fPayments;
  kPromoDocumentBenefits fBenefits;
  kPromoDocumentPromosApplied fPromoDefinitionApplied;
  kPromoDocumentPromosTriggerInvolved fPromoDefinitionTriggersInvolved;
  std::vector<std::string> fPromoAppliedToThisDocument;  // definition codes in order of application
  kPromoDocumentPromosBenefitInvolved fPromoDefinitionBenefitsInvolved;
  // Not owned; null unless the caller wants to hear why candidates were not applied (promoe explain).
  PromoDecisionSink* fDecisionSink = nullptr;
  // Not owned; the engine's index of the lines while it evaluates the document, null otherwise.
  EvaluationLines* fEvaluationLines = nullptr;
  // Each benefit's receipt text in the document's language, worked out at its first discount: a call
  // of many lines gives the same benefit thousands of discounts. The benefits are the catalogue's,
  // which the call holds until the document is freed.
  mutable std::unordered_map<const kPromoBenefit*, std::string> fReceiptDescriptions;
};

}  // namespace promoe
