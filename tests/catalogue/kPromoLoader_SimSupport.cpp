/*
 * Supplies what simulated loader tests need: a small, consistent set of JSON tables, a way to put
 * them on disk, and a recorder for the loader's messages. The data set is a map from file name to
 * file text, so a test can change or remove single files before writing it to a directory. The
 * recorder hooks into a loader's two message events and keeps their texts in one list, which the
 * two search methods then read.
 */
#include "kPromoLoader_SimSupport.h"

#include <algorithm>
#include <fstream>

#include "base/DateTime.h"

namespace promoe {

// The directory is created with its parents, and an existing one is accepted. Files named in the
// map are replaced, while other files already in the directory stay, so a test that needs an exact
// set should start from an empty directory.
void WriteDataset(const std::filesystem::path& aDirectory, const std::map<std::string, std::string>& aFiles) {
  std::filesystem::create_directories(aDirectory);
  // Binary mode keeps the bytes as given, without line end conversion on Windows. The stream is a
  // temporary, so each file is flushed and closed before the next one is opened.
  for (const auto& [lName, lText] : aFiles) std::ofstream(aDirectory / lName, std::ios::binary) << lText;
}

// The tables refer to each other by id, not by code, so an id has to be changed everywhere at
// once. For example, lnk-1 joins cmp-1 and def-1 for channel ch-1 and store cluster stc-1, whose
// list table leads to the stores st-1 to st-3. Definition D1 triggers on two products of PC1,
// which holds Zed, abc and B2, and gives 50 percent on PC2, which holds P1.
std::map<std::string, std::string> SmallChain() {
  // The first ten characters of the ISO text are the date, as in 2026-03-01. It is spliced into
  // the usage rows u-1 and u-2, which must always count as today's, while u-3 keeps a fixed date
  // in 2020 and so falls outside any recent period.
  const std::string lToday = FormatIso8601(DateTime::Today()).substr(0, 10);
  // The raw strings use the delimiter j because some texts contain a closing parenthesis followed
  // by a quote, as in "field(1) eq(1)", which would end a plain raw string too early. The rows
  // include deliberate contrasts: campaign C2 ended in 2020 and is the only one linked to D3, D2
  // is enabled as "test", the customer code O'Neil has a quote in it, and product codes mix upper
  // and lower case.
  return {
      {"kPromoCampaign.json", R"j([
        {"id": "cmp-1", "code": "C1", "description": "Spring", "salespromocampaign_code": "SPC1",
         "campaigngroup_code": "G1",
         "dateranges": [{"daterange_startdate": "2026-01-01T00:00:00", "daterange_enddate": "2099-12-31T00:00:00"}],
         "timerange_starttime": "08:00:00", "timerange_endtime": "20:00:00",
         "weekdays": [{"dayofweek": "monday", "enabled": "Yes", "timerange_starttime": "", "timerange_endtime": ""}],
         "deliverydateranges": [], "deliveryweekdays": []},
        {"id": "cmp-2", "code": "C2", "description": "Ended",
         "dateranges": [{"daterange_startdate": "2020-01-01T00:00:00", "daterange_enddate": "2020-12-31T00:00:00"}]}])j"},
      {"kPromoCampaign_DateRanges.json", R"j([
        {"id": "dr-1", "ParentId": "cmp-1", "DateRange": {"StartDate": "2026-01-01", "EndDate": "2099-12-31"}},
        {"id": "dr-2", "ParentId": "cmp-2", "DateRange": {"StartDate": "2020-01-01", "EndDate": "2020-12-31"}}])j"},
      {"kPromoCampaign_D.json",
       R"j([{"id": "cd-1", "ParentId": "cmp-1", "languageid_code": "IT", "description": "Primavera"}])j"},
      {"kPromoDefinition.json", R"j([
        {"id": "def-1", "patentid": "def-1", "code": "D1", "description": "Half price", "enabled": "Yes",
         "priority": 10, "promotype": "recursive", "loyaltycustomers_code": "GOLD", "customers": {"code": "VIP"},
         "triggers": [{"type": "onproductquantity", "productcluster_code": "PC1", "productsquantity_value": 2}],
         "benefits": [{"id": "ben-1", "type": "discountpercentage", "target": "other",
                       "targetproductcluster_code": "PC2", "percentage": 50}]},
        {"id": "def-2", "patentid": "def-2", "code": "D2", "enabled": "test", "priority": 5,
         "triggers": [], "benefits": []},
        {"id": "def-3", "patentid": "def-3", "code": "D3", "enabled": "Yes", "priority": 1,
         "triggers": [], "benefits": []}])j"},
      {"kPromoDefinition_D.json", R"j([{"id": "dd-1", "ParentId": "def-1", "languageid_code": "it",
         "description": "Metà prezzo", "receiptdescriptiontranslatable": "Metà"}])j"},
      {"kPromoDefinition_Benefits_D.json",
       R"j([{"id": "bd-1", "ParentId": "ben-1", "languageid_code": "it", "receiptdescription": "Sconto 50%"}])j"},
      {"kSalesChannel.json", R"j([{"id": "ch-1", "code": "POS"}])j"},
      {"kPromoLink.json", R"j([
        {"id": "lnk-1", "campaign": "cmp-1", "definition": "def-1", "saleschannel": "ch-1", "storecluster": "stc-1"},
        {"id": "lnk-2", "campaign": "cmp-1", "definition": "def-2", "saleschannel": null, "storecluster": "stc-1"},
        {"id": "lnk-3", "campaign": "cmp-2", "definition": "def-3", "saleschannel": null, "storecluster": "stc-1"}])j"},
      {"kLanguage.json", R"j([{"id": "lang-1", "code": "it"}])j"},
      {"kStore.json",
       R"j([{"id": "st-1", "code": "S1", "Language": "lang-1"}, {"id": "st-2", "code": "S2", "Language": null},
                          {"id": "st-3", "code": "S3"}])j"},
      {"kStore_C.json", R"j([{"id": "stc-1", "code": "ALL", "filtertype": 1, "filter": null}])j"},
      {"kStore_C_ObjectList_L.json", R"j([{"id": "stl-1", "parentid": "stc-1", "childid": "st-1"},
        {"id": "stl-2", "parentid": "stc-1", "childid": "st-2"}, {"id": "stl-3", "parentid": "stc-1", "childid": "st-3"}])j"},
      {"kProduct.json", R"j([{"id": "p-1", "code": "P1"}, {"id": "p-2", "code": "abc"}, {"id": "p-3", "code": "Zed"},
                            {"id": "p-4", "code": "B2"}])j"},
      {"kProduct_C.json", R"j([{"id": "pc-1", "code": "PC1", "filtertype": 1, "filter": null},
                              {"id": "pc-2", "code": "PC2", "filtertype": 1, "filter": null}])j"},
      {"kProduct_C_ObjectList_L.json", R"j([{"id": "pl-1", "parentid": "pc-1", "childid": "p-3"},
        {"id": "pl-2", "parentid": "pc-1", "childid": "p-2"}, {"id": "pl-3", "parentid": "pc-1", "childid": "p-4"},
        {"id": "pl-4", "parentid": "pc-2", "childid": "p-1"}])j"},
      {"_decode.json", R"j({"filtertype": {"1": "List", "2": "Filter"}})j"},
      {"kLoyaltyCustomer.json", R"j([{"id": "lc-1", "code": "0001", "tier": "gold"},
        {"id": "lc-2", "code": "0002", "tier": "silver"}, {"id": "lc-3", "code": "O'Neil", "tier": "gold"}])j"},
      {"kLoyaltyCustomer_C.json", R"j([
        {"id": "lcc-1", "code": "GOLD", "filtertype": 2, "filter": "field(tier) eq('gold')"},
        {"id": "lcc-2", "code": "FRIENDS", "filtertype": 1, "filter": null},
        {"id": "lcc-3", "code": "EVERYONE", "filtertype": 2, "filter": "field(1) eq(1)"}])j"},
      {"kLoyaltyCustomer_C_ObjectList_L.json", R"j([{"id": "lcl-1", "parentid": "lcc-2", "childid": "lc-2"}])j"},
      {"kCustomer.json", R"j([{"id": "cu-1", "code": "C-100"}, {"id": "cu-2", "code": "C-200"}])j"},
      {"kCustomer_C.json", R"j([{"id": "cc-1", "code": "VIP", "filtertype": 1, "filter": null}])j"},
      {"kCustomer_C_ObjectList_L.json", R"j([{"id": "ccl-1", "parentid": "cc-1", "childid": "cu-1"}])j"},
      {"kSalesPriceGroup.json", R"j([{"id": "pg-1", "code": "PG1"}])j"},
      {"_prices.json", R"j([{"product": "P1", "pricegroup": "PG1", "price": 1.5},
                           {"product": "abc", "pricegroup": "PG1", "price": 0}])j"},
      {"kPriceCalendar.json",
       R"j([{"id": "cal-1", "code": "CAL1", "ValidityPeriod": {"StartDate": "2026-01-01T00:00:00", "EndDate": null}}])j"},
      {"kStore_OfficialPrices.json",
       R"j([{"id": "op-1", "ParentId": "st-1", "Sequence": 2, "PriceGroup": "pg-1", "Calendar": "cal-1"}])j"},
      {"kPromoDefinitionUsage.json", R"j([
        {"id": "u-1", "DateTime": ")j" + lToday +
                                         R"j(T00:00:01", "PromoDefinition": "def-1", "Store": "st-1",
         "LoyaltyCustomer": "lc-1", "Customer": null, "PromoDefinitionGroup": null},
        {"id": "u-2", "DateTime": ")j" + lToday +
                                         R"j(T00:00:02", "PromoDefinition": "def-1", "Store": "st-2",
         "LoyaltyCustomer": null, "Customer": "cu-1", "PromoDefinitionGroup": null},
        {"id": "u-3", "DateTime": "2020-01-10T12:00:00", "PromoDefinition": "def-1", "Store": "st-1",
         "LoyaltyCustomer": "lc-1", "Customer": null, "PromoDefinitionGroup": null}])j"},
      {"_usage.json", R"j([{"match": {"usagelimitrule": "R1", "loyaltycustomer": "0001"},
        "answer": {"applylimit": true, "applylimitnr": true, "remainingnr": 2, "applylimitdiscountamount": true,
                   "remainingdiscountamount": 7.5}}])j"},
      {"_raffle.json",
       R"j([{"contest": "SPRING", "expiration": "2026-06-30T23:59:59", "tickets": ["T1", "T2", "T3"]}])j"},
  };
}

