/* A host as the point-of-sale server is one: it loads the DLL by its path, finds the exports by
   ordinal, passes BSTR inputs from SysAllocString, frees every answer with SysFreeString and unloads
   the library, which stays mapped (it pins itself). Prints each answer; exits non-zero at the first
   broken promise.

     c_host DLL [PARAMETERS.xml BASKET.xml...] */
#include <stdio.h>

#include "HostCalls.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Fail("usage: c_host DLL [PARAMETERS.xml BASKET.xml...]");
  HMODULE lLibrary = LoadLibraryW(argv[1]);
  if (!lLibrary) return Fail("LoadLibraryW failed");
  Export lByOrdinal[kOrdinalCount] = {0};
  const char* lMissing = FindExports(lLibrary, lByOrdinal);
  if (lMissing) return Fail(lMissing);

  BSTR lEmpty = SysAllocString(L"");
  if (Call(lByOrdinal[kVersion], "VERSION", lEmpty) != 0) return Fail("VERSION");
  if (argc >= 3) {
    BSTR lParameters = ReadText(argv[2]);
    if (!lParameters) return Fail("cannot read the parameters");
    if (Call(lByOrdinal[kOpen], "OPEN", lParameters) != 0) return Fail("OPEN");
    SysFreeString(lParameters);
    for (int i = 3; i < argc; ++i) {
      BSTR lBasket = ReadText(argv[i]);
      if (!lBasket) return Fail("cannot read a basket");
      lBasket = AsRequest(lBasket);
      if (Call(lByOrdinal[kApplyPromo], "APPLYPROMO", lBasket) != 0) return Fail("APPLYPROMO");
      SysFreeString(lBasket);
    }
  }
  if (Call(lByOrdinal[kClose], "CLOSE", lEmpty) != 0) return Fail("CLOSE");
  SysFreeString(lEmpty);
  if (!FreeLibrary(lLibrary)) return Fail("FreeLibrary");
  /* The library pins itself: its threads may still be ending, so its code must stay mapped. */
  HMODULE lStillThere = NULL;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, argv[1], &lStillThere) ||
      lStillThere != lLibrary)
    return Fail("the library was unmapped by FreeLibrary");
  printf("== unloaded\n");
  return 0;
}
