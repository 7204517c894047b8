#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocumentOptions.h"

namespace promoe::test {

// A PromoDocument with a fixed header, the given lines, empty payments and benefits, and aTail (further
// top-level elements) at the end.
inline std::string PromoDocumentXml(std::string_view aLines, std::string_view aTail = "") {
  return "<PromoDocument><Header><Id>T1</Id><Store>S01</Store><Channel>POS</Channel>"
         "<DateTime>2026-03-14T10:30:00</DateTime><DeliveryDateTime>2026-03-14T10:30:00</DeliveryDateTime>"
         "<LoyaltyCustomer><Code/></LoyaltyCustomer><Customer><Code/></Customer></Header><Lines>" +
         std::string(aLines) + "</Lines><Payments/><Benefits/>" + std::string(aTail) + "</PromoDocument>";
}

// A sale line with the given quantity, base price and net amount, and the given discount entries.
inline std::string LineXml(std::string_view aId, std::string_view aQuantity, std::string_view aPrice,
                           std::string_view aNetAmount = "", std::string_view aDiscounts = "") {
  return "<Line><Id>" + std::string(aId) + "</Id><Type>product</Type><Code>P-" + std::string(aId) +
         "</Code><Quantity>" + std::string(aQuantity) + "</Quantity><UnitBasePrice>" + std::string(aPrice) +
         "</UnitBasePrice><UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>" + std::string(aNetAmount) +
         "</NetAmount><Source>POS</Source><Discounts>" + std::string(aDiscounts) + "</Discounts></Line>";
}

inline std::string DiscountXml(std::string_view aPromoDefinition, std::string_view aAmount,
                               std::string_view aAmountBeforeDiscount, std::string_view aSource = "HOST") {
  return "<Discount><Id>D</Id><PromoDefinition>" + std::string(aPromoDefinition) + "</PromoDefinition><Amount>" +
         std::string(aAmount) + "</Amount><AmountBeforeDiscount>" + std::string(aAmountBeforeDiscount) +
         "</AmountBeforeDiscount><Source>" + std::string(aSource) + "</Source></Discount>";
}

// Collects the trace texts of the reader and writer.
struct TraceCapture {
  std::vector<std::string> fTexts;

  DocumentOptions Options(bool aRowSplit = false, bool aPreOrder = false) {
    DocumentOptions lOptions;
    lOptions.fEnableCartLineRowSplit = aRowSplit;
    lOptions.fEnableCartLinePreOrder = aPreOrder;
    lOptions.fLog = [this](const std::string& aDocumentId, const std::string& aText) {
      fTexts.push_back("[" + aDocumentId + "] " + aText);
    };
    return lOptions;
  }
};

// Sets the process time zone for one test and puts the former one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* aZone) {
    if (const char* lOld = std::getenv("TZ")) fOld = lOld;
    Set(aZone);
  }
  ~ScopedTimeZone() { Set(fOld ? fOld->c_str() : nullptr); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  // The C runtime of Windows reads TZ too, but knows no daylight-saving rules in it: the tests that
  // give rules run on Linux only (tools/test-windows.sh leaves them out).
  static void Set(const char* aZone) {
#ifdef _WIN32
    _putenv_s("TZ", aZone ? aZone : "");
    _tzset();
#else
    if (aZone)
      setenv("TZ", aZone, 1);
    else
      unsetenv("TZ");
    tzset();
#endif
  }

  std::optional<std::string> fOld;
};

}  // namespace promoe::test
