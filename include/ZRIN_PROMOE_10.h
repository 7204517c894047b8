/* Public C interface of the promotion engine library ZRIN_PROMOE_10.

   Rules of the interface:
   1. Every function has C linkage; these eleven symbols are the only ones the library exports.
   2. Texts are UTF-16 (char16_t). Input is NUL-terminated; a NULL Input means the empty text.
      The library works on its own copy and never changes the caller's text.
   3. Result and ErrorText may be NULL. At entry every non-NULL one is set to NULL without releasing
      what it held. On return each holds a new system string, or NULL when the text is empty.
   4. System strings are allocated by ZR_SysAllocStringLen: a uint32 byte length stored just before
      the returned pointer and a NUL after the last code unit. The caller frees them with
      ZR_SysFreeString, which accepts NULL.
   5. The return value of the eight service functions is 0 for success and -1 for failure, never
      anything else. Nothing is thrown across this interface.
   6. Any function may be called from any thread at any time; transaction calls run in parallel.
   7. Working directories (PEFilesCache, PEFilesCacheStaticInfo, PEFilesCacheTemp, LogFiles) are
      relative to the process's current directory.
   8. A host whose own headers define a macro VERSION (configuration headers often do) may include
      this header all the same: the declaration of the export VERSION is made with that macro saved
      and restored. To call the export by name the host #undefs VERSION first, or calls it through a
      ZR_ServiceFn pointer (dlsym(library, "VERSION"), GetProcAddress on Windows).
   9. Hosts that load the library at run time find the exports by name with dlsym (GetProcAddress)
      and hold them as ZR_ServiceFn, ZR_SysAllocStringLenFn, ZR_SysStringLenFn, ZR_SysFreeStringFn.
  10. On Windows the eight service functions are __stdcall, exported undecorated at fixed ordinals,
      and declared with the types of a Windows host: Input is a const OLECHAR* (a BSTR passes as it
      is), Result and ErrorText are BSTR*. The system strings are BSTRs of OleAut32
      (SysAllocStringLen, SysStringLen, SysFreeString); the library exports nothing else, and the
      ZR_Sys* names below are inline forms of those three for code shared with other systems. A host
      linked with the import library calls the decorated names (_OPEN@12 on 32-bit), which the import
      library maps to the undecorated exports. */
#ifndef ZRIN_PROMOE_10_H
#define ZRIN_PROMOE_10_H

/* Version of this header and of the library it declares; the shared object's SONAME carries the major. */
#define ZRIN_PROMOE_10_VERSION_MAJOR 1
#define ZRIN_PROMOE_10_VERSION_MINOR 0
#define ZRIN_PROMOE_10_VERSION_PATCH 0
#define ZRIN_PROMOE_10_VERSION_NUMBER \
  (ZRIN_PROMOE_10_VERSION_MAJOR * 10000 + ZRIN_PROMOE_10_VERSION_MINOR * 100 + ZRIN_PROMOE_10_VERSION_PATCH)

#include <stdint.h>
#if defined(_WIN32)
#include <windows.h>

#include <oleauto.h>
#endif

#if defined(_WIN32)
/* The .def file exports the names: dllexport would add decorated duplicates on 32-bit Windows. */
#define ZR_EXPORT
#define ZR_CALL __stdcall
#else
#define ZR_EXPORT __attribute__((visibility("default")))
#define ZR_CALL
#endif

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if !defined(_WIN32)
/* Loads the catalogue described by the Parameters XML. */
ZR_EXPORT int32_t ZR_CALL OPEN(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Starts a reload of the catalogue in the background; Input is ignored. */
ZR_EXPORT int32_t ZR_CALL RELOAD(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Evaluates the PromoDocument child of the Input's root element. */
ZR_EXPORT int32_t ZR_CALL APPLYPROMO(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Lists the promotions open to a customer (GetCustomerPromoDocument child). */
ZR_EXPORT int32_t ZR_CALL GETCUSTOMERPROMO(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Answers the prices a customer would pay (GetCustomerPricesDocument child). */
ZR_EXPORT int32_t ZR_CALL GETCUSTOMERPRICES(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Does nothing and answers 0. */
ZR_EXPORT int32_t ZR_CALL CLOSE(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
/* Answers "Version <version> - <release date>". See rule 8 for hosts that define a macro VERSION. */
#pragma push_macro("VERSION")
#undef VERSION
ZR_EXPORT int32_t ZR_CALL VERSION(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
#pragma pop_macro("VERSION")
/* Answers the report of the loaded catalogue; Input must be well-formed XML. */
ZR_EXPORT int32_t ZR_CALL LOADEDDATA(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
#else
/* The same eight functions with the types of a Windows host: Input is read, never changed (a BSTR or
   any NUL-terminated wide text); Result and ErrorText receive BSTRs that the host frees with
   SysFreeString. */
ZR_EXPORT int32_t ZR_CALL OPEN(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
ZR_EXPORT int32_t ZR_CALL RELOAD(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
ZR_EXPORT int32_t ZR_CALL APPLYPROMO(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
ZR_EXPORT int32_t ZR_CALL GETCUSTOMERPROMO(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
ZR_EXPORT int32_t ZR_CALL GETCUSTOMERPRICES(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
ZR_EXPORT int32_t ZR_CALL CLOSE(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
#pragma push_macro("VERSION")
#undef VERSION
ZR_EXPORT int32_t ZR_CALL VERSION(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
#pragma pop_macro("VERSION")
ZR_EXPORT int32_t ZR_CALL LOADEDDATA(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
#endif

#if defined(_WIN32)
static inline char16_t* ZR_SysAllocStringLen(const char16_t* s, uint32_t len) {
  return (char16_t*)SysAllocStringLen((const OLECHAR*)s, len);
}
static inline uint32_t ZR_SysStringLen(const char16_t* s) { return SysStringLen((BSTR)s); }
static inline void ZR_SysFreeString(char16_t* s) { SysFreeString((BSTR)s); }
#else
/* len is in UTF-16 code units; s may be NULL (the string is then zero-filled). NULL on failure. */
ZR_EXPORT char16_t* ZR_CALL ZR_SysAllocStringLen(const char16_t* s, uint32_t len);
/* Length in UTF-16 code units; 0 for NULL. */
ZR_EXPORT uint32_t ZR_CALL ZR_SysStringLen(const char16_t* s);
/* Frees a string of ZR_SysAllocStringLen; NULL is fine. */
ZR_EXPORT void ZR_CALL ZR_SysFreeString(char16_t* s);
#endif

/* The exports as function pointer types, for hosts that load the library at run time (rule 9). */
#if defined(_WIN32)
typedef int32_t(ZR_CALL* ZR_ServiceFn)(const OLECHAR* Input, BSTR* Result, BSTR* ErrorText);
#else
typedef int32_t(ZR_CALL* ZR_ServiceFn)(const char16_t* Input, char16_t** Result, char16_t** ErrorText);
#endif
typedef char16_t*(ZR_CALL* ZR_SysAllocStringLenFn)(const char16_t* s, uint32_t len);
typedef uint32_t(ZR_CALL* ZR_SysStringLenFn)(const char16_t* s);
typedef void(ZR_CALL* ZR_SysFreeStringFn)(char16_t* s);

#ifdef __cplusplus
}
#endif

#endif
