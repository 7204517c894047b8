#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace promoe {

// The cache files of the catalogue: every record the loader fetches is also written here, so a later
// start can build the same catalogue while the platform is down.
//
// Three directories: the final one, read by every Read; the temporary one, which receives the writes
// of a load from the platform until MoveFromTempToFinal makes it the final one (or RemoveTempDirectory
// drops it); and the static one, holding ClusterCache.txt and kWSSManager_Url.txt across reloads.
// Once the temporary directory has been moved or removed, later writes (look-ups during transactions)
// go to the final directory.
//
// The final directory only ever holds one whole catalogue: a temporary directory missing a file
// that could not be written never replaces it, and a swap that cannot happen leaves it as it was.
// Such failures go to the error reporter (the loader's log).
//
// File names are passed through SanitizeFileName, so a code cannot name a path outside the directory.
// Files are written as UTF-8 without byte-order mark; reading honours a UTF-8 or UTF-16 mark.
//
// One instance belongs to one loader and its thread. The swap of the final directory is serialised
// across instances, and a Read never sees the final directory half swapped.
class tZR_LoaderFilesCache {
 public:
  // Writes one whole file at a UTF-8 path; false on any failure.
  using FileWriter = std::function<bool(const std::string& aPath, std::string_view aText)>;
  // Receives one error line.
  using ErrorReporter = std::function<void(const std::string& aText)>;

  static constexpr int kWriteAttempts = 10;
  static constexpr const char* kClusterCacheFileName = "ClusterCache.txt";
  static constexpr const char* kWSSCacheFileName = "kWSSManager_Url.txt";
  // Written by every load; a directory without it holds no catalogue.
  static constexpr const char* kLinkFileName = "kPromoLink.json";

  // The moments of a swap after which a crash leaves a state of its own on the disk.
  enum class SwapStep { TempSynced, FinalMovedToOld, TempMovedToFinal, OldDeleted };
  // Called after each step of every swap, under the swap's lock: tests stop the process there.
  using SwapStepObserver = std::function<void(SwapStep)>;
  static void SetSwapStepObserver(SwapStepObserver aObserver);

  // Puts back the catalogue of aDirectory + ".old" when aDirectory is missing or holds no catalogue:
  // what a crash between the renames of a swap leaves. Call before anything creates aDirectory. True
  // when it was put back.
  static bool RestoreInterruptedSwap(const std::string& aDirectory);

  // An empty aTempDirectory or aClusteFileCacheDirectory is neither stored nor created. aWriteFile
  // replaces the file system's writer (tests); null writes real files.
  tZR_LoaderFilesCache(std::string aDirectory, std::string aTempDirectory, std::string aClusteFileCacheDirectory,
                       FileWriter aWriteFile = nullptr);
  tZR_LoaderFilesCache(const tZR_LoaderFilesCache&) = delete;
  tZR_LoaderFilesCache& operator=(const tZR_LoaderFilesCache&) = delete;

  // Each setter stores the text and creates the directory with its missing parents. Setting the final
  // directory also finishes a swap that a crash interrupted (RestoreInterruptedSwap).
  const std::string& Directory() const { return fDirectory; }
  void SetDirectory(std::string aValue);
  const std::string& TempDirectory() const { return fTempDirectory; }
  void SetTempDirectory(std::string aValue);
  const std::string& ClusteFileCacheDirectory() const { return fClusteFileCacheDirectory; }
  void SetClusteFileCacheDirectory(std::string aValue);

  // Receives the errors of writes and swaps; none are reported without it. Set before the load.
  void SetOnError(ErrorReporter aReporter) { fOnError = std::move(aReporter); }

  // Creates or truncates the file in the temporary directory while there is one, else in the final one.
  // A failure is retried 50 ms later, kWriteAttempts attempts in all, then reported; true when written.
  // Once a file of the temporary directory could not be written, that directory will never become the
  // final one, so the load's later writes into it are skipped without an attempt.
  bool Write(std::string_view aFileName, std::string_view aMessage);
  // A file read from the final directory in place of a failed request, written again into the
  // temporary directory while there is one, so the catalogue that replaces the final one keeps it.
  void KeepInTempDirectory(std::string_view aFileName, std::string_view aMessage);
  // The file's text from the final directory; false when the file does not exist. Throws
  // std::runtime_error when it exists and cannot be read.
  bool Read(std::string_view aFileName, std::string& aMessage) const;

  bool WriteClusterCacheFile(std::string_view aMessage);
  bool ReadClusterCacheFile(std::string& aMessage) const;
  bool WriteWSSCacheFile(std::string_view aMessage);
  bool ReadWSSCacheFile(std::string& aMessage) const;

  // Files of this load that the temporary directory lacks because they could not be written.
  size_t UnsavedFiles() const { return fUnsavedFiles; }

  // Makes the temporary directory the final one by renames: its files and itself are synced to disk,
  // then final -> final.old, temporary -> final (each rename synced in its parent directory), and only
  // then final.old is deleted. So a crash or power cut at any moment leaves a complete catalogue under
  // one of the two names. A temporary directory that lacks a file, a sync or a rename that fails, leaves
  // the final directory as it was (the old one is put back when the new one cannot take its place);
  // the error is reported and the temporary directory deleted. A crash between the two renames is
  // finished by RestoreInterruptedSwap at the next start. True when the final directory now holds the
  // new catalogue.
  bool MoveFromTempToFinal();
  // Syncs every file of the temporary directory to disk, so that MoveFromTempToFinal, which the host
  // calls under its exclusive lock, has only the renames left to sync. A write into the temporary
  // directory afterwards makes the swap sync it again. False when a file could not be synced
  // (the swap then tries again and refuses on failure).
  bool SyncTempDirectory();
  // Deletes the temporary directory with everything in it; failures are not reported.
  void RemoveTempDirectory();

 private:
  bool WriteWithRetries(const std::string& aPath, std::string_view aMessage);
  // A file of the static directory, which no swap replaces.
  bool WriteStaticFile(std::string_view aFileName, std::string_view aMessage);
  // The swap itself; the reason it could not happen, empty when it did.
  std::string SwapTempIntoFinal();
  void Report(const std::string& aText) const;

  std::string fDirectory;
  std::string fTempDirectory;
  std::string fClusteFileCacheDirectory;
  bool fTempActive = false;  // writes go to fTempDirectory
  size_t fUnsavedFiles = 0;  // files of fTempDirectory not written; it must not become the final one
  bool fTempSynced = false;  // every file of fTempDirectory is on the disk
  FileWriter fWriteFile;
  ErrorReporter fOnError;
};

}  // namespace promoe
