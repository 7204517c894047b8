#include <windows.h>

#include "base/ThreadWaits.h"

// The library's threads (log writers, start-up and reload tasks, the WebSocket client) cannot all be
// stopped under the loader lock that FreeLibrary holds: a thread that has signalled its end still runs a
// few instructions of this module before it exits. So the module pins itself when it is loaded:
// FreeLibrary leaves it mapped and it ends with the process, whose exit has already ended every thread.
//
// At DLL_PROCESS_DETACH, which runs before the static objects are destroyed, a reserved argument means
// the process is exiting; without one (pinning failed, or a load that failed) the teardown waits for a
// thread within a bound and never joins it (tZR_LogThread, tBackgroundTasks).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD aReason, LPVOID aReserved) {
  if (aReason == DLL_PROCESS_ATTACH) {
    HMODULE lSelf = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&DllMain), &lSelf);
  }
  if (aReason == DLL_PROCESS_DETACH)
    promoe::SetLibraryEnd(aReserved ? promoe::tkLibraryEnd::le_ProcessExit : promoe::tkLibraryEnd::le_Unloading);
  return TRUE;
}
