/*
 * Learns which platform look-ups failed during a call by reading the instance log, since the
 * call's answer does not tell. Next waits for the call's end line, takes the lines between the
 * previous call and that end, keeps those of the serving instance and sorts them into look-ups and
 * messages. The read offset and the last pause are kept between calls, so one object has to follow
 * the calls of an instance in the order they are made. FailedLookupsWarning turns the result into
 * one line of text.
 */
#include "FailedLookups.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace promoe {

namespace {

constexpr const char* kErrorMark = " - ERROR - ";
constexpr const char* kOpenVerdict = "***** Load Config SUCCESS";
constexpr const char* kCallEnd = "] End ApplyPromo";

// Keeps the order of first appearance and drops repeats, so a look-up that fails for many basket
// lines is named once. The linear search suits the short lists of one call.
void AddOnce(std::vector<std::string>& aTexts, const std::string& aText) {
  if (std::find(aTexts.begin(), aTexts.end(), aText) == aTexts.end()) aTexts.push_back(aText);
}

// "2027-01-04 17:20:45:403 - {GUID} - text": the moment in milliseconds since the epoch; none for a line
// without time stamp.
std::optional<int64_t> MomentOf(const std::string& aLine) {
  // The stamp is counted as if it were UTC. That is enough here, because a moment is compared only
  // with others taken from the same kind of stamp. 17:20:45:403 adds ((17 * 60 + 20) * 60 + 45) *
  // 1000 + 403 = 62445403 ms to the day's start.
  static const std::regex kStamp(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}):(\d{3}) )");
  std::smatch lMatch;
  if (!std::regex_search(aLine, lMatch, kStamp)) return std::nullopt;
  const auto lNumber = [&](size_t aGroup) { return std::stoi(lMatch[aGroup].str()); };
  const std::chrono::sys_days lDay{std::chrono::year(lNumber(1)) / lNumber(2) / lNumber(3)};
  return std::chrono::duration_cast<std::chrono::milliseconds>(lDay.time_since_epoch()).count() +
         ((lNumber(4) * 60 + lNumber(5)) * 60 + lNumber(6)) * 1000 + lNumber(7);
}

// "{GUID}" of a line: the instance that wrote it.
std::string InstanceOf(const std::string& aLine) {
  const size_t lOpen = aLine.find(" - {");
  const size_t lClose = lOpen == std::string::npos ? std::string::npos : aLine.find('}', lOpen);
  // Both braces stay in the result: the text starts 3 after lOpen, at '{', and ends with '}'. A
  // line without a braced part gives an empty string, which differs from the name of a real
  // instance.
  return lClose == std::string::npos ? std::string() : aLine.substr(lOpen + 3, lClose - lOpen - 2);
}

// The lines of the log from aOffset to the end, each with the offset after it.
std::vector<std::pair<std::string, std::streamoff>> LinesFrom(const std::filesystem::path& aLog,
                                                              std::streamoff aOffset) {
  std::vector<std::pair<std::string, std::streamoff>> lLines;
  // Binary mode keeps tellg and seekg in plain bytes, so an offset stored now fits the next
  // reading; the '\r' of a Windows line end is therefore removed by hand below.
  std::ifstream lFile(aLog, std::ios::binary);
  lFile.seekg(aOffset);
  std::string lLine;
  // A last line without its end is still being written; it is read with the next poll.
  while (std::getline(lFile, lLine) && !lFile.eof()) {
    // Taken while the stream still stands just behind the line's newline; reading from here gives
    // the next line whole.
    const std::streamoff lAfter = lFile.tellg();
    if (!lLine.empty() && lLine.back() == '\r') lLine.pop_back();
    lLines.emplace_back(std::move(lLine), lAfter);
  }
  return lLines;
}

// Where OPEN's lines end, after its verdict on a successful load, in the lines of aLines; none while the
// verdict is not written yet.
std::optional<std::streamoff> AfterOpen(const std::vector<std::pair<std::string, std::streamoff>>& aLines) {
  for (const auto& [lLine, lAfter] : aLines)
    if (lLine.find(kOpenVerdict) != std::string::npos) return lAfter;
  return std::nullopt;
}

}  // namespace

