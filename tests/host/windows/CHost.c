/* A host as the point-of-sale server is one: it loads the DLL by its path, finds the exports by
   ordinal, passes BSTR inputs from SysAllocString, frees every answer with SysFreeString and unloads
   the library, which stays mapped (it pins itself). Prints each answer; exits non-zero at the first
   broken promise.

     c_host DLL [PARAMETERS.xml BASKET.xml...] */
#include <windows.h>
#include <oleauto.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

typedef int32_t(__stdcall* Export)(const wchar_t* Input, BSTR* Result, BSTR* ErrorText);

static const struct {
  const char* fName;
  WORD fOrdinal;
} kExports[] = {{"LOADEDDATA", 3}, {"GETCUSTOMERPRICES", 4}, {"GETCUSTOMERPROMO", 5}, {"VERSION", 6},
                {"CLOSE", 7},      {"RELOAD", 8},            {"APPLYPROMO", 9},       {"OPEN", 10}};

static int Fail(const char* aWhat) {
  fprintf(stderr, "c_host: %s\n", aWhat);
  return 1;
}

/* The UTF-8 file aPath as a BSTR; NULL when it cannot be read. */
static BSTR ReadText(const wchar_t* aPath) {
  FILE* lFile = _wfopen(aPath, L"rb");
  if (!lFile) return NULL;
  fseek(lFile, 0, SEEK_END);
  const long lSize = ftell(lFile);
  fseek(lFile, 0, SEEK_SET);
  char* lBytes = malloc((size_t)lSize + 1);
  const size_t lRead = fread(lBytes, 1, (size_t)lSize, lFile);
  fclose(lFile);
  const int lUnits = MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, NULL, 0);
  BSTR lText = SysAllocStringLen(NULL, (UINT)lUnits);
  MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, lText, lUnits);
  free(lBytes);
  return lText;
}

/* A bare PromoDocument, as the sample baskets are, wrapped in a request element as the server sends
   it: APPLYPROMO looks for the document among the children of the root. Other texts as they are. */
static BSTR AsRequest(BSTR aText) {
  const wchar_t* lRoot = aText;
  while ((lRoot = wcschr(lRoot, L'<')) && (lRoot[1] == L'?' || lRoot[1] == L'!')) ++lRoot;
  if (!lRoot || wcsncmp(lRoot, L"<PromoDocument", 14) != 0) return aText;
  const size_t lLength = wcslen(lRoot);
  BSTR lRequest = SysAllocStringLen(NULL, (UINT)(lLength + 19));
  wcscpy(lRequest, L"<Request>");
  wcscat(lRequest, lRoot);
  wcscat(lRequest, L"</Request>");
  SysFreeString(aText);
  return lRequest;
}

/* Calls aExport with aInput, prints the answer in UTF-8 and frees it; the export's return value. */
static int32_t Call(Export aExport, const char* aName, const wchar_t* aInput) {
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
  SysFreeString(lResult);
  SysFreeString(lErrorText);
  return lReturn;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Fail("usage: c_host DLL [PARAMETERS.xml BASKET.xml...]");
  HMODULE lLibrary = LoadLibraryW(argv[1]);
  if (!lLibrary) return Fail("LoadLibraryW failed");
  Export lByOrdinal[11] = {0};
  for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
    const Export lExport = (Export)(void*)GetProcAddress(lLibrary, MAKEINTRESOURCEA(kExports[i].fOrdinal));
    if (!lExport) return Fail(kExports[i].fName);
    if ((Export)(void*)GetProcAddress(lLibrary, kExports[i].fName) != lExport) return Fail("name and ordinal differ");
    lByOrdinal[kExports[i].fOrdinal] = lExport;
  }

  BSTR lEmpty = SysAllocString(L"");
  if (Call(lByOrdinal[6], "VERSION", lEmpty) != 0) return Fail("VERSION");
  if (argc >= 3) {
    BSTR lParameters = ReadText(argv[2]);
    if (!lParameters) return Fail("cannot read the parameters");
    if (Call(lByOrdinal[10], "OPEN", lParameters) != 0) return Fail("OPEN");
    SysFreeString(lParameters);
    for (int i = 3; i < argc; ++i) {
      BSTR lBasket = ReadText(argv[i]);
      if (!lBasket) return Fail("cannot read a basket");
      lBasket = AsRequest(lBasket);
      if (Call(lByOrdinal[9], "APPLYPROMO", lBasket) != 0) return Fail("APPLYPROMO");
      SysFreeString(lBasket);
    }
  }
  if (Call(lByOrdinal[7], "CLOSE", lEmpty) != 0) return Fail("CLOSE");
  SysFreeString(lEmpty);
  if (!FreeLibrary(lLibrary)) return Fail("FreeLibrary");
  /* The library pins itself: its threads may still be ending, so its code must stay mapped. */
  HMODULE lStillThere = NULL;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, argv[1], &lStillThere) || lStillThere != lLibrary)
    return Fail("the library was unmapped by FreeLibrary");
  printf("== unloaded\n");
  return 0;
}
