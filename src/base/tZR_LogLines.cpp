/*
 * Closes each line with CR LF and records where it ends; the next line begins there.
 */
#include "base/tZR_LogLines.h"

namespace promoe {

void tZR_LogLines::EndLine() {
  fText.append("\r\n", 2);
  fEnds.push_back(fText.size());
}

void tZR_LogLines::Add(std::string_view aLine) {
  fText += aLine;
  EndLine();
}

void tZR_LogLines::Clear() {
  fText.clear();
  fEnds.clear();
}

}  // namespace promoe