FailedLookups FailedLookupsOfCalls::Next(const std::string& aTransaction) {
  // These patterns follow the wording of the log lines to the letter: when the library changes a
  // text, its pattern has to change too, or the look-up goes unreported. The usage and raffle
  // patterns ask for at least one character of error text, so lines with an empty one do not
  // match.
  static const std::regex kPaused(R"(Platform look-ups paused for (\d+) s after: (.*))");
  static const std::regex kMembership(
      R"(IsInDynamicCluster ClusterCode\[([^\]]*)\], ClusterId \[([^\]]*)\], CustomerCode \[([^\]]*)\].*MorbelinDown \[true\])");
  static const std::regex kPrice(R"(GetPrice\(([^,]*), ([^)]*)\) \[-1\])");
  static const std::regex kUsageRule(
      R"(GetPromoDefinitionUsageByRule promodefinition \[([^\]]*)\].*couponbarcode \[([^\]]*)\] => lError \[(.+)\])");
  static const std::regex kRaffle(R"(Tickets not available : \[(.+)\])");

  const std::string lEnd = "[" + aTransaction + kCallEnd;
  std::vector<std::pair<std::string, std::streamoff>> lLines;
  // One past the index of the end line, so that 0 can mean "not found yet" even when the end line
  // is the first one read.
  size_t lEndIndex = 0;
  // The log thread writes the call's lines after it has answered.
  for (int lAttempt = 0; lAttempt < 100 && lEndIndex == 0; ++lAttempt) {
    // The first attempt does not wait; the 99 pauses of 20 ms after it make up the limit of about
    // two seconds.
    if (lAttempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (fLog.empty()) fLog = NewestInstanceLog();
    if (fLog.empty()) continue;
    if (!fOffset) {
      // If OPEN went on writing to the file that was newest before it, the search starts at that
      // file's former size, so the verdict of an earlier run in the same file is not taken for
      // this one. With 5000 bytes before OPEN it starts at 5000; in a file that OPEN created it
      // starts at 0.
      const std::streamoff lOpenStart = fLog == fBeforeOpen.fLog ? static_cast<std::streamoff>(fBeforeOpen.fSize) : 0;
      fOffset = AfterOpen(LinesFrom(fLog, lOpenStart));
      if (!fOffset) continue;
    }
    lLines = LinesFrom(fLog, *fOffset);
    for (size_t lIndex = 0; lIndex < lLines.size() && lEndIndex == 0; ++lIndex)
      if (lLines[lIndex].first.find(lEnd) != std::string::npos) lEndIndex = lIndex + 1;
  }
  if (lEndIndex == 0) return {};
  // The next call's lines begin behind this end line, so no line is counted for two calls.
  fOffset = lLines[lEndIndex - 1].second;
  // Several instances may write to the same log; the one that wrote the end line served the call,
  // and the lines of others in between are skipped below.
  const std::string lInstance = InstanceOf(lLines[lEndIndex - 1].first);

  FailedLookups lFailed;
  std::vector<std::string> lUnpricedLines;  // a price of -1 is also a product without price
  const std::optional<int64_t> lCallEnd = MomentOf(lLines[lEndIndex - 1].first);
  // A pause remembered from an earlier call covers this one if the call ended no later than the
  // pause. Without a time stamp on the end line the pause is taken as not covering it.
  bool lPausedDuringCall = fPause && lCallEnd && *lCallEnd <= fPause->fUntil;
  std::smatch lMatch;
  for (size_t lIndex = 0; lIndex < lEndIndex; ++lIndex) {
    const std::string& lLine = lLines[lIndex].first;
    if (InstanceOf(lLine) != lInstance) continue;
    if (const size_t lError = lLine.find(kErrorMark); lError != std::string::npos) {
      const std::string lMessage = lLine.substr(lError + std::char_traits<char>::length(kErrorMark));
      if (std::regex_match(lMessage, lMatch, kPaused)) {
        const std::optional<int64_t> lAt = MomentOf(lLine);
        // The pause runs from the line's own stamp: 10 s logged at 17:20:45:403 lasts until
        // 17:20:55:403. Only the cause, the second group, is kept as the message.
        fPause = Pause{lAt.value_or(0) + std::stoll(lMatch[1].str()) * 1000, lMatch[2].str()};
        lPausedDuringCall = true;
        AddOnce(lFailed.fMessages, lMatch[2].str());
      } else {
        AddOnce(lFailed.fMessages, lMessage);
      }
    } else if (std::regex_search(lLine, lMatch, kMembership)) {
      // The cluster's code is preferred; its id stands in when the code is empty.
      const std::string lCluster = lMatch[1].length() > 0 ? lMatch[1].str() : lMatch[2].str();
      AddOnce(lFailed.fLookups, "membership of customer '" + lMatch[3].str() + "' in cluster " + lCluster);
    } else if (std::regex_search(lLine, lMatch, kPrice)) {
      // Held back for now, because only the whole call shows whether -1 meant a failure or a
      // product without a price.
      AddOnce(lUnpricedLines, "price of " + lMatch[1].str() + " in " + lMatch[2].str());
    } else if (std::regex_search(lLine, lMatch, kUsageRule)) {
      AddOnce(
          lFailed.fLookups,
          (lMatch[2].length() > 0 ? "coupon " + lMatch[2].str() + " usage of " : "usage limit of ") + lMatch[1].str());
      AddOnce(lFailed.fMessages, lMatch[3].str());
    } else if (std::regex_search(lLine, lMatch, kRaffle)) {
      AddOnce(lFailed.fLookups, "raffle tickets");
      AddOnce(lFailed.fMessages, lMatch[1].str());
    }
  }
  // Decided after the loop, since an error line may come after the price line it explains.
  if (!lFailed.fMessages.empty() || lPausedDuringCall)
    for (const std::string& lLookup : lUnpricedLines) AddOnce(lFailed.fLookups, lLookup);
  // Only membership and price lines can get here without a message, as usage and raffle lines
  // bring their own. After this step look-ups are never returned without a message, which
  // FailedLookupsWarning relies on for its text.
  if (lFailed.fMessages.empty() && !lFailed.fLookups.empty())
    lFailed.fMessages.push_back(fPause ? "not asked: look-ups are paused after " + fPause->fMessage
                                       : "the log names no message");
  return lFailed;
}

// Look-ups are joined with ", " and messages with "; ". With messages alone, the brackets say that
// the trace level does not tell which look-up it was.
std::string FailedLookupsWarning(const std::string& aBasket, const std::string& aTransaction,
                                 const FailedLookups& aFailed) {
  std::string lLookups;
  for (const std::string& lLookup : aFailed.fLookups) lLookups += (lLookups.empty() ? "" : ", ") + lLookup;
  std::string lMessages;
  for (const std::string& lMessage : aFailed.fMessages) lMessages += (lMessages.empty() ? "" : "; ") + lMessage;
  return "warning: " + aBasket + ": transaction " + aTransaction + ": platform look-ups failed (" +
         (lLookups.empty() ? "which, the log does not tell at this EngineTrace" : lLookups) + "): " + lMessages +
         "; the answer may differ from one with the platform up";
}

}  // namespace promoe
