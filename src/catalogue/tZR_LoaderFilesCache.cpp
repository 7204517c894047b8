#include "catalogue/tZR_LoaderFilesCache.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include "base/DurableFile.h"
#include "base/TextUtils.h"
#include "base/Utf8Path.h"
#include "base/WholeFile.h"

namespace promoe {

namespace fs = std::filesystem;

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

// Held exclusively while a final directory is swapped, shared while a file is read from one. Never
// destroyed: a background task still running at exit may take it after the static objects made
// later than its first use are gone, and at process termination its destruction could wait on a
// thread the system ended.
std::shared_mutex& SwapMutex() {
  static std::shared_mutex& sMutex = *new std::shared_mutex;
  return sMutex;
}

void CreateDirectory(const std::string& aDirectory) {
  // The error is dropped here: a directory that could not be created shows up later as failing
  // writes into it.
  std::error_code lError;
  if (!aDirectory.empty()) fs::create_directories(Utf8Path(aDirectory), lError);
}

fs::path FilePath(const std::string& aDirectory, std::string_view aFileName) {
  return Utf8Path(aDirectory) / Utf8Path(SanitizeFileName(aFileName));
}

// The final directory without a trailing separator, and its ".old" sibling used during the swap.
fs::path FinalPath(const std::string& aDirectory) {
  // Normalising "/data/cache/" keeps an empty last component, so parent_path is taken to get
  // "/data/cache". Without that, OldPath would name "/data/cache/.old", inside the directory being
  // renamed.
  fs::path lPath = Utf8Path(aDirectory).lexically_normal();
  return lPath.has_filename() ? lPath : lPath.parent_path();
}

fs::path OldPath(const fs::path& aFinal) {
  fs::path lOld = aFinal;
  // The += operator appends to the last name without a separator, giving "cache.old" beside
  // "cache"; /= would give a child directory.
  lOld += ".old";
  return lOld;
}

tZR_LoaderFilesCache::SwapStepObserver& StepObserver() {
  static tZR_LoaderFilesCache::SwapStepObserver sObserver;
  return sObserver;
}

void Reached(tZR_LoaderFilesCache::SwapStep aStep) {
  if (StepObserver()) StepObserver()(aStep);
}

bool HoldsCatalogue(const fs::path& aDirectory) {
  std::error_code lError;
  return fs::is_regular_file(aDirectory / tZR_LoaderFilesCache::kLinkFileName, lError);
}

fs::path ParentOf(const fs::path& aPath) {
  const fs::path lParent = fs::absolute(aPath).lexically_normal().parent_path();
  return lParent.empty() ? fs::path(".") : lParent;
}

// Every file of aDirectory, then the directory itself; the name of what could not be synced, empty
// when all was.
std::string SyncDirectoryTree(const fs::path& aDirectory) {
  std::error_code lError;
  for (fs::recursive_directory_iterator lEntry(aDirectory, lError), lEnd; !lError && lEntry != lEnd;
       lEntry.increment(lError)) {
    if (lEntry->is_regular_file(lError) && !SyncToDisk(lEntry->path())) return PathToUtf8(lEntry->path());
  }
  if (lError) return PathToUtf8(aDirectory) + ": " + lError.message();
  if (!SyncToDisk(aDirectory)) return PathToUtf8(aDirectory);
  return {};
}

// The caller holds the swap lock.
bool RestoreOld(const fs::path& aFinal) {
  const fs::path lOld = OldPath(aFinal);
  if (HoldsCatalogue(aFinal) || !HoldsCatalogue(lOld)) return false;
  std::error_code lError;
  fs::remove_all(aFinal, lError);
  if (lError) return false;
  fs::rename(lOld, aFinal, lError);
  if (lError) return false;
  SyncToDisk(ParentOf(aFinal));
  return true;
}

// Whether aInner is aOuter or lies inside it; a temporary directory configured around the final one
// must not take the catalogue with it when it is deleted.
bool Encloses(const fs::path& aOuter, const fs::path& aInner) {
  // Both paths are made absolute with links resolved as far as they exist, so two spellings of one
  // directory compare equal. weakly_canonical also accepts a directory that is not there yet.
  const auto lResolved = [](const fs::path& aPath) {
    std::error_code lError;
    fs::path lPath = fs::weakly_canonical(fs::absolute(aPath, lError), lError);
    return lPath.has_filename() ? lPath : lPath.parent_path();
  };
  const fs::path lOuter = lResolved(aOuter);
  const fs::path lInner = lResolved(aInner);
  // The comparison goes by path component, not by character: "/data" encloses "/data/cache", but
  // "/data/ca" does not. Reaching the end of the outer path means that all its components matched.
  const auto lMismatch = std::mismatch(lOuter.begin(), lOuter.end(), lInner.begin(), lInner.end());
  return lMismatch.first == lOuter.end();
}

std::string NotSavedLine(const std::string& aPath) {
  return "Cache file [" + aPath + "] NOT SAVED after " + std::to_string(tZR_LoaderFilesCache::kWriteAttempts) +
         " attempts";
}

bool WriteFile(const std::string& aPath, std::string_view aText) {
  // Binary mode keeps the bytes as given, with no newline translation on Windows.
  std::ofstream lFile(Utf8Path(aPath), std::ios::binary | std::ios::trunc);
  if (!lFile) return false;
  lFile.write(aText.data(), static_cast<std::streamsize>(aText.size()));
  lFile.flush();
  // Buffered data may fail to reach the disk only at flush or close, so the state is tested after
  // both.
  lFile.close();
  return !lFile.fail();
}

std::string Utf16Bytes(std::string_view aBytes, bool aBigEndian) {
  std::u16string lText;
  lText.reserve(aBytes.size() / 2);
  // Bytes are taken in pairs and an odd last byte is dropped. Little-endian 41 00 gives 0x0041,
  // the letter A; big-endian needs 00 41 for the same.
  for (size_t i = 0; i + 1 < aBytes.size(); i += 2) {
    const auto lFirst = static_cast<unsigned char>(aBytes[i]);
    const auto lSecond = static_cast<unsigned char>(aBytes[i + 1]);
    lText += static_cast<char16_t>(aBigEndian ? (lFirst << 8) | lSecond : (lSecond << 8) | lFirst);
  }
  return Utf16ToUtf8(lText);
}

bool IsAscii(std::string_view aBytes) {
  return std::all_of(aBytes.begin(), aBytes.end(), [](char aByte) { return static_cast<unsigned char>(aByte) < 0x80; });
}

// UTF-8 unless a byte-order mark names UTF-16; the mark is not part of the text. Bytes that are not
// UTF-8 read as U+FFFD. The cache files the loader writes are nearly all ASCII, which is kept as read.
std::string DecodeText(std::string&& aBytes) {
  std::string_view lText = aBytes;
  if (lText.starts_with("\xEF\xBB\xBF"))
    lText.remove_prefix(3);
  else if (lText.starts_with("\xFF\xFE"))
    return Utf16Bytes(lText.substr(2), /*aBigEndian=*/false);
  else if (lText.starts_with("\xFE\xFF"))
    return Utf16Bytes(lText.substr(2), /*aBigEndian=*/true);
  if (!IsAscii(lText)) return Utf16ToUtf8(Utf8ToUtf16(lText));
  aBytes.erase(0, aBytes.size() - lText.size());
  return std::move(aBytes);
}

// Being noreturn, it lets the cases in ReadFile end with this call without falling through to the
// next.
[[noreturn]] void ThrowCannotRead(const fs::path& aPath, const std::string& aReason = {}) {
  throw std::runtime_error("Cannot read file " + PathToUtf8(aPath) + aReason);
}

// A load reads tens of thousands of small files: each is read whole with the fewest system calls.
bool ReadFile(const fs::path& aPath, std::string& aMessage) {
  aMessage.clear();
  std::string lBytes;
  switch (ReadWholeFile(aPath, lBytes)) {
    case WholeFileRead::NotFound:
      return false;
    case WholeFileRead::NotAFile:
      ThrowCannotRead(aPath, ": not a readable file");
    case WholeFileRead::Failed:
      ThrowCannotRead(aPath);
    case WholeFileRead::Read:
      break;
  }
  aMessage = DecodeText(std::move(lBytes));
  return true;
}

}  // namespace