// The handlers capture this object's address, so it must outlive the loader's last message and
// must not be moved or copied in the meantime with the expectation that the copy keeps recording.
// Handlers set on the loader before are replaced. The handlers take no lock, so messages must not
// arrive from several threads at once.
void LoaderMessages::Attach(kPromoLoader& aLoader) {
  // Errors and information go into the same list, which preserves their relative order; the prefix
  // "E " or "I " is then the only thing that tells them apart, because the message type is not
  // kept.
  aLoader.OnError = [this](tZR_MessageType, const std::string& aText) { fLines.push_back("E " + aText); };
  aLoader.OnInfoMessage = [this](tZR_MessageType, const std::string& aText) { fLines.push_back("I " + aText); };
}

// The whole line has to match, prefix included: a recorded "I Loaded" is found as "I Loaded" but
// not as "Loaded". For a part of a line, or one with a varying figure such as a duration, use
// Containing.
bool LoaderMessages::Has(const std::string& aLine) const {
  return std::find(fLines.begin(), fLines.end(), aLine) != fLines.end();
}

// Returns copies of the matching lines in the order they were recorded, repeats included, so the
// size of the result tells how often a message came. The prefix is searched as well, and an empty
// text matches every line.
std::vector<std::string> LoaderMessages::Containing(const std::string& aText) const {
  std::vector<std::string> lFound;
  for (const std::string& lLine : fLines) {
    if (lLine.find(aText) != std::string::npos) lFound.push_back(lLine);
  }
  return lFound;
}

}  // namespace promoe
