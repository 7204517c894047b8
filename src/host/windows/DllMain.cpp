#include <windows.h>

#include "base/ThreadWaits.h"

// Runs before the library's static objects are destroyed. With a reserved argument the process is
// exiting and its other threads are gone; without, FreeLibrary unloads the library under the loader
// lock. Either way the teardown must not join a thread (tZR_LogThread, tBackgroundTasks).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD aReason, LPVOID aReserved) {
  if (aReason == DLL_PROCESS_DETACH)
    promoe::SetLibraryEnd(aReserved ? promoe::tkLibraryEnd::le_ProcessExit : promoe::tkLibraryEnd::le_Unloading);
  return TRUE;
}
