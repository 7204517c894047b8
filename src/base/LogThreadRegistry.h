#pragma once

namespace promoe {

class tZR_LogThread;

// Every log thread of the process, so that the end of the process can write what they left.
void RegisterLogThread(tZR_LogThread& aThread);
void UnregisterLogThread(tZR_LogThread& aThread);

// At process termination, on the thread that ends the process, after the system has ended every
// other thread: writes each log's lines not yet written straight to its file
// (tZR_LogThread::WriteLeftLinesAtProcessEnd). Waits for no lock: when a thread the system ended
// holds the list's, nothing is written.
void WriteLogsAtProcessEnd();

}  // namespace promoe
