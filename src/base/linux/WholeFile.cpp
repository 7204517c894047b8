/*
 * Reads a file through one descriptor, so the kind and size checked are those of the file that is
 * read, even if the path is renamed meanwhile. The descriptor closes itself on every return.
 */
#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace promoe {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int aHandle) : fHandle(aHandle) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fHandle >= 0) ::close(fHandle);
  }
  int Get() const { return fHandle; }

 private:
  int fHandle;
};

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes) {
  aBytes.clear();
  const Descriptor lFile(::open(aPath.c_str(), O_RDONLY | O_CLOEXEC));
  // Nothing may come between open and this test that could change errno.
  if (lFile.Get() < 0) return errno == ENOENT || errno == ENOTDIR ? WholeFileRead::NotFound : WholeFileRead::Failed;
  struct stat lStat {};
  if (::fstat(lFile.Get(), &lStat) != 0) return WholeFileRead::Failed;
  if (!S_ISREG(lStat.st_mode)) return WholeFileRead::NotAFile;
  // One byte more than the size asked for: a read that comes back short of it has met the end.
  const auto lSize = static_cast<size_t>(lStat.st_size);
  aBytes.resize(lSize + 1);
  size_t lDone = 0;
  for (;;) {
    const ssize_t lRead = ::read(lFile.Get(), aBytes.data() + lDone, aBytes.size() - lDone);
    if (lRead < 0 && errno == EINTR) continue;
    if (lRead < 0) return WholeFileRead::Failed;
    lDone += static_cast<size_t>(lRead);
    // With a size of 10 the buffer has 11 bytes: a read of 10 ends the loop without a second call.
    // If 11 arrive the file has grown, so the buffer doubles to 22 and reading goes on.
    if (lRead == 0 || (lDone >= lSize && lDone < aBytes.size())) break;
    if (lDone == aBytes.size()) aBytes.resize(aBytes.size() * 2);
  }
  aBytes.resize(lDone);
  return WholeFileRead::Read;
}

}  // namespace promoe
