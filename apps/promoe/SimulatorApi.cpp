/*
 * Answers the simulator page's HTTP requests: page files first, then the catalogue, calendar and
 * evaluate calls. A basket takes two paths from the same input document: APPLYPROMO on the opened
 * library gives the receipt, and the explaining engine gives the reason for each promotion's
 * outcome. The catalogue and the calendar read the explaining engine alone. Helpers report a bad
 * request by throwing RequestError, which Handle turns into a JSON error with its status.
 */
#include "SimulatorApi.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

#include "BasketInput.h"
#include "CampaignCalendar.h"
#include "HostCall.h"
#include "PromoExplanation.h"
#include "ReceiptView.h"
#include "SimulatorPage.h"
#include "base/DateTime.h"
#include "catalogue/kPromoLoader.h"
#include "document/DocumentElement.h"
#include "document/PromoDocumentReader.h"
#include "document/kPromoDocument.h"
#include "http/RequestTarget.h"
#include "instance/kIN_PROMOE.h"
#include "platform/QuoteViewText.h"
#include "platform/ViewTable.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

using nlohmann::ordered_json;

// The calendar shows at most a year.
constexpr int kMaxCalendarDays = 366;

// Why a request cannot be answered; the message names what the request got wrong.
struct RequestError : std::invalid_argument {
  // Carries the HTTP status beside the message. It derives from std::invalid_argument, so a
  // handler for that type would catch it too; Evaluate therefore wraps only the basket conversion
  // in such a handler.
  RequestError(int aStatus, const std::string& aMessage) : std::invalid_argument(aMessage), fStatus(aStatus) {}
  int fStatus;
};

// Writes compact JSON with non-ASCII characters left as they are. The replace handler swaps
// invalid UTF-8 for U+FFFD; with the default handler dump would throw on such bytes, even while an
// error answer is being built.
LoopbackResponse JsonResponse(int aStatus, const ordered_json& aBody) {
  return {aStatus, "application/json; charset=utf-8",
          aBody.dump(-1, ' ', false, ordered_json::error_handler_t::replace)};
}

std::string Quoted(const std::string& aText) { return "'" + QuoteViewText(aText) + "'"; }

constexpr const char* kCrLf = "\r\n";

// Product descriptions are the platform's, not the catalogue's: asked once per catalogue request, and
// missing when the platform does not answer.
std::map<std::string, std::string> ProductDescriptions(kPromoLoader& aLoader, const std::vector<std::string>& aCodes) {
  std::map<std::string, std::string> lDescriptions;
  // Without codes the filter would be an empty in() list, so the platform is not asked.
  if (aCodes.empty()) return lDescriptions;
  std::string lList;
  // Joins the quoted codes with commas: A1 and B2 become 'A1','B2'.
  for (const std::string& lCode : aCodes) lList += (lList.empty() ? "" : ",") + Quoted(lCode);
  const std::string lView = "view name(vwSimulatorProducts) class(kProduct) filter(field(code) in(" + lList + "))" +
                            kCrLf + "viewcolumn name(Code) reference(code) key(true)" + kCrLf +
                            "viewcolumn name(Description) reference(description)";
  // Held until the function returns, so it covers the reading of the rows as well as the query.
  auto lGuard = aLoader.Client().Guard();
  std::unique_ptr<ViewTable> lRows;
  // A failed query gives an empty map, and Catalogue then shows each product with an empty
  // description instead of failing the request.
  if (!aLoader.Client().ProcessCustomView(0, 0, lView, lRows, aLoader.SmartProcessCustomView())) return lDescriptions;
  for (lRows->First(); !lRows->Eof(); lRows->Next())
    lDescriptions[lRows->AsString("Code")] = lRows->AsString("Description");
  return lDescriptions;
}

std::vector<std::string> CustomerCodes(kPromoLoader& aLoader, const char* aClass) {
  const std::string lView = std::string("view name(vwSimulatorCustomers) class(") + aClass +
                            ") filter(field(1) eq(1))" + kCrLf + "viewcolumn name(Code) reference(code) key(true)";
  std::vector<std::string> lCodes;
  auto lGuard = aLoader.Client().Guard();
  // Clears whatever a failed query may have left, so the caller gets a full list or an empty one.
  if (!aLoader.Client().ProcessCustomView(lView, lCodes, aLoader.SmartProcessCustomView())) lCodes.clear();
  return lCodes;
}

// Accepts what ParseIso8601 reads and drops any time of day, so the calendar starts on a whole
// day.
DateTime DayParameter(const std::string& aText) {
  const std::optional<DateTime> lDay = ParseIso8601(aText);
  if (!lDay) throw RequestError(400, "from '" + aText + "' is not a date (2026-03-01)");
  return lDay->DateOnly();
}

