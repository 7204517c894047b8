#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// The records of a catalogue as the loader reads them: each record's members, their types, the
// enumeration texts an enumeration member may hold, and what a member refers to. The catalogue
// checker checks records against it and the reference page of docs/ is written from it; the
// readers (PromoRecordReader, kLoadLinkData) read the same member names.

struct EnumerationSchema {
  std::string fName;                // the type, "tkPromoBenefitType"
  std::vector<std::string> fTexts;  // the texts a record may write (IsEnumText), in ordinal order
  std::string fDefault;             // the value any other text reads as, "Message"
};

enum class FieldType {
  Text,
  Integer,      // a JSON number or a text of digits
  Amount,       // a decimal number, four decimals kept
  YesNo,        // "Yes" (any case) is yes; anything else no
  Enumeration,  // one of fEnumeration's texts, any case
  DateTime,     // ISO 8601 date and time, local
  Time,         // time of day, "08:00:00"
  DayName,      // English day name, any case
  List,         // a JSON array of fElement records
  CodeList,     // a JSON array of codes
};

// What a member's code names; the checker reports codes that name nothing.
enum class FieldReference {
  None,
  Campaign,
  Definition,
  StoreCluster,
  ProductCluster,
  CustomerCluster,
  LoyaltyCustomerCluster,
  PriceGroup,
  SalesChannel,
};

// "product cluster", "price group", ...; empty for None.
std::string_view FieldReferenceName(FieldReference aReference);

struct FieldSchema {
  std::string fName;
  FieldType fType;
  std::string fMeaning;
  const EnumerationSchema* fEnumeration = nullptr;  // Enumeration only
  std::string fElement;                             // List only: the name of the element record
  FieldReference fReference = FieldReference::None;
};

struct RecordSchema {
  std::string fName;     // "definition", "benefit"
  std::string fMeaning;  // where the record stands
  std::vector<FieldSchema> fFields;
};

// Every record, the top-level ones (link, campaign, definition) first, then those inside them.
const std::vector<RecordSchema>& CatalogueRecords();
// The record of that name; throws std::out_of_range for an unknown name.
const RecordSchema& CatalogueRecord(std::string_view aName);
// Every enumeration type a record member holds.
const std::vector<EnumerationSchema>& CatalogueEnumerations();

}  // namespace promoe
