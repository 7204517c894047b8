/* What the Windows test hosts share: the exports found by ordinal, BSTR texts read from UTF-8
   files, and a call that prints its answer and frees it as the point-of-sale server does. */
#pragma once
#include <windows.h>

#include <oleauto.h>
#include <stdint.h>

typedef int32_t(__stdcall* Export)(const wchar_t* Input, BSTR* Result, BSTR* ErrorText);

enum {
  kLoadedData = 3,
  kGetCustomerPrices = 4,
  kGetCustomerPromo = 5,
  kVersion = 6,
  kClose = 7,
  kReload = 8,
  kApplyPromo = 9,
  kOpen = 10,
  kOrdinalCount = 11
};

/* Prints "<host>: aWhat" to stderr; 1, the exit code of a broken promise. */
int Fail(const char* aWhat);
/* Fills aByOrdinal[ordinal] with each export, found by ordinal and checked against its name; the
   name of the first one missing or different, NULL when every one is there. */
const char* FindExports(HMODULE aLibrary, Export aByOrdinal[kOrdinalCount]);
/* The UTF-8 file aPath as a BSTR; NULL when it cannot be read. */
BSTR ReadText(const wchar_t* aPath);
/* A bare PromoDocument, as the sample baskets are, wrapped in a request element as the server sends
   it; other texts as they are. Takes aText over. */
BSTR AsRequest(BSTR aText);
/* Calls aExport with aInput, prints "== aName <return>" and the answer in UTF-8, frees it; the
   export's return value. */
int32_t Call(Export aExport, const char* aName, const wchar_t* aInput);
