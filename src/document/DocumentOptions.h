#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace promoe {

// What the reader and writer of the PromoDocument take from the engine instance: the options set at OPEN
// and the engine's trace. Read only during a call, so calls on several threads may share one value.
struct DocumentOptions {
  // Split each line of whole quantity greater than 1 into one line per unit on reading, and merge the
  // units back on writing. Default off.
  bool fEnableCartLineRowSplit = false;
  // Most lines the row split may make of one document (each unit of a line becomes a line in memory);
  // a document that would need more is refused on reading. Default 10,000.
  int64_t fCartLineRowSplitMaxLines = 10000;
  // Sort the lines on reading by unit net amount, highest first. Default off.
  bool fEnableCartLinePreOrder = false;
  // Receives the document identifier and one informational trace text; the engine prefixes the identifier
  // and writes the line to its log. No trace when empty.
  std::function<void(const std::string& aDocumentId, const std::string& aText)> fLog;
};

}  // namespace promoe
