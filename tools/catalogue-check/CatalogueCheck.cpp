#include "CatalogueCheck.h"

#include <algorithm>
#include <functional>
#include <map>

#include "CatalogueContent.h"
#include "JsonMember.h"
#include "base/Currency.h"
#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/PromoRecordReader.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"

namespace promoe::check {

namespace {

using nlohmann::json;

// Members a record carries for the platform or the simulator, which the loader does not read.
constexpr std::string_view kRecordIdentity[] = {"id", "patentid"};

std::string Joined(const std::vector<std::string>& aTexts) {
  std::string lText;
  for (const std::string& lItem : aTexts) lText += (lText.empty() ? "" : ", ") + lItem;
  return lText;
}

// "2026-03-01" or "2026-03-01T08:00:00[.000][Z]" as "2026-03-01T08:00:00", which orders as the moments do;
// nothing for a text that is no date.
std::optional<std::string> Moment(const std::string& aText) {
  const auto lDigits = [&](size_t aFrom, size_t aCount) {
    return aText.size() >= aFrom + aCount && std::all_of(aText.begin() + aFrom, aText.begin() + aFrom + aCount,
                                                         [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!lDigits(0, 4) || aText.size() < 10 || aText[4] != '-' || !lDigits(5, 2) || aText[7] != '-' || !lDigits(8, 2))
    return std::nullopt;
  const auto lNumber = [&](size_t aFrom, size_t aCount) { return std::stoi(aText.substr(aFrom, aCount)); };
  const int lYear = lNumber(0, 4);
  const int lMonth = lNumber(5, 2);
  const bool lLeap = (lYear % 4 == 0 && lYear % 100 != 0) || lYear % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (lMonth < 1 || lMonth > 12 || lNumber(8, 2) < 1 ||
      lNumber(8, 2) > kDays[lMonth - 1] + (lMonth == 2 && lLeap ? 1 : 0))
    return std::nullopt;
  if (aText.size() == 10) return aText + "T00:00:00";
  if (aText.size() < 19 || aText[10] != 'T' || !lDigits(11, 2) || aText[13] != ':' || !lDigits(14, 2) ||
      aText[16] != ':' || !lDigits(17, 2) || lNumber(11, 2) > 23 || lNumber(14, 2) > 59 || lNumber(17, 2) > 59)
    return std::nullopt;
  return aText.substr(0, 19);
}

// The day of a moment, "2026-03-01".
std::string DayOf(const std::string& aMoment) { return aMoment.substr(0, 10); }

// What the loader makes of an Integer or Amount member: the number, or nothing when it reads the text as 0.
bool ReadsAsNumber(const json& aValue, FieldType aType) {
  if (aValue.is_number()) return true;
  if (!aValue.is_string()) return aValue.is_null();
  const std::string& lText = aValue.get_ref<const std::string&>();
  if (lText.empty()) return true;
  if (aType != FieldType::Integer) return Currency::Parse(lText).has_value();
  const size_t lFirstDigit = lText.front() == '+' || lText.front() == '-' ? 1 : 0;
  return lText.size() > lFirstDigit &&
         std::all_of(lText.begin() + lFirstDigit, lText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How a record the loader cannot read ends the load.
constexpr std::string_view kOpenFails = "; OPEN fails: the load stops at a record it cannot read";

class Checker {
 public:
  Checker(const CatalogueContent& aContent, std::string aToday, Findings& aFindings)
      : fContent(aContent), fToday(std::move(aToday)), fFindings(aFindings) {}

  void Run() {
    for (const CatalogueLink& lLink : fContent.fLinks) CheckLink(lLink);
    for (const ReadAheadRecord& lCampaign : fContent.fCampaigns) {
      fUnreadable = !Readable(lCampaign, [](const std::string& aText) { ReadPromoCampaign(aText); });
      CheckRecord(lCampaign.fWhere, CatalogueRecord("campaign"), lCampaign.fRecord, "");
    }
    std::map<std::string, std::string> lDefinitionOfCode;
    for (const ReadAheadRecord& lDefinition : fContent.fDefinitions) {
      fUnreadable = !Readable(lDefinition, [](const std::string& aText) {
        ReadPromoDefinition("[" + aText + "]", /*aLoadTestPromo=*/true, [](kPromoBenefit&) {});
      });
      // The loader fetches no cluster of a disabled definition, so a cache form holds none to check against.
      fCheckReferences = !fContent.fIsCache || IsEnabled(lDefinition.fRecord);
      CheckRecord(lDefinition.fWhere, CatalogueRecord("definition"), lDefinition.fRecord, "");
      CheckDefinition(lDefinition, lDefinitionOfCode);
      CheckOffered(lDefinition);
    }
    fCheckReferences = true;
    fUnreadable = false;
    for (const ReadAheadRecord& lRange : fContent.fDateRanges)
      CheckRecord(lRange.fWhere, CatalogueRecord("date range"), lRange.fRecord, "");
    CheckStoresHaveCampaigns();
  }

 private:
  void Error(const std::string& aWhere, const std::string& aMessage) { fFindings.push_back({true, aWhere, aMessage}); }
  void Warning(const std::string& aWhere, const std::string& aMessage) {
    fFindings.push_back({false, aWhere, aMessage});
  }

  // Whether aCode names something of that kind; true when the form cannot tell.
  bool Exists(FieldReference aReference, const std::string& aCode) const {
    const auto lCodes = fContent.fCodes.find(aReference);
    if (lCodes == fContent.fCodes.end()) return true;
    return lCodes->second.contains(fContent.fIsCache ? SanitizeFileName(aCode) : aCode);
  }

  void CheckReference(const std::string& aWhere, const std::string& aField, FieldReference aReference,
                      const std::string& aCode) {
    if (aCode.empty() || Exists(aReference, aCode)) return;
    // The load fetches every product cluster a loaded definition names and fails when one is not found.
    const std::string lConsequence = aReference == FieldReference::ProductCluster
                                         ? "; OPEN fails: the load stops at a product cluster it cannot find"
                                         : "";
    Error(aWhere, aField + ": '" + aCode + "' names no " + std::string(FieldReferenceName(aReference)) +
                      " of the catalogue" + lConsequence);
  }

  // What reads as meant but almost surely is not, and a code two definitions share.
  void CheckDefinition(const ReadAheadRecord& aDefinition, std::map<std::string, std::string>& aDefinitionOfCode) {
    const json& lRecord = aDefinition.fRecord;
    const std::string lCode = TextMember(lRecord, "code");
    if (!fContent.fIsCache) {
      const auto [lFirst, lNew] = aDefinitionOfCode.emplace(LowerCase(lCode), aDefinition.fWhere);
      if (!lNew)
        Error(aDefinition.fWhere, "code: '" + lCode + "' is also the code of " +
                                      lFirst->second.substr(lFirst->second.find(": ") + 2) + " (id " +
                                      TextMember(lRecord, "id") + "); the load reads only one of them");
    }
    const std::string lEnabled = LowerCase(TextMember(lRecord, "enabled"));
    if (lEnabled != "yes" && lEnabled != "no" && lEnabled != "test")
      Warning(aDefinition.fWhere, "enabled: '" + TextMember(lRecord, "enabled") +
                                      "' is none of Yes, No, Test; the definition reads as disabled and is not loaded");
    const json* lBenefits = Member(lRecord, "benefits");
    if (lBenefits && lBenefits->is_array()) {
      if (lBenefits->empty()) Warning(aDefinition.fWhere, "benefits: none; the promotion gives nothing");
      for (size_t lIndex = 0; lIndex < lBenefits->size(); ++lIndex) {
        const std::optional<Currency> lPercentage = Currency::Parse(TextMember((*lBenefits)[lIndex], "percentage"));
        if (lPercentage && (*lPercentage < Currency() || Currency::Parse("100") < *lPercentage))
          Warning(aDefinition.fWhere, "benefits[" + std::to_string(lIndex) + "].percentage: " +
                                          TextMember((*lBenefits)[lIndex], "percentage") + " is outside 0 to 100");
      }
    }
    const json* lTriggers = Member(lRecord, "triggers");
    if (lTriggers && lTriggers->is_array())
      for (size_t lIndex = 0; lIndex < lTriggers->size(); ++lIndex) {
        const json& lTrigger = (*lTriggers)[lIndex];
        const std::optional<Currency> lQuantity = Currency::Parse(TextMember(lTrigger, "productsquantity_value"));
        if (SameText(TextMember(lTrigger, "type"), "onproductquantity") && lQuantity && *lQuantity <= Currency())
          Warning(aDefinition.fWhere, "triggers[" + std::to_string(lIndex) + "].productsquantity_value: " +
                                          TextMember(lTrigger, "productsquantity_value") +
                                          "; a quantity trigger that needs no item");
      }
  }

  // The campaigns a store is offered, through the links whose store cluster serves it; a warning for a
  // store all of whose campaigns ended before the day of the check.
  void CheckStoresHaveCampaigns() {
    std::map<std::string, std::string> lLastDayOfCampaign;  // campaign code -> its last day; absent: no end
    for (const ReadAheadRecord& lCampaign : fContent.fCampaigns) {
      const std::string lCode = TextMember(lCampaign.fRecord, "code");
      std::vector<std::string> lEnds;
      const auto lKeptOutside = fContent.fEndDatesOfCampaign.find(lCode);
      if (lKeptOutside != fContent.fEndDatesOfCampaign.end()) {
        lEnds = lKeptOutside->second;
      } else if (const json* lRanges = Member(lCampaign.fRecord, "dateranges"); lRanges && lRanges->is_array()) {
        for (const json& lRange : *lRanges) lEnds.push_back(TextMember(lRange, "daterange_enddate"));
      }
      if (lEnds.empty()) continue;
      std::string lLastDay;
      for (const std::string& lEndText : lEnds) {
        const std::optional<std::string> lEnd = Moment(lEndText);
        if (!lEnd) {
          lLastDay.clear();
          break;
        }
        lLastDay = std::max(lLastDay, DayOf(*lEnd));
      }
      if (!lLastDay.empty()) lLastDayOfCampaign[lCode] = lLastDay;
    }
    for (const auto& [lStore, lClusters] : fContent.fStoreClustersOfStore) {
      std::string lLastDay;
      bool lOffered = false;
      bool lEnded = true;
      for (const CatalogueLink& lLink : fContent.fLinks) {
        if (!lClusters.contains(lLink.fStoreCluster) &&
            !fContent.fStoreClustersOfEveryStore.contains(lLink.fStoreCluster))
          continue;
        lOffered = true;
        const auto lDay = lLastDayOfCampaign.find(lLink.fCampaign);
        if (lDay == lLastDayOfCampaign.end() || lDay->second >= fToday) {
          lEnded = false;
          break;
        }
        lLastDay = std::max(lLastDay, lDay->second);
      }
      if (lOffered && lEnded)
        Warning(fContent.fStoresFile + ": store " + lStore, "every campaign it is offered has ended (the last on " +
                                                                lLastDay + ", before " + fToday +
                                                                "); no promotion applies there");
    }
  }

  // Whether the library's own reader reads the record; an error saying why when it does not.
  bool Readable(const ReadAheadRecord& aRecord, const std::function<void(const std::string&)>& aRead) {
    try {
      aRead(aRecord.fRecord.dump());
      return true;
    } catch (const std::exception& e) {
      Error(aRecord.fWhere, std::string("cannot be read: ") + e.what() + std::string(kOpenFails));
      return false;
    }
  }

  void CheckLink(const CatalogueLink& aLink) {
    // The load writes the record a link names under its code: an empty code makes "kPromoDefinition-.json",
    // which holds nothing when the load starts from these files again.
    if (fContent.fIsCache && aLink.fServesStores)
      for (const auto& [lMember, lCode] :
           {std::pair{"promocampaign", &aLink.fCampaign}, std::pair{"promodefinition", &aLink.fDefinition}})
        if (lCode->empty())
          Error(aLink.fWhere,
                std::string(lMember) + ": empty; the link names no record, and a load from these files fails");
    const RecordSchema& lSchema = CatalogueRecord("link");
    const std::string* lCodes[] = {&aLink.fCampaign, &aLink.fDefinition, &aLink.fChannel, &aLink.fStoreCluster};
    // A cache form holds the campaign and definition of a link only when its store cluster serves a store.
    for (size_t lIndex = 0; lIndex < lSchema.fFields.size(); ++lIndex) {
      const FieldSchema& lField = lSchema.fFields[lIndex];
      if (!aLink.fServesStores && lField.fReference != FieldReference::StoreCluster) continue;
      CheckReference(aLink.fWhere, lField.fName, lField.fReference, *lCodes[lIndex]);
    }
  }

  void CheckOffered(const ReadAheadRecord& aDefinition) {
    const std::string lCode = TextMember(aDefinition.fRecord, "code");
    const bool lOffered = std::any_of(fContent.fLinks.begin(), fContent.fLinks.end(),
                                      [&](const CatalogueLink& aLink) { return aLink.fDefinition == lCode; });
    if (!lOffered) Warning(aDefinition.fWhere, "no link offers this definition");
  }

  // The member of a field; a cluster code the record holds as an object ("productcluster": {"code": ...})
  // reads from there when the "_code" member is absent, as the loader reads it.
  static std::string FieldText(const json& aRecord, const FieldSchema& aField) {
    if (Member(aRecord, aField.fName) || !aField.fName.ends_with("_code")) return TextMember(aRecord, aField.fName);
    const json* lObject = Member(aRecord, aField.fName.substr(0, aField.fName.size() - 5));
    return lObject ? TextMember(*lObject, "code") : std::string();
  }

  void CheckRecord(const std::string& aWhere, const RecordSchema& aSchema, const json& aRecord,
                   const std::string& aPath) {
    if (!aRecord.is_object()) {
      Error(aWhere, (aPath.empty() ? aSchema.fName : aPath) + ": not a record");
      return;
    }
    for (const FieldSchema& lField : aSchema.fFields) CheckField(aWhere, lField, aRecord, aPath);
    for (auto lMember = aRecord.begin(); lMember != aRecord.end(); ++lMember) {
      const std::string& lName = lMember.key();
      const bool lRead = std::any_of(aSchema.fFields.begin(), aSchema.fFields.end(), [&](const FieldSchema& aField) {
        return SameText(aField.fName, lName) ||
               (aField.fName.ends_with("_code") && SameText(aField.fName.substr(0, aField.fName.size() - 5), lName));
      });
      const bool lIdentity = std::any_of(std::begin(kRecordIdentity), std::end(kRecordIdentity),
                                         [&](std::string_view aName) { return SameText(aName, lName); });
      if (!lRead && !lIdentity)
        Warning(aWhere, aPath + lName + ": not a member of a " + aSchema.fName + "; the loader does not read it");
    }
    CheckDateRange(aWhere, aSchema, aRecord, aPath);
  }

  void CheckField(const std::string& aWhere, const FieldSchema& aField, const json& aRecord, const std::string& aPath) {
    const std::string lPath = aPath + aField.fName;
    const std::string lText = FieldText(aRecord, aField);
    switch (aField.fType) {
      case FieldType::Enumeration: {
        const std::vector<std::string>& lTexts = aField.fEnumeration->fTexts;
        if (!lText.empty() && std::find(lTexts.begin(), lTexts.end(), LowerCase(lText)) == lTexts.end())
          Error(aWhere, lPath + ": '" + lText + "' is not a " + aField.fEnumeration->fName + " text; it reads as " +
                            aField.fEnumeration->fDefault + " (texts: " + Joined(lTexts) + ")");
        break;
      }
      case FieldType::List: {
        const json* lList = Member(aRecord, aField.fName);
        if (!lList || lList->is_null()) break;
        if (!lList->is_array()) {
          Error(aWhere, lPath + ": not a list");
          break;
        }
        for (size_t lIndex = 0; lIndex < lList->size(); ++lIndex)
          CheckRecord(aWhere, CatalogueRecord(aField.fElement), (*lList)[lIndex],
                      lPath + "[" + std::to_string(lIndex) + "].");
        break;
      }
      case FieldType::DayName:
        if (DayOfWeekFromText(lText) == 0) Error(aWhere, lPath + ": '" + lText + "' is not a day of the week");
        break;
      case FieldType::DateTime:
        if (!fUnreadable && !lText.empty() && !Moment(lText)) Error(aWhere, lPath + ": '" + lText + "' is not a date");
        break;
      case FieldType::Integer:
      case FieldType::Amount: {
        const json* lValue = Member(aRecord, aField.fName);
        if (lValue && !ReadsAsNumber(*lValue, aField.fType))
          Warning(aWhere, lPath + ": '" + lText + "' is not " +
                              (aField.fType == FieldType::Integer ? "a whole number" : "a number") + "; it reads as 0");
        break;
      }
      default:
        break;
    }
    // A cache form holds only the definitions its links offer: another one named in a record may well exist.
    const bool lUnknowable = fContent.fIsCache && aField.fReference == FieldReference::Definition;
    if (fCheckReferences && aField.fReference != FieldReference::None && !lUnknowable)
      CheckReference(aWhere, lPath, aField.fReference, lText);
  }

  // Any record with a start and an end date: the end must not come before the start.
  void CheckDateRange(const std::string& aWhere, const RecordSchema& aSchema, const json& aRecord,
                      const std::string& aPath) {
    if (aSchema.fName != "date range") return;
    const std::optional<std::string> lStart = Moment(TextMember(aRecord, "daterange_startdate"));
    const std::optional<std::string> lEnd = Moment(TextMember(aRecord, "daterange_enddate"));
    if (lStart && lEnd && *lEnd < *lStart)
      Error(aWhere, (aPath.empty() ? "date range" : aPath.substr(0, aPath.size() - 1)) + ": ends " +
                        TextMember(aRecord, "daterange_enddate") + ", before it starts " +
                        TextMember(aRecord, "daterange_startdate"));
  }

  // Any text other than these two, an absent member included, counts as disabled.
  static bool IsEnabled(const json& aDefinition) {
    const std::string lEnabled = LowerCase(TextMember(aDefinition, "enabled"));
    return lEnabled == "yes" || lEnabled == "test";
  }

  const CatalogueContent& fContent;
  const std::string fToday;
  Findings& fFindings;
  bool fCheckReferences = true;
  bool fUnreadable = false;  // the record being checked is one the reader refuses, which says why already
};

}  // namespace

Findings CheckCatalogue(const std::filesystem::path& aDirectory, const std::string& aToday) {
  Findings lFindings;
  const CatalogueContent lContent = ReadCatalogueContent(aDirectory, lFindings);
  Checker(lContent, aToday, lFindings).Run();
  return lFindings;
}

size_t ErrorCount(const Findings& aFindings) {
  return static_cast<size_t>(
      std::count_if(aFindings.begin(), aFindings.end(), [](const Finding& f) { return f.fError; }));
}

}  // namespace promoe::check
