// Any JSON text through the JSON helper: every getter on every member name, nested objects and the
// objects of arrays included, then the written text read back, which must write the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/tZR_Json.h"

namespace {

using promoe::tZR_Json;

// Deep enough for every platform record; the parser itself takes any depth.
constexpr int kMaxDepth = 8;

void ReadMember(const tZR_Json& aJson, const tZR_Json::Value* aParent, std::string_view aPath) {
  aJson.GetObject(aParent, aPath);
  aJson.GetValue(aParent, aPath);
  aJson.GetString(aParent, aPath);
  aJson.GetInteger(aParent, aPath);
  aJson.GetCurrency(aParent, aPath);
  // Documented to throw when the member is missing or of another kind.
  const auto lMayThrow = [](auto aGetter) {
    try {
      aGetter();
    } catch (const std::runtime_error&) {
    }
  };
  lMayThrow([&] { aJson.ObjectExists(aParent, aPath); });
  lMayThrow([&] { aJson.GetArray(aParent, aPath); });
  lMayThrow([&] { aJson.GetBoolean(aParent, aPath); });
  lMayThrow([&] { aJson.GetDateTime(aParent, aPath); });
  lMayThrow([&] { aJson.GetDate(aParent, aPath); });
  lMayThrow([&] { aJson.GetTime(aParent, aPath); });
}

void Walk(const tZR_Json& aJson, const tZR_Json::Value& aValue, int aDepth) {
  if (aDepth > kMaxDepth) return;
  if (aValue.is_array()) {
    for (const tZR_Json::Value& lElement : aValue) Walk(aJson, lElement, aDepth + 1);
    return;
  }
  if (!aValue.is_object()) return;
  for (const auto& lMember : aValue.items()) {
    ReadMember(aJson, &aValue, lMember.key());
    Walk(aJson, lMember.value(), aDepth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  tZR_Json lJson;
  try {
    lJson.Load(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  } catch (const std::runtime_error&) {  // JSON whose root is not an object
  }
  // Without a document the getters still answer their defaults or throw as documented.
  ReadMember(lJson, nullptr, "root.login");
  if (lJson.JSON() == nullptr) return 0;
  Walk(lJson, *lJson.JSON(), 0);

  const std::string lText = lJson.Text();
  tZR_Json lAgain;
  lAgain.Load(lText);
  if (lAgain.Text() != lText) std::abort();
  return 0;
}
