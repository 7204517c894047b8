#pragma once

#include <functional>
#include <string>

namespace promoe {

// What the reader and writer of the PromoDocument take from the engine instance: two options set at OPEN
// and the engine's trace. Read only during a call, so calls on several threads may share one value.
struct DocumentOptions {
  // Split each line of whole quantity greater than 1 into one line per unit on reading, and merge the
  // units back on writing. Default off.
  bool fEnableCartLineRowSplit = false;
  // Sort the lines on reading by unit net amount, highest first. Default off.
  bool fEnableCartLinePreOrder = false;
  // Receives the document identifier and one informational trace text; the engine prefixes the identifier
  // and writes the line to its log. No trace when empty.
  std::function<void(const std::string& aDocumentId, const std::string& aText)> fLog;
};

}  // namespace promoe
