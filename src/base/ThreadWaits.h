#pragma once

#include <chrono>
#include <optional>

namespace promoe {

// How the library ends, which bounds how long its teardown may wait for a thread of its own.
enum class tkLibraryEnd : unsigned char {
  le_Running,      // not ending: a stop waits until the thread has ended
  le_Unloading,    // unloaded while the process goes on (FreeLibrary): the loader lock is held and a
                   // thread cannot finish ending, so a stop waits at most kUnloadWait for the thread's
                   // work to end and leaves the thread behind
  le_ProcessExit,  // the process is ending and the system has already ended every other thread: no wait
};

inline constexpr std::chrono::milliseconds kUnloadWait{500};

// Set once by the library's entry point (Windows); Linux ends its threads before unloading.
void SetLibraryEnd(tkLibraryEnd aEnd);
// The bound on a wait for a thread now: none while running, kUnloadWait while unloading, zero at exit.
std::optional<std::chrono::milliseconds> ThreadWaitBound();
// Whether the process is terminating with the library loaded (le_ProcessExit): from then on the
// library takes no lock, signals no condition variable and waits for nothing, since a thread the
// system ended may have held any of them (ProcessObject).
bool ProcessTerminating();

}  // namespace promoe
