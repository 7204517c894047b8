#include <windows.h>

#include "base/LogThreadRegistry.h"
#include "base/ThreadWaits.h"

// The library's threads (log writers, start-up and reload tasks, the WebSocket client) cannot all be
// stopped under the loader lock that FreeLibrary holds: a thread that has signalled its end still runs a
// few instructions of this module before it exits. So the module pins itself when it is loaded:
// FreeLibrary leaves it mapped and it ends with the process.
//
// DLL_PROCESS_DETACH runs before the static objects are destroyed. A reserved argument means the
// process is terminating: the system has already ended every other thread, wherever it was, perhaps
// holding a lock of the library or inside a wait on one of its condition variables. From then on the
// process-wide objects are left as they are (ProcessObject), and this thread writes the lines the
// log threads had not written yet. Without a reserved argument (pinning failed, or a load that
// failed) the threads still run: the teardown waits for each within a bound and joins none
// (tZR_LogThread, BackgroundTaskRunner).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD aReason, LPVOID aReserved) {
  if (aReason == DLL_PROCESS_ATTACH) {
    HMODULE lSelf = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&DllMain), &lSelf);
  }
  if (aReason == DLL_PROCESS_DETACH && aReserved) {
    promoe::SetLibraryEnd(promoe::tkLibraryEnd::le_ProcessExit);
    promoe::WriteLogsAtProcessEnd();
  } else if (aReason == DLL_PROCESS_DETACH) {
    promoe::SetLibraryEnd(promoe::tkLibraryEnd::le_Unloading);
  }
  return TRUE;
}
