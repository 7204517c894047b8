#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace promoe {

class tZR_LoaderFilesCache;

// Reads the cache files of a load from the cache files ahead of it, on worker threads: each key (a
// definition's code, in link order) names a group of files that a reader function works out, reads
// and reads records from. The load takes a key's group when it reaches it and still logs, checks and
// reports every file itself, in its own order; a read ahead only spares it the wait for the file
// system and the parsing.
//
// Workers keep at most kWindow keys ahead of the last one taken, so memory stays bounded whatever the
// catalogue's size. The destructor stops the workers after the file they are reading and joins them.
class LoaderFilesCacheReadAhead {
 public:
  static constexpr size_t kWindow = 256;

  // What a reader function read from a file's text on the worker (a record), for the load to take as it
  // is: the parsed document is freed on the worker that built it, since freeing it on another thread
  // costs that thread about as much as parsing it did.
  struct ReadAheadRecord {
    virtual ~ReadAheadRecord() = default;
  };
  // One file as tZR_LoaderFilesCache::Read would have given it at the moment it was read.
  struct ReadAheadCacheFile {
    enum class ReadState { Found, NotFound, Failed };
    std::string fName;
    ReadState fState = ReadState::NotFound;
    std::string fText;   // Found
    std::string fError;  // Failed: the message of the exception Read threw
    std::unique_ptr<ReadAheadRecord> fRecord;
  };
  using ReadAheadFiles = std::vector<ReadAheadCacheFile>;
  // Works out and reads the files of one key, on a worker thread.
  using ReadKey = std::function<ReadAheadFiles(const std::string& aKey)>;

  // Reads one file of the final directory; never throws.
  static ReadAheadCacheFile ReadFile(const tZR_LoaderFilesCache& aCache, std::string aName);

  // aWorkers threads at least one. The keys' first occurrences count; repeated keys are read once.
  LoaderFilesCacheReadAhead(const std::vector<std::string>& aKeys, ReadKey aRead, unsigned aWorkers);
  ~LoaderFilesCacheReadAhead();
  LoaderFilesCacheReadAhead(const LoaderFilesCacheReadAhead&) = delete;
  LoaderFilesCacheReadAhead& operator=(const LoaderFilesCacheReadAhead&) = delete;

  // The files of aKey, once a worker has read them; none for a key that was not given or was taken, nor
  // for one that comes before a key taken earlier (the load passed it over, so it was dropped).
  ReadAheadFiles Take(const std::string& aKey);

 private:
  struct Slot {
    std::string fKey;
    bool fReady = false;
    bool fTaken = false;
    ReadAheadFiles fFiles;
  };
  void Work();

  ReadKey fRead;
  std::vector<Slot> fSlots;
  std::unordered_map<std::string, size_t> fIndex;
  std::mutex fMutex;
  std::condition_variable fReadyChanged;  // a slot became ready
  std::condition_variable fWindowMoved;   // a slot was taken, or the workers are to stop
  size_t fNext = 0;                       // the next slot a worker claims
  size_t fTakenUpTo = 0;                  // one past the highest slot taken
  bool fStop = false;
  std::vector<std::thread> fWorkers;
};

}  // namespace promoe
