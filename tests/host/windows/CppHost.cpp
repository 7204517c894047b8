// A C++ host written against the header's Windows types: BSTRs go in and come back without a cast, a
// wide literal is a valid Input, and each export is a ZR_ServiceFn. Calls VERSION and CLOSE through the
// import library; exits 0 when both answer as the contract says.
#include <cstdio>

#include "ZRIN_PROMOE_10.h"

int main() {
  const ZR_ServiceFn kServices[] = {OPEN,  RELOAD,  APPLYPROMO, GETCUSTOMERPROMO, GETCUSTOMERPRICES,
                                    CLOSE, VERSION, LOADEDDATA};
  BSTR lResult = nullptr;
  BSTR lErrorText = nullptr;
  if (kServices[6] != VERSION) return 1;
  if (VERSION(L"", &lResult, &lErrorText) != 0 || lResult == nullptr || lErrorText != nullptr) return 1;
  std::printf("%ls\n", lResult);
  SysFreeString(lResult);

  BSTR lInput = SysAllocString(L"<Close/>");
  const int32_t lClosed = CLOSE(lInput, &lResult, &lErrorText);
  SysFreeString(lInput);
  return lClosed == 0 && lResult == nullptr && lErrorText == nullptr ? 0 : 1;
}
