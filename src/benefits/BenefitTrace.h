#pragma once

#include <string>

#include "base/LogBatch.h"
#include "benefits/IBenefitServices.h"

namespace promoe {

// The trace lines of one benefit of a promotion on a document, "***** Applying Promotion <code> [" + the
// pieces + "] *****": Step for the calculator's steps, Result for the benefit's result (a decision
// line). Borrows all three for its own life, which is a calculator's, within one call of the engine.
// At the full level, where steps come by the thousand, the log batch open on the thread when it is made
// is found once and the lines go straight into it; below it nothing is looked up for the steps it skips.
class BenefitTrace {
 public:
  BenefitTrace(const IBenefitServices& aServices, const std::string& aDocumentId, const std::string& aDefinitionCode)
      : fServices(aServices),
        fDocumentId(aDocumentId),
        fDefinitionCode(aDefinitionCode),
        fBatch(aServices.TracesSteps() ? aServices.TraceBatch() : nullptr) {}

  template <class... T>
  void Step(const T&... aParts) const {
    fServices.TraceTo(fBatch, fDocumentId, "***** Applying Promotion ", fDefinitionCode, " [", aParts..., "] *****");
  }
  template <class... T>
  void Result(const T&... aParts) const {
    fServices.TraceDecisionTo(fBatch, fDocumentId, "***** Applying Promotion ", fDefinitionCode, " [", aParts...,
                              "] *****");
  }
  // Whether Step writes: for steps whose pieces cost something to gather.
  bool TracesSteps() const { return fServices.TracesSteps(); }

 private:
  const IBenefitServices& fServices;
  const std::string& fDocumentId;
  const std::string& fDefinitionCode;
  LogBatch* const fBatch;
};

}  // namespace promoe
