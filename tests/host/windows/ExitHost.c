/* A host that makes the calls named on its command line, in order, then returns from main with the
   library still loaded (or unloaded by "free"), as a point-of-sale server ends: the process must
   end whatever the library's threads are doing. Prints each answer and "== returning" last.

     exit_host DLL [version | open=PARAMETERS.xml | apply=BASKET.xml | reload | close | free | sleep=MS |
                    await=FILE | memory]...

   sleep lets the library's background work begin: a reload that RELOAD has only requested; await
   waits until FILE exists, made by the caller once the background work has come far enough. memory
   prints the process's memory figures so far (bench/windows-memory.sh). */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "HostCalls.h"

#include <psapi.h>

/* The text after "aName=" in aStep, or NULL when aStep is not that step. */
static const wchar_t* StepArgument(const wchar_t* aStep, const wchar_t* aName) {
  const size_t lLength = wcslen(aName);
  return wcsncmp(aStep, aName, lLength) == 0 && aStep[lLength] == L'=' ? aStep + lLength + 1 : NULL;
}

static int CallWithFile(Export aExport, const char* aName, const wchar_t* aPath, BOOL aAsRequest) {
  BSTR lInput = ReadText(aPath);
  if (!lInput) return Fail("cannot read an input file");
  if (aAsRequest) lInput = AsRequest(lInput);
  Call(aExport, aName, lInput);
  SysFreeString(lInput);
  return 0;
}

static unsigned long Mb(SIZE_T aBytes) { return (unsigned long)(aBytes / (1024 * 1024)); }

/* The working set, at its peak and now, and the memory committed in the address space now: the
   pages the process touched, and what its heaps and images hold of its (32-bit: 2 GB) address space.
   Reserved ranges are left out: wine reserves most of a 32-bit process's space for itself, and
   hands it out to allocations as they come. */
static void PrintMemory(void) {
  PROCESS_MEMORY_COUNTERS lCounters;
  ZeroMemory(&lCounters, sizeof lCounters);
  lCounters.cb = sizeof lCounters;
  GetProcessMemoryInfo(GetCurrentProcess(), &lCounters, sizeof lCounters);
  SYSTEM_INFO lSystem;
  GetSystemInfo(&lSystem);
  SIZE_T lCommitted = 0;
  const char* lAddress = lSystem.lpMinimumApplicationAddress;
  MEMORY_BASIC_INFORMATION lRegion;
  while (lAddress < (const char*)lSystem.lpMaximumApplicationAddress &&
         VirtualQuery(lAddress, &lRegion, sizeof lRegion) == sizeof lRegion) {
    if (lRegion.State == MEM_COMMIT) lCommitted += lRegion.RegionSize;
    lAddress = (const char*)lRegion.BaseAddress + lRegion.RegionSize;
  }
  printf("== memory peak-working-set %lu MB, working-set %lu MB, committed %lu MB\n", Mb(lCounters.PeakWorkingSetSize),
         Mb(lCounters.WorkingSetSize), Mb(lCommitted));
  fflush(stdout);
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 2)
    return Fail("usage: exit_host DLL [version|open=FILE|apply=FILE|reload|close|free|sleep=MS|await=FILE|memory]...");
  HMODULE lLibrary = LoadLibraryW(argv[1]);
  if (!lLibrary) return Fail("LoadLibraryW failed");
  Export lByOrdinal[kOrdinalCount] = {0};
  const char* lMissing = FindExports(lLibrary, lByOrdinal);
  if (lMissing) return Fail(lMissing);

  BSTR lEmpty = SysAllocString(L"");
  for (int i = 2; i < argc; ++i) {
    const wchar_t* lStep = argv[i];
    const wchar_t* lArgument;
    int lFailed = 0;
    if (wcscmp(lStep, L"version") == 0)
      Call(lByOrdinal[kVersion], "VERSION", lEmpty);
    else if (wcscmp(lStep, L"reload") == 0)
      Call(lByOrdinal[kReload], "RELOAD", lEmpty);
    else if (wcscmp(lStep, L"close") == 0)
      Call(lByOrdinal[kClose], "CLOSE", lEmpty);
    else if (wcscmp(lStep, L"free") == 0)
      lFailed = !FreeLibrary(lLibrary) && Fail("FreeLibrary");
    else if ((lArgument = StepArgument(lStep, L"open")))
      lFailed = CallWithFile(lByOrdinal[kOpen], "OPEN", lArgument, FALSE);
    else if ((lArgument = StepArgument(lStep, L"apply")))
      lFailed = CallWithFile(lByOrdinal[kApplyPromo], "APPLYPROMO", lArgument, TRUE);
    else if ((lArgument = StepArgument(lStep, L"sleep")))
      Sleep((DWORD)wcstoul(lArgument, NULL, 10));
    else if ((lArgument = StepArgument(lStep, L"await")))
      while (GetFileAttributesW(lArgument) == INVALID_FILE_ATTRIBUTES) Sleep(100);
    else if (wcscmp(lStep, L"memory") == 0)
      PrintMemory();
    else
      lFailed = Fail("unknown step");
    if (lFailed) return 1;
  }
  SysFreeString(lEmpty);
  printf("== returning\n");
  fflush(stdout);
  return 0;
}
