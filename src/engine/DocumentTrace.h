#pragma once

#include <string>

#include "base/LogBatch.h"
#include "engine/kPromoEngine.h"

namespace promoe {

// The trace lines about one document: kPromoEngine::Trace and TraceDecision with the document's id,
// for the classes that work on one document. The engine and the id outlive it. The log batch open on
// the thread when it is made is found once, and the lines go straight into it: such an object lives
// within one call of the engine, inside that call's batch.
class DocumentTrace {
 public:
  DocumentTrace(const kPromoEngine& aEngine, const std::string& aDocumentId)
      : fTraceEngine(aEngine),
        fTraceDocumentId(aDocumentId),
        fTraceBatch(aEngine.TracesDecisions() ? aEngine.TraceBatch() : nullptr) {}

  template <class... T>
  void Trace(const T&... aParts) const {
    fTraceEngine.TraceTo(fTraceBatch, fTraceDocumentId, aParts...);
  }
  template <class... T>
  void TraceDecision(const T&... aParts) const {
    fTraceEngine.TraceDecisionTo(fTraceBatch, fTraceDocumentId, aParts...);
  }

 private:
  const kPromoEngine& fTraceEngine;
  const std::string& fTraceDocumentId;
  LogBatch* const fTraceBatch;
};

}  // namespace promoe