tZR_LoaderFilesCache::tZR_LoaderFilesCache(std::string aDirectory, std::string aTempDirectory,
                                           std::string aClusteFileCacheDirectory, FileWriter aWriteFile)
    : fWriteFile(aWriteFile ? std::move(aWriteFile) : FileWriter(WriteFile)) {
  // Going through the setters also creates the directories and finishes an interrupted swap,
  // before any temporary directory is set up.
  SetDirectory(std::move(aDirectory));
  if (!aTempDirectory.empty()) SetTempDirectory(std::move(aTempDirectory));
  if (!aClusteFileCacheDirectory.empty()) SetClusteFileCacheDirectory(std::move(aClusteFileCacheDirectory));
}

void tZR_LoaderFilesCache::SetSwapStepObserver(SwapStepObserver aObserver) {
  std::unique_lock lLock(SwapMutex());
  StepObserver() = std::move(aObserver);
}

// A crash between the two renames of a swap leaves final.old as the last complete catalogue, and
// final missing, or empty once something created it again. Beside a final directory that holds a
// catalogue it stays: that one may turn out damaged, and the next complete swap removes it.
bool tZR_LoaderFilesCache::RestoreInterruptedSwap(const std::string& aDirectory) {
  if (aDirectory.empty()) return false;
  std::unique_lock lLock(SwapMutex());
  return RestoreOld(FinalPath(aDirectory));
}