int DaysParameter(const std::string& aText) {
  int lDays = 0;
  // At most three digits reach std::stoi, so it can neither overflow nor meet a sign or a blank.
  // The lambda takes unsigned char because std::isdigit is undefined for negative values.
  const bool lDigits = !aText.empty() && aText.size() <= 3 &&
                       std::all_of(aText.begin(), aText.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (lDigits) lDays = std::stoi(aText);
  // Text that is not all digits left lDays at 0, so this one check refuses it along with numbers
  // out of range: "366" passes, while "367", "0", "-5" and an empty text do not.
  if (lDays < 1 || lDays > kMaxCalendarDays)
    throw RequestError(400,
                       "days '" + aText + "' is not a number of days from 1 to " + std::to_string(kMaxCalendarDays));
  return lDays;
}

// Joins the engine's decisions with the receipt's amounts by promotion code. The discounts come
// from the receipt, so the explanation shows the same rounded texts as the receipt does.
ordered_json ExplanationJson(const PromoExplanation& aExplanation, const ordered_json& aReceipt) {
  // try_emplace keeps the first discount when a promotion appears more than once in
  // promotionsApplied.
  std::map<std::string, std::string> lAmounts;
  for (const ordered_json& lApplied : aReceipt["promotionsApplied"])
    lAmounts.try_emplace(lApplied["promotion"].get<std::string>(), lApplied["discount"].get<std::string>());
  ordered_json lPromotions = ordered_json::array();
  for (const PromoOutcome& o : aExplanation.fPromotions) {
    const auto lAmount = lAmounts.find(o.fPromotion);
    // The amount is JSON null for a promotion the receipt does not list as applied, which keeps it
    // distinct from a discount of "0.00".
    lPromotions.push_back({{"priority", o.fPriority},
                           {"promotion", o.fPromotion},
                           {"campaign", o.fCampaign},
                           {"outcome", o.fOutcome},
                           {"rule", o.fRule},
                           {"reason", o.fReason},
                           {"amount", lAmount == lAmounts.end() ? ordered_json() : ordered_json(lAmount->second)}});
  }
  return {{"storeServed", aExplanation.fStoreServed}, {"promotions", lPromotions}, {"notes", aExplanation.fNotes}};
}

}  // namespace

// Takes over the explaining engine, which lives as long as this object; Catalogue, Evaluate and
// the calendar use it without a null check, so it must not be null.
SimulatorApi::SimulatorApi(ParametersFile aParameters, std::unique_ptr<kIN_PROMOE> aExplainingEngine)
    : fParameters(std::move(aParameters)), fExplainingEngine(std::move(aExplainingEngine)) {}

// Defined here because the header only forward-declares kIN_PROMOE, and unique_ptr needs the
// complete type to delete it.
SimulatorApi::~SimulatorApi() = default;

// The order of the tests decides the status: a page file with a method other than GET is 405, an
// API path with a matching method is answered, an API path that falls through is 405, and any
// other path is 404.
LoopbackResponse SimulatorApi::Handle(const LoopbackRequest& aRequest) {
  const ParsedRequestTarget lTarget = ParseRequestTarget(aRequest.fTarget);
  try {
    if (const PageAsset* lAsset = FindPageAsset(lTarget.fPath)) {
      if (aRequest.fMethod != "GET") throw RequestError(405, aRequest.fMethod + " " + lTarget.fPath + ": only GET");
      return {200, std::string(lAsset->fContentType), std::string(lAsset->fBody)};
    }
    const bool lGet = aRequest.fMethod == "GET";
    if (lTarget.fPath == "/api/catalogue" && lGet) return JsonResponse(200, Catalogue(lTarget.Get("store")));
    if (lTarget.fPath == "/api/calendar" && lGet)
      return JsonResponse(
          200, CampaignCalendar(fExplainingEngine->Engine(), lTarget.Get("store"), DayParameter(lTarget.Get("from")),
                                DaysParameter(lTarget.Get("days", "28"))));
    if (lTarget.fPath == "/api/evaluate" && aRequest.fMethod == "POST") {
      // Another site's page may post forms to this address, but not JSON without asking first, which
      // this server never allows.
      if (!aRequest.fContentType.starts_with("application/json"))
        throw RequestError(415, "the basket must be sent as application/json, not '" + aRequest.fContentType + "'");
      return JsonResponse(200, Evaluate(aRequest.fBody));
    }
    // Reached by a known API path only when its method did not match above, for example POST
    // /api/calendar. A new API path must be added here too, or a wrong method on it would answer
    // 404.
    if (lTarget.fPath == "/api/catalogue" || lTarget.fPath == "/api/calendar" || lTarget.fPath == "/api/evaluate")
      throw RequestError(405, aRequest.fMethod + " " + lTarget.fPath + ": not allowed");
    throw RequestError(404, lTarget.fPath + ": no such page or API");
  } catch (const RequestError& e) {
    // Only RequestError becomes an answer here; any other exception passes on to the caller of
    // Handle.
    return JsonResponse(e.fStatus, {{"error", e.what()}});
  }
}

