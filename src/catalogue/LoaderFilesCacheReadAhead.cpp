#include "catalogue/LoaderFilesCacheReadAhead.h"

#include <algorithm>
#include <exception>

#include "catalogue/tZR_LoaderFilesCache.h"

namespace promoe {

LoaderFilesCacheReadAhead::ReadAheadCacheFile LoaderFilesCacheReadAhead::ReadFile(const tZR_LoaderFilesCache& aCache,
                                                                                  std::string aName) {
  ReadAheadCacheFile lFile;
  lFile.fName = std::move(aName);
  try {
    lFile.fState = aCache.Read(lFile.fName, lFile.fText) ? ReadAheadCacheFile::ReadState::Found
                                                         : ReadAheadCacheFile::ReadState::NotFound;
  } catch (const std::exception& e) {
    lFile.fState = ReadAheadCacheFile::ReadState::Failed;
    lFile.fText.clear();
    lFile.fError = e.what();
  }
  return lFile;
}

LoaderFilesCacheReadAhead::LoaderFilesCacheReadAhead(const std::vector<std::string>& aKeys, ReadKey aRead,
                                                     unsigned aWorkers)
    : fRead(std::move(aRead)) {
  fSlots.reserve(aKeys.size());
  fIndex.reserve(aKeys.size());
  for (const std::string& lKey : aKeys) {
    if (fIndex.try_emplace(lKey, fSlots.size()).second) fSlots.emplace_back().fKey = lKey;
  }
  for (unsigned i = 0; i < std::max(aWorkers, 1u); ++i) fWorkers.emplace_back([this] { Work(); });
}

LoaderFilesCacheReadAhead::~LoaderFilesCacheReadAhead() {
  {
    const std::lock_guard lLock(fMutex);
    fStop = true;
  }
  fWindowMoved.notify_all();
  for (std::thread& lWorker : fWorkers) lWorker.join();
}

void LoaderFilesCacheReadAhead::Work() {
  std::unique_lock lLock(fMutex);
  for (;;) {
    fWindowMoved.wait(lLock, [this] { return fStop || (fNext < fSlots.size() && fNext < fTakenUpTo + kWindow); });
    if (fStop) return;
    Slot& lSlot = fSlots[fNext++];
    lLock.unlock();
    ReadAheadFiles lFiles;
    try {
      lFiles = fRead(lSlot.fKey);
    } catch (const std::exception&) {
      // What cannot be read ahead is read by the load itself.
      lFiles.clear();
    }
    lLock.lock();
    if (!lSlot.fTaken) lSlot.fFiles = std::move(lFiles);
    lSlot.fReady = true;
    fReadyChanged.notify_all();
  }
}

LoaderFilesCacheReadAhead::ReadAheadFiles LoaderFilesCacheReadAhead::Take(const std::string& aKey) {
  const auto lFound = fIndex.find(aKey);
  if (lFound == fIndex.end()) return {};
  const size_t lIndex = lFound->second;
  std::unique_lock lLock(fMutex);
  Slot& lSlot = fSlots[lIndex];
  if (lSlot.fTaken) return {};
  // The load went past the keys before this one: what was read for them is dropped, and what was not
  // claimed yet is not read at all. The load reads such a key's files itself should it come back to it.
  for (size_t i = fTakenUpTo; i < lIndex; ++i) {
    fSlots[i].fTaken = true;
    fSlots[i].fFiles.clear();
  }
  fNext = std::max(fNext, lIndex);
  fTakenUpTo = std::max(fTakenUpTo, lIndex + 1);
  fWindowMoved.notify_all();
  fReadyChanged.wait(lLock, [&lSlot] { return lSlot.fReady; });
  lSlot.fTaken = true;
  return std::move(lSlot.fFiles);
}

}  // namespace promoe