void tZR_LoaderFilesCache::SetDirectory(std::string aValue) {
  fDirectory = std::move(aValue);
  RestoreInterruptedSwap(fDirectory);
  CreateDirectory(fDirectory);
}

void tZR_LoaderFilesCache::SetTempDirectory(std::string aValue) {
  fTempDirectory = std::move(aValue);
  fTempActive = !fTempDirectory.empty();
  fUnsavedFiles = 0;
  fTempSynced = false;
  CreateDirectory(fTempDirectory);
}

void tZR_LoaderFilesCache::SetClusteFileCacheDirectory(std::string aValue) {
  fClusteFileCacheDirectory = std::move(aValue);
  CreateDirectory(fClusteFileCacheDirectory);
}

void tZR_LoaderFilesCache::Report(const std::string& aText) const {
  if (fOnError) fOnError(aText);
}

bool tZR_LoaderFilesCache::WriteWithRetries(const std::string& aPath, std::string_view aMessage) {
  for (int lAttempt = 1; lAttempt <= kWriteAttempts; ++lAttempt) {
    if (fWriteFile(aPath, aMessage)) return true;
    // No pause follows the last attempt, so a file that keeps failing waits 9 times 50 ms, 450 ms
    // in all.
    if (lAttempt < kWriteAttempts) std::this_thread::sleep_for(kRetryPause);
  }
  return false;
}

bool tZR_LoaderFilesCache::Write(std::string_view aFileName, std::string_view aMessage) {
  if (fTempActive && fUnsavedFiles > 0) {
    ++fUnsavedFiles;
    return false;
  }
  const std::string& lDirectory = fTempActive ? fTempDirectory : fDirectory;
  const std::string lPath = PathToUtf8(FilePath(lDirectory, aFileName));
  if (fTempActive) fTempSynced = false;
  if (WriteWithRetries(lPath, aMessage)) return true;
  if (fTempActive) {
    ++fUnsavedFiles;
    Report(NotSavedLine(lPath) + " => the cache files of this load will not replace [" + fDirectory + "]");
  } else {
    Report(NotSavedLine(lPath));
  }
  return false;
}

void tZR_LoaderFilesCache::KeepInTempDirectory(std::string_view aFileName, std::string_view aMessage) {
  // The result can be ignored because Write itself counts and reports a failure, which then blocks
  // the swap.
  if (fTempActive) Write(aFileName, aMessage);
}

bool tZR_LoaderFilesCache::Read(std::string_view aFileName, std::string& aMessage) const {
  // Reads may run side by side but wait for a swap, during which the final directory briefly does
  // not exist. The lock is also released when ReadFile throws.
  std::shared_lock lLock(SwapMutex());
  return ReadFile(FilePath(fDirectory, aFileName), aMessage);
}

bool tZR_LoaderFilesCache::WriteStaticFile(std::string_view aFileName, std::string_view aMessage) {
  const std::string lPath = PathToUtf8(FilePath(fClusteFileCacheDirectory, aFileName));
  if (WriteWithRetries(lPath, aMessage)) return true;
  Report(NotSavedLine(lPath));
  return false;
}

bool tZR_LoaderFilesCache::WriteClusterCacheFile(std::string_view aMessage) {
  return WriteStaticFile(kClusterCacheFileName, aMessage);
}

