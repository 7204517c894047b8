#include "catalogue/tZR_LoaderFilesCache.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include "base/TextUtils.h"
#include "platform/Utf8Path.h"

namespace promoe {

namespace fs = std::filesystem;

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

// Held exclusively while a final directory is swapped, shared while a file is read from one.
std::shared_mutex& SwapMutex() {
  static std::shared_mutex sMutex;
  return sMutex;
}

void CreateDirectory(const std::string& aDirectory) {
  std::error_code lError;
  if (!aDirectory.empty()) fs::create_directories(Utf8Path(aDirectory), lError);
}

fs::path FilePath(const std::string& aDirectory, std::string_view aFileName) {
  return Utf8Path(aDirectory) / Utf8Path(SanitizeFileName(aFileName));
}

// The final directory without a trailing separator, and its ".old" sibling used during the swap.
fs::path FinalPath(const std::string& aDirectory) {
  fs::path lPath = Utf8Path(aDirectory).lexically_normal();
  return lPath.has_filename() ? lPath : lPath.parent_path();
}

fs::path OldPath(const fs::path& aFinal) {
  fs::path lOld = aFinal;
  lOld += ".old";
  return lOld;
}

bool WriteFile(const std::string& aPath, std::string_view aText) {
  std::ofstream lFile(Utf8Path(aPath), std::ios::binary | std::ios::trunc);
  if (!lFile) return false;
  lFile.write(aText.data(), static_cast<std::streamsize>(aText.size()));
  lFile.flush();
  lFile.close();
  return !lFile.fail();
}

std::string Utf16Bytes(std::string_view aBytes, bool aBigEndian) {
  std::u16string lText;
  lText.reserve(aBytes.size() / 2);
  for (size_t i = 0; i + 1 < aBytes.size(); i += 2) {
    const auto lFirst = static_cast<unsigned char>(aBytes[i]);
    const auto lSecond = static_cast<unsigned char>(aBytes[i + 1]);
    lText += static_cast<char16_t>(aBigEndian ? (lFirst << 8) | lSecond : (lSecond << 8) | lFirst);
  }
  return Utf16ToUtf8(lText);
}

// UTF-8 unless a byte-order mark names UTF-16; the mark is not part of the text. Bytes that are not
// UTF-8 read as U+FFFD.
std::string DecodeText(std::string_view aBytes) {
  if (aBytes.starts_with("\xEF\xBB\xBF")) aBytes.remove_prefix(3);
  else if (aBytes.starts_with("\xFF\xFE")) return Utf16Bytes(aBytes.substr(2), false);
  else if (aBytes.starts_with("\xFE\xFF")) return Utf16Bytes(aBytes.substr(2), true);
  return Utf16ToUtf8(Utf8ToUtf16(aBytes));
}

bool ReadFile(const fs::path& aPath, std::string& aMessage) {
  aMessage.clear();
  std::error_code lError;
  const fs::file_status lStatus = fs::status(aPath, lError);
  if (lStatus.type() == fs::file_type::not_found) return false;
  if (lError || lStatus.type() != fs::file_type::regular) {
    throw std::runtime_error("Cannot read file " + PathToUtf8(aPath) + ": not a readable file");
  }
  std::ifstream lFile(aPath, std::ios::binary);
  std::string lBytes((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
  if (!lFile.is_open() || lFile.bad()) throw std::runtime_error("Cannot read file " + PathToUtf8(aPath));
  aMessage = DecodeText(lBytes);
  return true;
}

}  // namespace

tZR_LoaderFilesCache::tZR_LoaderFilesCache(std::string aDirectory, std::string aTempDirectory,
                                           std::string aClusteFileCacheDirectory, FileWriter aWriteFile)
    : fWriteFile(aWriteFile ? std::move(aWriteFile) : FileWriter(WriteFile)) {
  SetDirectory(std::move(aDirectory));
  if (!aTempDirectory.empty()) SetTempDirectory(std::move(aTempDirectory));
  if (!aClusteFileCacheDirectory.empty()) SetClusteFileCacheDirectory(std::move(aClusteFileCacheDirectory));
}

void tZR_LoaderFilesCache::SetDirectory(std::string aValue) {
  fDirectory = std::move(aValue);
  if (!fDirectory.empty()) {
    // A crash between the two renames of a swap leaves only final.old: it is the last complete one.
    std::unique_lock lLock(SwapMutex());
    const fs::path lFinal = FinalPath(fDirectory);
    const fs::path lOld = OldPath(lFinal);
    std::error_code lError;
    if (fs::exists(lOld, lError)) {
      if (!fs::exists(lFinal, lError)) fs::rename(lOld, lFinal, lError);
      else fs::remove_all(lOld, lError);
    }
  }
  CreateDirectory(fDirectory);
}

void tZR_LoaderFilesCache::SetTempDirectory(std::string aValue) {
  fTempDirectory = std::move(aValue);
  fTempActive = !fTempDirectory.empty();
  CreateDirectory(fTempDirectory);
}

void tZR_LoaderFilesCache::SetClusteFileCacheDirectory(std::string aValue) {
  fClusteFileCacheDirectory = std::move(aValue);
  CreateDirectory(fClusteFileCacheDirectory);
}

void tZR_LoaderFilesCache::WriteWithRetries(const std::string& aPath, std::string_view aMessage) {
  for (int lAttempt = 1; lAttempt <= kWriteAttempts; ++lAttempt) {
    if (fWriteFile(aPath, aMessage)) return;
    if (lAttempt < kWriteAttempts) std::this_thread::sleep_for(kRetryPause);
  }
}

void tZR_LoaderFilesCache::Write(std::string_view aFileName, std::string_view aMessage) {
  const std::string& lDirectory = fTempActive ? fTempDirectory : fDirectory;
  WriteWithRetries(PathToUtf8(FilePath(lDirectory, aFileName)), aMessage);
}

bool tZR_LoaderFilesCache::Read(std::string_view aFileName, std::string& aMessage) const {
  std::shared_lock lLock(SwapMutex());
  return ReadFile(FilePath(fDirectory, aFileName), aMessage);
}

void tZR_LoaderFilesCache::WriteClusterCacheFile(std::string_view aMessage) {
  WriteWithRetries(PathToUtf8(FilePath(fClusteFileCacheDirectory, kClusterCacheFileName)), aMessage);
}

bool tZR_LoaderFilesCache::ReadClusterCacheFile(std::string& aMessage) const {
  return ReadFile(FilePath(fClusteFileCacheDirectory, kClusterCacheFileName), aMessage);
}

void tZR_LoaderFilesCache::WriteWSSCacheFile(std::string_view aMessage) {
  WriteWithRetries(PathToUtf8(FilePath(fClusteFileCacheDirectory, kWSSCacheFileName)), aMessage);
}

bool tZR_LoaderFilesCache::ReadWSSCacheFile(std::string& aMessage) const {
  return ReadFile(FilePath(fClusteFileCacheDirectory, kWSSCacheFileName), aMessage);
}

void tZR_LoaderFilesCache::MoveFromTempToFinal() {
  if (fTempDirectory.empty() || fDirectory.empty()) return;
  std::unique_lock lLock(SwapMutex());
  const fs::path lFinal = FinalPath(fDirectory);
  const fs::path lOld = OldPath(lFinal);
  const fs::path lTemp = Utf8Path(fTempDirectory);
  std::error_code lError;
  if (!fs::is_directory(lTemp, lError)) return;
  fs::remove_all(lOld, lError);
  const bool lHadFinal = fs::exists(lFinal, lError);
  if (lHadFinal) {
    fs::rename(lFinal, lOld, lError);
    if (lError) return;
  }
  fs::rename(lTemp, lFinal, lError);
  if (lError) {
    if (lHadFinal) fs::rename(lOld, lFinal, lError);
    return;
  }
  fTempActive = false;
  fs::remove_all(lOld, lError);
}

void tZR_LoaderFilesCache::RemoveTempDirectory() {
  if (fTempDirectory.empty()) return;
  std::error_code lError;
  fs::remove_all(Utf8Path(fTempDirectory), lError);
  fTempActive = false;
}

}  // namespace promoe