ordered_json SimulatorApi::Catalogue(const std::string& aStore) {
  kPromoEngine& lEngine = fExplainingEngine->Engine();
  kPromoLoader& lLoader = lEngine.Loader();

  ordered_json lStores = ordered_json::array();
  for (const std::string& lStore : fParameters.fStores) {
    const auto lLanguage = lEngine.StoresLanguage().find(lStore);
    // A store without an entry in StoresLanguage is still listed, with an empty language.
    lStores.push_back(
        {{"code", lStore}, {"language", lLanguage == lEngine.StoresLanguage().end() ? "" : lLanguage->second}});
  }

  // Turns the cluster-to-codes table round: C1 {A, B} and C2 {B} become A [C1] and B [C1, C2]. The
  // map also gives each code once and in sorted order, and a product in no cluster is not listed.
  std::map<std::string, std::vector<std::string>> lClustersOf;
  for (const auto& [lCluster, lCodes] : lEngine.ProductClusters())
    for (const std::string& lCode : lCodes) lClustersOf[lCode].push_back(lCluster);
  std::vector<std::string> lCodes;
  for (const auto& lEntry : lClustersOf) lCodes.push_back(lEntry.first);
  const std::map<std::string, std::string> lDescriptions = ProductDescriptions(lLoader, lCodes);
  // Only a store the Parameters serve has its price list among the cache files OPEN left.
  const bool lServed =
      std::find(fParameters.fStores.begin(), fParameters.fStores.end(), aStore) != fParameters.fStores.end();
  // An empty price group stands for a store that is not served; the products are then listed
  // without prices.
  const std::string lPriceGroup = lServed ? lLoader.GetStoreOfficialPriceGroup(aStore) : std::string();

  ordered_json lProducts = ordered_json::array();
  for (const auto& [lCode, lClusters] : lClustersOf) {
    const auto lDescription = lDescriptions.find(lCode);
    // A negative amount marks a missing price and becomes JSON null below; a price of zero is kept
    // as a price.
    const Currency lPrice = lPriceGroup.empty() ? Currency::FromInt(-1) : lLoader.GetPrice(lCode, lPriceGroup);
    lProducts.push_back({{"code", lCode},
                         {"description", lDescription == lDescriptions.end() ? "" : lDescription->second},
                         {"price", lPrice < Currency() ? ordered_json() : ordered_json(lPrice.ToString())},
                         {"clusters", lClusters}});
  }
  return {{"stores", lStores},
          {"store", aStore},
          {"priceGroup", lPriceGroup},
          {"products", lProducts},
          {"loyaltyCustomers", CustomerCodes(lLoader, "kLoyaltyCustomer")},
          {"customers", CustomerCodes(lLoader, "kCustomer")}};
}

// Steps run in a fixed order: JSON to basket document, APPLYPROMO, receipt, explanation. The
// receipt must exist before ExplanationJson, which takes its amounts from it, and a refused basket
// ends the request before the explaining engine is used.
ordered_json SimulatorApi::Evaluate(const std::string& aBody) {
  nlohmann::json lBasket;
  try {
    lBasket = nlohmann::json::parse(aBody);
  } catch (const nlohmann::json::parse_error& e) {
    throw RequestError(400, std::string("the body is not JSON: ") + e.what());
  }
  std::string lInput;
  try {
    // The counter goes up before the conversion, so the first basket is SIM-1 and a basket refused
    // here still uses up its number.
    lInput = BasketInputFromJson(lBasket, "SIM-" + std::to_string(++fEvaluations));
  } catch (const std::invalid_argument& e) {
    throw RequestError(400, e.what());
  }

  ordered_json lWarnings = ordered_json::array();
  const std::string lStore = StoreOfInput(lInput);
  // An unserved store gives a warning, not an error: the basket is still evaluated and the page
  // gets its receipt.
  if (std::find(fParameters.fStores.begin(), fParameters.fStores.end(), lStore) == fParameters.fStores.end())
    lWarnings.push_back("store '" + lStore + "' is not served by this catalogue: no promotion can apply");

  const HostAnswer lAnswer = CallExport(APPLYPROMO, lInput);
  if (lAnswer.fReturnCode != 0) throw RequestError(422, "APPLYPROMO refused the basket: " + lAnswer.fResult);
  const ordered_json lReceipt = ReceiptFromAnswer(lAnswer.fResult);

  kPromoEngine& lEngine = fExplainingEngine->Engine();
  // Declared before lDocument, so the parsed XML is destroyed after the document loaded from it.
  pugi::xml_document lXml;
  const std::unique_ptr<kPromoDocument> lDocument =
      LoadDocument(FindDocumentElement(lXml, lInput, "PromoDocument"), /*aLoadPE=*/false, lEngine.Options());
  const PromoExplanation lExplanation = EvaluateAndExplain("page", lEngine, *lDocument);

  return {{"input", lInput},
          {"warnings", lWarnings},
          {"receipt", lReceipt},
          {"explanation", ExplanationJson(lExplanation, lReceipt)}};
}

}  // namespace promoe
