/*
 * Checks when a ProcessObject destroys what it holds: a probe sets a flag in its destructor while
 * the holder goes out of scope under each library end state in the table.
 */
#include "base/ProcessObject.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

struct Probe {
  explicit Probe(bool& aDestroyed) : fDestroyed(aDestroyed) {}
  ~Probe() { fDestroyed = true; }
  bool& fDestroyed;
};

TEST(ProcessObject, IsDestroyedWithItsHolderUnlessTheProcessIsTerminating) {
  struct Case {
    tkLibraryEnd fEnd;
    bool fDestroyed;
  };
  for (const Case& lCase : {Case{tkLibraryEnd::le_Running, true}, Case{tkLibraryEnd::le_Unloading, true},
                            Case{tkLibraryEnd::le_ProcessExit, false}}) {
    SCOPED_TRACE(static_cast<int>(lCase.fEnd));
    bool lDestroyed = false;
    Probe* lObject = nullptr;
    {
      ProcessObject<Probe> lHolder(lDestroyed);
      lObject = &*lHolder;
      SetLibraryEnd(lCase.fEnd);
    }
    // Set back once the holder is gone, so that the le_ProcessExit of the last case does not carry
    // over into later tests.
    SetLibraryEnd(tkLibraryEnd::le_Running);
    EXPECT_EQ(lDestroyed, lCase.fDestroyed);
    if (!lDestroyed) delete lObject;  // left for the system: still whole
  }
}

}  // namespace
}  // namespace promoe
