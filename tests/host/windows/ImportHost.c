/* A host as an integrator builds one from the package: it includes the header, links the import
   library and calls the exports by name (on 32-bit the import library resolves the decorated stdcall
   names to the undecorated exports). BSTRs in and out, each answer printed in UTF-8 and freed. Returns
   from main at the end, with the library still loaded; non-zero at the first export that fails.

     import_host PARAMETERS.xml REQUEST.xml */
#include <stdio.h>
#include <stdlib.h>

#include "ZRIN_PROMOE_10.h"

/* The UTF-8 file aPath as a BSTR; NULL when it cannot be read. */
static BSTR ReadText(const wchar_t* aPath) {
  FILE* lFile = _wfopen(aPath, L"rb");
  if (!lFile) return NULL;
  char lBytes[1 << 16];
  const size_t lRead = fread(lBytes, 1, sizeof lBytes, lFile);
  const int lWhole = feof(lFile);
  fclose(lFile);
  if (!lWhole) return NULL;
  const int lUnits = MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, NULL, 0);
  BSTR lText = SysAllocStringLen(NULL, (UINT)lUnits);
  MultiByteToWideChar(CP_UTF8, 0, lBytes, (int)lRead, lText, lUnits);
  return lText;
}

static void Print(BSTR aText) {
  if (!aText) return;
  const int lBytes = WideCharToMultiByte(CP_UTF8, 0, aText, (int)SysStringLen(aText), NULL, 0, NULL, NULL);
  char* lUtf8 = malloc((size_t)lBytes + 1);
  WideCharToMultiByte(CP_UTF8, 0, aText, (int)SysStringLen(aText), lUtf8, lBytes, NULL, NULL);
  lUtf8[lBytes] = 0;
  printf("%s\n", lUtf8);
  free(lUtf8);
}

/* Prints "== NAME RETURN" and the Result; frees both answers. Whether the export answered 0. */
static int Answered(const char* aName, int32_t aReturn, BSTR aResult, BSTR aErrorText) {
  printf("== %s %d\n", aName, (int)aReturn);
  Print(aResult);
  SysFreeString(aResult);
  SysFreeString(aErrorText);
  return aReturn == 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: import_host PARAMETERS.xml REQUEST.xml\n");
    return 2;
  }
  BSTR lParameters = ReadText(argv[1]);
  BSTR lRequest = ReadText(argv[2]);
  if (!lParameters || !lRequest) {
    fprintf(stderr, "import_host: cannot read the parameters or the request\n");
    return 2;
  }
  BSTR lResult, lErrorText;
  int32_t lReturn = VERSION(NULL, &lResult, &lErrorText);
  if (!Answered("VERSION", lReturn, lResult, lErrorText)) return 1;
  lReturn = OPEN(lParameters, &lResult, &lErrorText);
  if (!Answered("OPEN", lReturn, lResult, lErrorText)) return 1;
  lReturn = APPLYPROMO(lRequest, &lResult, &lErrorText);
  if (!Answered("APPLYPROMO", lReturn, lResult, lErrorText)) return 1;
  lReturn = CLOSE(L"", &lResult, &lErrorText);
  if (!Answered("CLOSE", lReturn, lResult, lErrorText)) return 1;
  SysFreeString(lParameters);
  SysFreeString(lRequest);
  return 0;
}
