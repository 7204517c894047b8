#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace promoe {

class kPromoBenefit;
class kPromoCampaign;
class kPromoDefinition;
class Translatable;

// Readers of the platform's catalogue records, the same text whether it came from the platform or
// from its cache file. Members that a record lacks read as empty, 0 or the enumeration's default.
// A text that is not a record of the kind throws; the loader reports it and drops the record.

// A campaign record: one object (an array is no campaign record).
std::unique_ptr<kPromoCampaign> ReadPromoCampaign(std::string_view aText);

// A definition record: the first element of the top-level array; null for an empty array. Its
// "triggers" and "benefits", where present, must be lists.
// aLoadTestPromo makes "test" enabled like "yes". aOnBenefit runs on each benefit once it is read,
// before it joins the definition (the loader fetches its translations there). aOnUnknownText, when
// given, hears of each enumeration member whose text is none of its type's texts (IsEnumText): the
// member's path ("benefits[0].type"), the text, and the name of the default it reads as.
using UnknownTextHandler =
    std::function<void(const std::string& aField, const std::string& aText, std::string_view aReadAs)>;
std::unique_ptr<kPromoDefinition> ReadPromoDefinition(std::string_view aText, bool aLoadTestPromo,
                                                      const std::function<void(kPromoBenefit&)>& aOnBenefit,
                                                      const UnknownTextHandler& aOnUnknownText = nullptr);

// Translation records: a top-level array of records, each naming its language in "languageid_code".
// Each of aFields that a record holds is added under the lower-cased language unless that language
// has the field already: the first record of a language wins.
void ReadTranslations(std::string_view aText, const std::vector<std::string>& aFields, Translatable& aTranslatable);

}  // namespace promoe
