/*
 * Writes upper-cased texts and comma-joined lists straight onto the end of a trace line.
 */
#include "base/TraceText.h"

#include "base/TextUtils.h"

namespace promoe {

void AppendTraceText(std::string& aOut, UpperText aText) { aOut += UpperCase(aText.fText); }

void AppendTraceText(std::string& aOut, const CommaList& aList) {
  for (size_t lIndex = 0; lIndex < aList.fTexts.size(); ++lIndex) {
    // An empty list adds nothing; "a" and "b" give "a,b".
    if (lIndex > 0) aOut += ',';
    aOut += aList.fTexts[lIndex];
  }
}

}  // namespace promoe
