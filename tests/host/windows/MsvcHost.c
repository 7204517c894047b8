/* Built for the MSVC ABI and linked by lld-link, the linker with MSVC's command line, against the
   package's ZRIN_PROMOE_10.lib, without a C runtime: it calls VERSION by its decorated name as an MSVC
   host does and ends with exit code 0 when the answer is the version text. Declares what it calls
   itself: the Windows SDK headers are not at hand. */
typedef unsigned short OLECHAR;
typedef OLECHAR* BSTR;

__declspec(dllimport) void __stdcall ExitProcess(unsigned aExitCode);
__declspec(dllimport) void __stdcall SysFreeString(BSTR aText);
int __stdcall VERSION(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);

void __stdcall Start(void) {
  BSTR lResult = 0;
  BSTR lErrorText = 0;
  const int lReturn = VERSION(0, &lResult, &lErrorText);
  const int lIsVersion = lResult && lResult[0] == 'V' && lResult[1] == 'e' && lResult[7] == ' ';
  SysFreeString(lResult);
  ExitProcess(lReturn == 0 && lIsVersion ? 0 : 1);
}
