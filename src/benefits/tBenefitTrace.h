#pragma once

#include <string>

#include "benefits/IBenefitServices.h"

namespace promoe {

// The trace lines of one benefit of a promotion on a document, "***** Applying Promotion <code> [" + the
// pieces + "] *****": Step for the calculator's steps, Result for the benefit's result (a decision
// line). Borrows all three for its own life, which is a calculator's.
class tBenefitTrace {
 public:
  tBenefitTrace(const IBenefitServices& aServices, const std::string& aDocumentId, const std::string& aDefinitionCode)
      : fServices(aServices), fDocumentId(aDocumentId), fDefinitionCode(aDefinitionCode) {}

  template <class... T>
  void Step(const T&... aParts) const {
    fServices.Trace(fDocumentId, "***** Applying Promotion ", fDefinitionCode, " [", aParts..., "] *****");
  }
  template <class... T>
  void Result(const T&... aParts) const {
    fServices.TraceDecision(fDocumentId, "***** Applying Promotion ", fDefinitionCode, " [", aParts..., "] *****");
  }
  // Whether Step writes: for steps whose pieces cost something to gather.
  bool TracesSteps() const { return fServices.TracesSteps(); }

 private:
  const IBenefitServices& fServices;
  const std::string& fDocumentId;
  const std::string& fDefinitionCode;
};

}  // namespace promoe
