/*
 * Finds a DLL's exports and passes BSTR texts to them. FindExports fills a table indexed by
 * ordinal, from which the caller picks the function it hands to Call. ReadText makes the input,
 * AsRequest may replace it with a wrapped copy, and the caller frees whichever it ends up holding.
 * Call leaves the input alone but owns both answers and frees them before it returns.
 */
#include "HostCalls.h"

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static const struct {
  const char* fName;
  WORD fOrdinal;
} kExports[] = {{"LOADEDDATA", kLoadedData},
                {"GETCUSTOMERPRICES", kGetCustomerPrices},
                {"GETCUSTOMERPROMO", kGetCustomerPromo},
                {"VERSION", kVersion},
                {"CLOSE", kClose},
                {"RELOAD", kReload},
                {"APPLYPROMO", kApplyPromo},
                {"OPEN", kOpen}};

int Fail(const char* aWhat) {
  fprintf(stderr, "host: %s\n", aWhat);
  return 1;
}

const char* FindExports(HMODULE aLibrary, Export aByOrdinal[kOrdinalCount]) {
  for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
    const Export lExport = (Export)(void*)GetProcAddress(aLibrary, MAKEINTRESOURCEA(kExports[i].fOrdinal));
    if (!lExport || (Export)(void*)GetProcAddress(aLibrary, kExports[i].fName) != lExport) return kExports[i].fName;
    aByOrdinal[kExports[i].fOrdinal] = lExport;
  }
  return NULL;
}

BSTR ReadText(const wchar_t* aPath) {
  FILE* lFile = _wfopen(aPath, L"rb");
  if (!lFile) return NULL;
  fseek(lFile, 0, SEEK_END);
  const long lSize = ftell(lFile);
  fseek(lFile, 0, SEEK_SET);
  /* The extra byte keeps the request above zero for an empty file, which ends as an empty BSTR,
     not NULL. */
  char* lBytes = malloc((size_t)lSize + 1);
  const size_t lRead = fread(lBytes, 1, (size_t)lSize, lFile);
  fclose(lFile);
  const int lUnits = MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, NULL, 0);
  BSTR lText = SysAllocStringLen(NULL, (UINT)lUnits);
  MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, lText, lUnits);
  free(lBytes);
  return lText;
}

BSTR AsRequest(BSTR aText) {
  const wchar_t* lRoot = aText;
  while ((lRoot = wcschr(lRoot, L'<')) && (lRoot[1] == L'?' || lRoot[1] == L'!')) ++lRoot;
  if (!lRoot || wcsncmp(lRoot, L"<PromoDocument", 14) != 0) return aText;
  const size_t lLength = wcslen(lRoot);
  /* 19 is 9 units for the opening tag and 10 for the closing one; SysAllocStringLen adds the
     terminator itself. What stood before the root, such as an XML declaration, is dropped. */
  BSTR lRequest = SysAllocStringLen(NULL, (UINT)(lLength + 19));
  wcscpy(lRequest, L"<Request>");
  wcscat(lRequest, lRoot);
  wcscat(lRequest, L"</Request>");
  SysFreeString(aText);
  return lRequest;
}

int32_t Call(Export aExport, const char* aName, const wchar_t* aInput) {
  BSTR lResult = (BSTR)1, lErrorText = (BSTR)1; /* must come back cleared or set */
  const int32_t lReturn = aExport(aInput, &lResult, &lErrorText);
  printf("== %s %d\n", aName, lReturn);
  if (lResult) {
    const int lBytes = WideCharToMultiByte(CP_UTF8, 0, lResult, (int)SysStringLen(lResult), NULL, 0, NULL, NULL);
    char* lText = malloc((size_t)lBytes + 1);
    WideCharToMultiByte(CP_UTF8, 0, lResult, (int)SysStringLen(lResult), lText, lBytes, NULL, NULL);
    lText[lBytes] = 0;
    printf("%s\n", lText);
    free(lText);
  }
  fflush(stdout);
  /* SysFreeString accepts NULL, so an answer that came back cleared needs no test. */
  SysFreeString(lResult);
  SysFreeString(lErrorText);
  return lReturn;
}