bool tZR_LoaderFilesCache::ReadClusterCacheFile(std::string& aMessage) const {
  // Needs no lock, as swaps do not touch the static directory.
  return ReadFile(FilePath(fClusteFileCacheDirectory, kClusterCacheFileName), aMessage);
}

bool tZR_LoaderFilesCache::WriteWSSCacheFile(std::string_view aMessage) {
  return WriteStaticFile(kWSSCacheFileName, aMessage);
}

bool tZR_LoaderFilesCache::ReadWSSCacheFile(std::string& aMessage) const {
  return ReadFile(FilePath(fClusteFileCacheDirectory, kWSSCacheFileName), aMessage);
}

std::string tZR_LoaderFilesCache::SwapTempIntoFinal() {
  std::unique_lock lLock(SwapMutex());
  const fs::path lFinal = FinalPath(fDirectory);
  const fs::path lOld = OldPath(lFinal);
  const fs::path lTemp = Utf8Path(fTempDirectory);
  const fs::path lParent = ParentOf(lFinal);
  // The new files are on the disk before a rename can make them the catalogue.
  if (!fTempSynced) {
    const std::string lUnsynced = SyncDirectoryTree(lTemp);
    if (!lUnsynced.empty()) return "cannot write [" + lUnsynced + "] to the disk";
  }
  Reached(SwapStep::TempSynced);
  // The old copy goes only while the final directory holds a catalogue of its own.
  RestoreOld(lFinal);
  if (HoldsCatalogue(OldPath(lFinal)) && !HoldsCatalogue(lFinal)) return "cannot put back [" + PathToUtf8(lOld) + "]";
  std::error_code lError;
  fs::remove_all(lOld, lError);
  const bool lHadFinal = fs::exists(lFinal, lError);
  if (lHadFinal) {
    fs::rename(lFinal, lOld, lError);
    if (lError) return lError.message();
    SyncToDisk(lParent);
    Reached(SwapStep::FinalMovedToOld);
  }
  fs::rename(lTemp, lFinal, lError);
  if (lError) {
    std::string lReason = lError.message();
    if (lHadFinal) fs::rename(lOld, lFinal, lError);
    return lReason;
  }
  // The new catalogue stands under its name on the disk before the old one is deleted.
  SyncToDisk(lParent);
  SyncToDisk(ParentOf(lTemp));
  Reached(SwapStep::TempMovedToFinal);
  if (lHadFinal) {
    fs::remove_all(lOld, lError);
    Reached(SwapStep::OldDeleted);
  }
  return {};
}

bool tZR_LoaderFilesCache::MoveFromTempToFinal() {
  // Returns false without a report, as there is nothing to move or nowhere to move it.
  if (fTempDirectory.empty() || fDirectory.empty()) return false;
  const std::string lMove =
      "Move Cache Files from TempDirectory [" + fTempDirectory + "] => to final directory [" + fDirectory + "] ";
  const std::string lKept = "; the final directory keeps its catalogue and the temporary copy is removed";
  if (fUnsavedFiles > 0) {
    Report(lMove + "REFUSED: " + std::to_string(fUnsavedFiles) + " cache file(s) could not be saved" + lKept);
    RemoveTempDirectory();
    return false;
  }
  std::error_code lError;
  if (!fs::is_directory(Utf8Path(fTempDirectory), lError)) return false;
  const std::string lReason = SwapTempIntoFinal();
  if (!lReason.empty()) {
    Report(lMove + "FAILED: " + lReason + lKept);
    RemoveTempDirectory();
    return false;
  }
  // The directory now bears the final name, so later writes must go to fDirectory.
  fTempActive = false;
  return true;
}

bool tZR_LoaderFilesCache::SyncTempDirectory() {
  if (!fTempActive) return false;
  fTempSynced = SyncDirectoryTree(Utf8Path(fTempDirectory)).empty();
  return fTempSynced;
}

void tZR_LoaderFilesCache::RemoveTempDirectory() {
  if (fTempDirectory.empty()) return;
  std::error_code lError;
  // When the temporary directory is "/data" and the final one "/data/cache", nothing is deleted,
  // but writes still switch to the final directory.
  if (!Encloses(Utf8Path(fTempDirectory), FinalPath(fDirectory))) fs::remove_all(Utf8Path(fTempDirectory), lError);
  fTempActive = false;
  fUnsavedFiles = 0;
}

}  // namespace promoe
