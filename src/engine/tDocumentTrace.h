#pragma once

#include <string>

#include "engine/kPromoEngine.h"

namespace promoe {

// The trace lines about one document: kPromoEngine::Trace and TraceDecision with the document's id,
// for the classes that work on one document. Both outlive it.
class tDocumentTrace {
 public:
  tDocumentTrace(const kPromoEngine& aEngine, const std::string& aDocumentId)
      : fTraceEngine(aEngine), fTraceDocumentId(aDocumentId) {}

  template <class... T>
  void Trace(const T&... aParts) const {
    fTraceEngine.Trace(fTraceDocumentId, aParts...);
  }
  template <class... T>
  void TraceDecision(const T&... aParts) const {
    fTraceEngine.TraceDecision(fTraceDocumentId, aParts...);
  }

 private:
  const kPromoEngine& fTraceEngine;
  const std::string& fTraceDocumentId;
};

}  // namespace promoe
