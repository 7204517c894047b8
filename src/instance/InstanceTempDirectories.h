#pragma once

#include <string>
#include <vector>

namespace promoe {

// The temporary directories (PEFilesCacheTemp/PE_Instance_{GUID}) of the instances made in this
// process. An instance removes its own when it ends; a process that was killed leaves its copies
// behind, and the next OPEN sweeps every one that this process did not make.
//
// An instance registers its directory when it is made and never unregisters it: its end may come at
// process exit, which must take no lock. A directory's name is never used again (the GUID), so an
// entry whose directory is gone is dropped at the next sweep.
class InstanceTempDirectories {
 public:
  static void Register(const std::string& aDirectory);
  // Deletes the directories named PE_Instance_* in aRoot that no instance of this process made;
  // answers the names of those deleted.
  static std::vector<std::string> SweepLeftovers(const std::string& aRoot);
};

}  // namespace promoe
