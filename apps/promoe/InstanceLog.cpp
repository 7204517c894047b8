/*
 * Finds the newest instance log of the current directory and reads from it why an OPEN failed.
 * LastOpenFailureReasons polls the file until the verdict is there, then reduces the lines since
 * the last start to their messages. InstanceLogMark notes file and size; taken before OPEN, it
 * lets a later reader skip what was already written.
 */
#include "InstanceLog.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace promoe {

namespace {

constexpr const char* kStart = "***** START *****";
constexpr const char* kVerdict = "Load Config FAILED";
constexpr const char* kErrorMark = " - ERROR - ";

// Each start line empties the list, so after one pass only the last start and what follows it
// remain.
std::vector<std::string> LinesSinceLastStart(const std::filesystem::path& aLog) {
  std::vector<std::string> lLines;
  std::ifstream lFile(aLog);
  std::string lLine;
  while (std::getline(lFile, lLine)) {
    if (!lLine.empty() && lLine.back() == '\r') lLine.pop_back();
    if (lLine.find(kStart) != std::string::npos) lLines.clear();
    lLines.push_back(lLine);
  }
  return lLines;
}

// "2026-03-14 10:42:17:001 - {GUID} - ERROR - text" -> "text"
std::string Message(const std::string& aLine) {
  // An error line is cut behind its mark; the verdict has no such mark and is cut at its first
  // stars instead. A line with neither is returned whole.
  const size_t lError = aLine.find(kErrorMark);
  if (lError != std::string::npos) return aLine.substr(lError + std::char_traits<char>::length(kErrorMark));
  const size_t lStars = aLine.find("*****");
  return lStars == std::string::npos ? aLine : aLine.substr(lStars);
}

}  // namespace

std::filesystem::path NewestInstanceLog() {
  // The empty path's name sorts before every real one, so the first matching file is always taken.
  // The error code makes a missing directory an empty result rather than an exception.
  std::filesystem::path lNewest;
  std::error_code lError;
  for (const auto& lEntry : std::filesystem::directory_iterator("LogFiles/PromoEngine", lError)) {
    const std::string lName = lEntry.path().filename().string();
    if (lName.starts_with("kIN_PROMOE_") && lEntry.path().filename() > lNewest.filename()) lNewest = lEntry.path();
  }
  return lNewest;
}

InstanceLogPosition InstanceLogMark() {
  // Without a log the size stays 0 and the path empty.
  InstanceLogPosition lMark{NewestInstanceLog()};
  std::error_code lError;
  if (!lMark.fLog.empty()) lMark.fSize = std::filesystem::file_size(lMark.fLog, lError);
  return lMark;
}

std::vector<std::string> LastOpenFailureReasons() {
  std::vector<std::string> lLines;
  // The library's log thread writes the load's lines after OPEN has answered, and creates the file with
  // the first of them: wait for the verdict, whether the file is there yet or not.
  for (int lAttempt = 0; lAttempt < 20; ++lAttempt) {
    const std::filesystem::path lLog = NewestInstanceLog();
    lLines = lLog.empty() ? std::vector<std::string>() : LinesSinceLastStart(lLog);
    bool lComplete = false;
    for (const std::string& lLine : lLines) lComplete |= lLine.find(kVerdict) != std::string::npos;
    if (lComplete) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Also reached when the wait ran out: the error lines read so far are then returned without a
  // verdict.
  std::vector<std::string> lReasons;
  for (const std::string& lLine : lLines)
    if (lLine.find(kErrorMark) != std::string::npos || lLine.find(kVerdict) != std::string::npos)
      lReasons.push_back(Message(lLine));
  return lReasons;
}

}  // namespace promoe
