#pragma once

#include <cstdint>
#include <string>

#include "ZRIN_PROMOE_10.h"

namespace promoe::bench {

using ExportFunction = int32_t (*)(const char16_t*, char16_t**, char16_t**);

// What an export answered, in UTF-8; the system strings are already freed.
struct ExportResult {
  int32_t fReturnCode = -1;
  std::string fResult;
  std::string fErrorText;
};

// Calls an export as a host does: the input converted to UTF-16, both answers taken over.
ExportResult CallExport(ExportFunction aFunction, const std::u16string& aInput);
ExportResult CallExport(ExportFunction aFunction, const std::string& aInput);

// One APPLYPROMO as a host makes it; the answer is only freed, never converted.
void ApplyPromoOnce(const std::u16string& aInput);

// How many times aPart occurs in an export's answer (elements of a kind, say).
int64_t CountOccurrences(const std::string& aText, const std::string& aPart);

// The Parameters of OPEN for a platform at aUrl serving aStores (";"-separated), with every
// switch at its default but EngineTrace, aEngineTrace when not empty, and the row split, on with
// aRowSplit. The programmed reload after a start from cache files is put beyond any benchmark's
// reach, so it never loads in the middle of a measurement, and the log directory may hold 100 GB,
// so that no line a benchmark counts is deleted.
std::string MakeOpenParameters(const std::string& aUrl, const std::string& aToken, const std::string& aStores,
                               const std::string& aEngineTrace = "", bool aRowSplit = false);

}  // namespace promoe::bench
