/*
 * Makes a uniquely named directory under /tmp and deletes the whole tree on destruction, where the
 * error code keeps a failed removal from throwing.
 */
#include "ScratchDirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace promoe::bench {

ScratchDirectory::ScratchDirectory(const std::string& aPrefix) {
  std::string lTemplate = "/tmp/" + aPrefix + "-XXXXXX";
  if (mkdtemp(lTemplate.data()) == nullptr) throw std::runtime_error("cannot create " + lTemplate);
  fPath = lTemplate;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code lIgnored;
  std::filesystem::remove_all(fPath, lIgnored);
}

}  // namespace promoe::bench
