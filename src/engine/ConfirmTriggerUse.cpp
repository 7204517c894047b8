/*
 * Turns the tentative use that trigger counting left on the lines into confirmed use. A definition
 * that is not recursive confirms line by line without looking at the count. A recursive one goes
 * trigger by trigger and spends a budget of quantity and amount over the lines, in list order.
 */
#include "engine/ConfirmTriggerUse.h"

#include "base/TraceText.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLines.h"
#include "engine/TriggerArithmetic.h"
#include "engine/kPromoEngine.h"
#include "evaluation/LineUseTracking.h"

namespace promoe {

void ConfirmTriggerUse(const kPromoEngine& aEngine, const std::string& aDocumentId, const kPromoDefinition& aDefinition,
                       const kPromoDocumentLines& aTriggerLines, int32_t aCount, std::string_view aCountName) {
  if (aDefinition.fPromoType != tkPromoType::recursive) {
    for (kPromoDocumentLine* lLine : aTriggerLines) ConfirmLineUse(*lLine);
    return;
  }
  const auto Trace = [&](const auto&... aParts) { aEngine.Trace(aDocumentId, aParts...); };
  Trace("Promotion ", aDefinition.fCode,
        " Special case of recursive definition => we have to confirm only the temp cumulative data based on recursive "
        "count");
  Trace("   Cycle the trigger => For each trigger confirm the quantity = trigger quantity * Promo count");
  int32_t lTriggerNr = 0;
  for (const kPromoTrigger& lTrigger : aDefinition.fTriggerList) {
    // Numbers start at 1 and follow the definition's trigger list, as they do when the use is
    // recorded; another numbering would look for use under the wrong trigger.
    ++lTriggerNr;
    // The budget starts afresh for each trigger and shrinks from line to line: with aCount 2 and a
    // required quantity of 3 it starts at 6, and if the first line confirms 4, the next can
    // confirm 2.
    Currency lQuantity = Times(aCount, lTrigger.fProductsQuantity);
    Currency lAmount = Times(aCount, lTrigger.fProductsAmount);
    Trace("   |-> Trigger NR [", lTriggerNr, "] [", UpperText{EnumName(lTrigger.fType)}, "] Trigger.ProductsQuantity [",
          lTrigger.fProductsQuantity, "] Trigger.ProductsAmount [", lTrigger.fProductsAmount, "] ", aCountName, " [",
          aCount, "]");
    Trace("       lTriggerQuantity [", lQuantity, "] := lTrigger.ProductsQuantity * ", aCountName,
          " => To confirm in Temp Recursive Data");
    Trace("       lTriggerAmount [", lAmount, "] := lTrigger.ProductsAmount * ", aCountName,
          " => To confirm in Temp Recursive Data");
    for (kPromoDocumentLine* lLine : aTriggerLines) {
      Trace("       |-> Line [", lLine->fId, "] Product [", lLine->fCode, "]");
      Trace("         |-> ConfirmLineUseByTrigger lTriggerNr[", lTriggerNr, "] lTriggerQuantity[", lQuantity,
            "] lTriggerAmount[", lAmount, "]");
      ConfirmLineUseByTrigger(*lLine, lTriggerNr, lQuantity, lAmount);
      Trace("         |-> Remaining lTriggerQuantity [", lQuantity, "]");
      Trace("         |-> Remaining lTriggerAmount [", lAmount, "]");
    }
  }
}

}  // namespace promoe
