#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "base/DateTime.h"

namespace promoe {

// One parsed JSON document read by dotted member paths ("root.login", "error.message") with the
// forgiving defaults that platform records rely on when a member is missing.
//
// Every getter takes a parent value and a path; a null parent means the root. Values handed out
// point into this document and live until the next Load or SetJSON.
//
// tZR_Json keeps member order as read, so Text writes the members back in the order they came: it
// is for documents that are written back. JsonReader is for documents that are only read (the
// catalogue's records, tens of thousands per load): its objects are sorted maps, which the parser
// fills without moving the members it has already read; its Text writes members in name order.
//
// Without a document (after a Load of text that is not JSON): ObjectExists, GetArray, GetBoolean,
// GetDateTime, GetDate and GetTime throw std::runtime_error; the other getters give their defaults.
template <typename DeferredCurrency>
class BasicJson {
 public:
  using Value = DeferredCurrency;

  // Starts with an empty object as the document.
  BasicJson();
  ~BasicJson();
  BasicJson(const BasicJson&) = delete;
  BasicJson& operator=(const BasicJson&) = delete;
  BasicJson(BasicJson&&) noexcept;
  BasicJson& operator=(BasicJson&&) noexcept;

  // Replaces the document with the UTF-8 text. A text that starts with "[" is read as
  // {"array": text}, so a top-level array is reached under the member "array". Text that is not
  // JSON leaves no document and does not throw; JSON whose root is not an object (a number, a
  // string) throws std::runtime_error and leaves no document either.
  void Load(std::string_view aJSon);

  // The root object; null without a document.
  const Value* JSON() const { return fJSON.get(); }
  Value* JSON() { return fJSON.get(); }
  void SetJSON(Value aValue);

  // The document as JSON text in which every character below 32 or above 127 is a \u escape;
  // empty without a document.
  std::string Text() const;

  // True when the parent has a direct member of exactly that name (a member holding null counts).
  // The name is not split at dots.
  bool ObjectExists(const Value* aParentObject, std::string_view aPath) const;
  // The object at the path; null when missing or not an object.
  const Value* GetObject(const Value* aParentObject, std::string_view aPath) const;
  // The array at the path; null when the value there is not an array. Throws when the path is missing.
  const Value* GetArray(const Value* aParentObject, std::string_view aPath) const;
  // The value at the path; null when missing. An empty path gives the parent itself.
  const Value* GetValue(const Value* aParentObject, std::string_view aPath) const;

  // A string's content, a number or Boolean in its JSON spelling; empty when missing or when the
  // value is null, an object or an array.
  std::string GetString(const Value* aParentObject, std::string_view aPath) const;
  // A number (decimals cut toward zero) or a string holding a whole number; 0 when missing, out of
  // the 32-bit range or not convertible.
  int32_t GetInteger(const Value* aParentObject, std::string_view aPath) const;
  // The text of GetString with "." as decimal separator, rounded to four decimals (ties to even);
  // 0 when missing, empty or not a number.
  Currency GetCurrency(const Value* aParentObject, std::string_view aPath) const;
  // A JSON Boolean, or a string "true" or "false" in any case. Throws when missing or not Boolean.
  bool GetBoolean(const Value* aParentObject, std::string_view aPath) const;
  // ISO 8601 text; a value with "Z" or an offset is brought to UTC, one without is taken as written.
  // An empty text gives 0. Throws when missing or unreadable.
  DateTime GetDateTime(const Value* aParentObject, std::string_view aPath) const;
  // The text + "T00:00:00.000" read as GetDateTime does; an empty text gives 0. Throws when missing.
  DateTime GetDate(const Value* aParentObject, std::string_view aPath) const;
  // A time of day "hh:nn:ss[.zzz]": every "Z" is dropped and "." counts as ":", then the fields are
  // hour, minute, second and millisecond (a missing millisecond is 0). An empty text gives 0.
  // Throws when missing, when a field is not a number or when the time is impossible.
  DateTime GetTime(const Value* aParentObject, std::string_view aPath) const;

 private:
  const Value& Parent(const Value* aParentObject) const;
  const Value& Required(const Value* aParentObject, std::string_view aPath) const;

  std::unique_ptr<Value> fJSON;
};

using tZR_Json = BasicJson<nlohmann::ordered_json>;
using JsonReader = BasicJson<nlohmann::json>;

extern template class BasicJson<nlohmann::ordered_json>;
extern template class BasicJson<nlohmann::json>;

}  // namespace promoe
