#pragma once

#include <cstdint>
#include <string>

#include "base/TextSink.h"

namespace promoe {

// What one export operation answers when it ends without a failure.
struct ExportAnswer {
  bool fSuccess = true;  // false gives -1 with the answer still stored (OPEN's load failure)
  std::string fResult;   // UTF-8; stored in Result, NULL when empty
};

// Which envelope a failure of the operation becomes.
enum class tkExportKind : uint8_t {
  ek_Start,        // OPEN, RELOAD: envelope C in Result
  ek_Transaction,  // every other export: envelope D in Result and the bare message in ErrorText
};

using ExportOperation = ExportAnswer (*)(const std::string& aInput);
// An operation that writes its answer into aAnswer as it makes it (a large document); false gives -1
// with the answer still stored.
using ExportWriter = bool (*)(const std::string& aInput, TextSink& aAnswer);

// The frame of every export: clears the out-parameters, converts the UTF-16 input (NULL is the
// empty text), runs aOperation, converts its answer into new system strings, and turns any
// exception into the envelope of aKind with -1. Nothing is thrown out of it: the host is C code.
int32_t RunExport(tkExportKind aKind, const char16_t* aInput, char16_t** aResult, char16_t** aErrorText,
                  ExportOperation aOperation) noexcept;
// The same for an operation that writes its answer: Result is made from what it wrote, once it
// returns; what it wrote before a failure is dropped.
int32_t RunExport(tkExportKind aKind, const char16_t* aInput, char16_t** aResult, char16_t** aErrorText,
                  ExportWriter aOperation) noexcept;

}  // namespace promoe
