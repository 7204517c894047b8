/*
 * Walks a catalogue read by ReadCatalogueContent and holds its records against the loader's
 * schemas, adding to the findings the reader began. Checker::Run takes links, campaigns,
 * definitions and date ranges in turn; CheckRecord and CheckField call each other to descend into
 * nested lists, with aPath growing as the prefix of the member reported. Codes are looked up in
 * the sets the reader collected, and the cache form relaxes some lookups because it holds only
 * part of a catalogue. Besides the findings, the one state that changes on the way is
 * fCheckReferences, set anew for each definition.
 */
#include "CatalogueCheck.h"

#include <algorithm>

#include "CatalogueContent.h"
#include "JsonMember.h"
#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"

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
  // Tests the length before the characters, so a short text fails instead of being read past its
  // end.
  const auto lDigits = [&](size_t aFrom, size_t aCount) {
    return aText.size() >= aFrom + aCount &&
           std::all_of(aText.begin() + aFrom, aText.begin() + aFrom + aCount, [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!lDigits(0, 4) || aText.size() < 10 || aText[4] != '-' || !lDigits(5, 2) || aText[7] != '-' || !lDigits(8, 2))
    return std::nullopt;
  // A bare date counts as midnight, giving both forms the same 19 characters so that plain string
  // comparison orders them.
  if (aText.size() == 10) return aText + "T00:00:00";
  if (aText.size() < 19 || aText[10] != 'T' || !lDigits(11, 2) || aText[13] != ':' || !lDigits(14, 2) || aText[16] != ':' ||
      !lDigits(17, 2))
    return std::nullopt;
  // Cuts the fraction and zone: "2026-03-01T08:00:00.000Z" becomes "2026-03-01T08:00:00".
  return aText.substr(0, 19);
}

// Keeps references to the content and the findings, so both must outlive it; CheckCatalogue holds
// them as locals around a temporary Checker.
class Checker {
 public:
  Checker(const tCatalogueContent& aContent, tFindings& aFindings) : fContent(aContent), fFindings(aFindings) {}

  void Run() {
    for (const tLink& lLink : fContent.fLinks) CheckLink(lLink);
    for (const tRecord& lCampaign : fContent.fCampaigns) CheckRecord(lCampaign.fWhere, CatalogueRecord("campaign"), lCampaign.fRecord, "");
    for (const tRecord& lDefinition : fContent.fDefinitions) {
      // The loader fetches no cluster of a disabled definition, so a cache form holds none to check against.
      fCheckReferences = !fContent.fIsCache || IsEnabled(lDefinition.fRecord);
      CheckRecord(lDefinition.fWhere, CatalogueRecord("definition"), lDefinition.fRecord, "");
      CheckOffered(lDefinition);
    }
    // The flag still has the value of the last definition; without this a disabled one at the end
    // would decide for what follows.
    fCheckReferences = true;
    for (const tRecord& lRange : fContent.fDateRanges) CheckRecord(lRange.fWhere, CatalogueRecord("date range"), lRange.fRecord, "");
  }

 private:
  void Error(const std::string& aWhere, const std::string& aMessage) { fFindings.push_back({true, aWhere, aMessage}); }
  void Warning(const std::string& aWhere, const std::string& aMessage) { fFindings.push_back({false, aWhere, aMessage}); }

  // Whether aCode names something of that kind; true when the form cannot tell.
  bool Exists(tFieldReference aReference, const std::string& aCode) const {
    // A kind missing from fCodes differs from a kind with an empty set: the first accepts every
    // code, the second rejects every one. The cache form, for example, fills in no sales channels
    // or price groups.
    const auto lCodes = fContent.fCodes.find(aReference);
    if (lCodes == fContent.fCodes.end()) return true;
    // Cache codes come from file names, which hold them sanitized, so the code sought must pass
    // through the same function before it can match.
    return lCodes->second.contains(fContent.fIsCache ? SanitizeFileName(aCode) : aCode);
  }

  void CheckReference(const std::string& aWhere, const std::string& aField, tFieldReference aReference, const std::string& aCode) {
    // An empty code means no reference and passes. The dataset reader also leaves a code empty
    // when a relation could not be followed, and has reported that by then, so it is not reported
    // twice.
    if (aCode.empty() || Exists(aReference, aCode)) return;
    Error(aWhere, aField + ": '" + aCode + "' names no " + std::string(FieldReferenceName(aReference)) + " of the catalogue");
  }

  void CheckLink(const tLink& aLink) {
    const tRecordSchema& lSchema = CatalogueRecord("link");
    // Runs parallel to the fields of the "link" schema: the loop below pairs them by index, so a
    // field added to or moved in that schema needs the same change here.
    const std::string* lCodes[] = {&aLink.fCampaign, &aLink.fDefinition, &aLink.fChannel, &aLink.fStoreCluster};
    // A cache form holds the campaign and definition of a link only when its store cluster serves a store.
    for (size_t lIndex = 0; lIndex < lSchema.fFields.size(); ++lIndex) {
      const tFieldSchema& lField = lSchema.fFields[lIndex];
      // The store cluster's own code is still checked, as its file exists even when it lists no
      // store.
      if (!aLink.fServesStores && lField.fReference != tFieldReference::StoreCluster) continue;
      CheckReference(aLink.fWhere, lField.fName, lField.fReference, *lCodes[lIndex]);
    }
  }

  void CheckOffered(const tRecord& aDefinition) {
    const std::string lCode = TextMember(aDefinition.fRecord, "code");
    const bool lOffered = std::any_of(fContent.fLinks.begin(), fContent.fLinks.end(),
                                      [&](const tLink& aLink) { return aLink.fDefinition == lCode; });
    if (!lOffered) Warning(aDefinition.fWhere, "no link offers this definition");
  }

  // The member of a field; a cluster code the record holds as an object ("productcluster": {"code": ...})
  // reads from there when the "_code" member is absent, as the loader reads it.
  static std::string FieldText(const json& aRecord, const tFieldSchema& aField) {
    // A member that is present wins even when its value is null; the object form is tried only
    // when the "_code" member is absent.
    if (Member(aRecord, aField.fName) || !aField.fName.ends_with("_code")) return TextMember(aRecord, aField.fName);
    // Drops the five characters of "_code": "productcluster_code" looks for "productcluster".
    const json* lObject = Member(aRecord, aField.fName.substr(0, aField.fName.size() - 5));
    return lObject ? TextMember(*lObject, "code") : std::string();
  }

  void CheckRecord(const std::string& aWhere, const tRecordSchema& aSchema, const json& aRecord, const std::string& aPath) {
    // Stops here for a non-object, since the loops below need members to walk.
    if (!aRecord.is_object()) {
      Error(aWhere, (aPath.empty() ? aSchema.fName : aPath) + ": not a record");
      return;
    }
    // First the schema's fields are checked against the record, then the record's members against
    // the schema: the first pass finds bad values, the second finds names no field accounts for.
    for (const tFieldSchema& lField : aSchema.fFields) CheckField(aWhere, lField, aRecord, aPath);
    for (auto lMember = aRecord.begin(); lMember != aRecord.end(); ++lMember) {
      const std::string& lName = lMember.key();
      // Must accept the same names as FieldText, including the object form: "productcluster"
      // counts as read when the schema has "productcluster_code". Otherwise a member the loader
      // uses would draw a warning.
      const bool lRead = std::any_of(aSchema.fFields.begin(), aSchema.fFields.end(), [&](const tFieldSchema& aField) {
        return SameText(aField.fName, lName) || (aField.fName.ends_with("_code") && SameText(aField.fName.substr(0, aField.fName.size() - 5), lName));
      });
      const bool lIdentity = std::any_of(std::begin(kRecordIdentity), std::end(kRecordIdentity),
                                         [&](std::string_view aName) { return SameText(aName, lName); });
      if (!lRead && !lIdentity) Warning(aWhere, aPath + lName + ": not a member of a " + aSchema.fName + "; the loader does not read it");
    }
    CheckDateRange(aWhere, aSchema, aRecord, aPath);
  }

  void CheckField(const std::string& aWhere, const tFieldSchema& aField, const json& aRecord, const std::string& aPath) {
    const std::string lPath = aPath + aField.fName;
    const std::string lText = FieldText(aRecord, aField);
    switch (aField.fType) {
      case tFieldType::Enumeration: {
        const std::vector<std::string>& lTexts = aField.fEnumeration->fTexts;
        // Only the record's text is lower-cased, so the enumeration's texts must be in lower case
        // to match. An empty or absent member passes.
        if (!lText.empty() && std::find(lTexts.begin(), lTexts.end(), LowerCase(lText)) == lTexts.end())
          Error(aWhere, lPath + ": '" + lText + "' is not a " + aField.fEnumeration->fName + " text; it reads as " +
                            aField.fEnumeration->fDefault + " (texts: " + Joined(lTexts) + ")");
        break;
      }
      case tFieldType::List: {
        const json* lList = Member(aRecord, aField.fName);
        // Absent and null both count as no list and pass.
        if (!lList || lList->is_null()) break;
        if (!lList->is_array()) {
          Error(aWhere, lPath + ": not a list");
          break;
        }
        // Recurses with the element's schema. The prefix ends in a dot, so element 0 of a list "x"
        // reports its member "y" as "x[0].y".
        for (size_t lIndex = 0; lIndex < lList->size(); ++lIndex)
          CheckRecord(aWhere, CatalogueRecord(aField.fElement), (*lList)[lIndex], lPath + "[" + std::to_string(lIndex) + "].");
        break;
      }
      case tFieldType::DayName:
        // Unlike the date below, an empty text gets no exemption here: it goes to
        // DayOfWeekFromText like any other.
        if (DayOfWeekFromText(lText) == 0) Error(aWhere, lPath + ": '" + lText + "' is not a day of the week");
        break;
      case tFieldType::DateTime:
        if (!lText.empty() && !Moment(lText)) Error(aWhere, lPath + ": '" + lText + "' is not a date");
        break;
      default:
        break;
    }
    // A cache form holds only the definitions its links offer: another one named in a record may well exist.
    const bool lUnknowable = fContent.fIsCache && aField.fReference == tFieldReference::Definition;
    // Runs for every field type, after the check of the value itself. Fields without a reference
    // drop out through None.
    if (fCheckReferences && aField.fReference != tFieldReference::None && !lUnknowable)
      CheckReference(aWhere, lPath, aField.fReference, lText);
  }

  // Any record with a start and an end date: the end must not come before the start.
  void CheckDateRange(const std::string& aWhere, const tRecordSchema& aSchema, const json& aRecord, const std::string& aPath) {
    if (aSchema.fName != "date range") return;
    const std::optional<std::string> lStart = Moment(TextMember(aRecord, "daterange_startdate"));
    const std::optional<std::string> lEnd = Moment(TextMember(aRecord, "daterange_enddate"));
    // Compares only when both ends parse, as a malformed date has its own finding from CheckField.
    // Equal moments pass: "2026-03-01" at both ends is a valid range.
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

  const tCatalogueContent& fContent;
  tFindings& fFindings;
  bool fCheckReferences = true;
};

}  // namespace

tFindings CheckCatalogue(const std::filesystem::path& aDirectory) {
  tFindings lFindings;
  // Reading comes first and writes to the same list, so its findings stand before those of the
  // checks.
  const tCatalogueContent lContent = ReadCatalogueContent(aDirectory, lFindings);
  Checker(lContent, lFindings).Run();
  return lFindings;
}

size_t ErrorCount(const tFindings& aFindings) {
  return static_cast<size_t>(std::count_if(aFindings.begin(), aFindings.end(), [](const tFinding& f) { return f.fError; }));
}

}  // namespace promoe::check
