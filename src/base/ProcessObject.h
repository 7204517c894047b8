#pragma once

#include <utility>

#include "base/ThreadWaits.h"

namespace promoe {

// A process-wide object of the library, made on the heap when its holder is constructed and
// destroyed with the holder when the library ends in order (a Linux exit, an unload). When the
// process is terminating with the library loaded, the holder leaves it untouched: the system has
// ended every other thread by then, perhaps inside one of the object's locks or waits, and its
// destructor (a join, a mutex, even a condition variable's destruction) could wait for ever. Its
// memory and handles are then the system's to reclaim.
template <class T>
class ProcessObject {
 public:
  template <class... tArgs>
  explicit ProcessObject(tArgs&&... aArgs) : fObject(new T(std::forward<tArgs>(aArgs)...)) {}
  ~ProcessObject() {
    if (!ProcessTerminating()) delete fObject;
  }
  ProcessObject(const ProcessObject&) = delete;
  ProcessObject& operator=(const ProcessObject&) = delete;

  T& operator*() const { return *fObject; }
  T* operator->() const { return fObject; }

 private:
  T* const fObject;
};

}  // namespace promoe
