#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"
#include "platform/tZR_MorbelinClient.h"

// The platform can neither flood the library's memory nor its cache: an answer past its bound is
// refused while it is still arriving, the answers of a load past theirs fail the load, and link rows
// that repeat one another are kept once.

namespace promoe {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::CallResult;
using test::Contains;
using test::ParametersXml;
using test::WithKey;

// A platform on loopback whose links view answers a body that does not end (512 MB, far past any
// bound a test sets), in chunks, as fast as the reader takes them; every other request gets a short
// successful answer.
class FloodingPlatform {
 public:
  FloodingPlatform() {
    fListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lAddress{};
    lAddress.sin_family = AF_INET;
    lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lLength = sizeof lAddress;
    if (::bind(fListener, reinterpret_cast<sockaddr*>(&lAddress), sizeof lAddress) != 0 ||
        ::listen(fListener, 16) != 0 || ::getsockname(fListener, reinterpret_cast<sockaddr*>(&lAddress), &lLength) != 0)
      throw std::runtime_error("no loopback listener");
    fPort = ntohs(lAddress.sin_port);
    fThread = std::thread([this] { Serve(); });
  }
  ~FloodingPlatform() {
    fStopping = true;
    ::shutdown(fListener, SHUT_RDWR);
    ::close(fListener);
    fThread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fPort); }
  size_t FloodsStarted() const { return fFloods; }

 private:
  void Serve() {
    while (!fStopping) {
      const int lConnection = ::accept(fListener, nullptr, nullptr);
      if (lConnection < 0) return;
      Answer(lConnection);
      ::close(lConnection);
    }
  }

  void Answer(int aConnection) {
    std::string lRequest;
    char lBuffer[65536];
    size_t lHeaderEnd = std::string::npos;
    size_t lLength = 0;
    while (lHeaderEnd == std::string::npos || lRequest.size() < lHeaderEnd + 4 + lLength) {
      const ssize_t lRead = ::recv(aConnection, lBuffer, sizeof lBuffer, 0);
      if (lRead <= 0) return;
      lRequest.append(lBuffer, static_cast<size_t>(lRead));
      if (lHeaderEnd == std::string::npos && (lHeaderEnd = lRequest.find("\r\n\r\n")) != std::string::npos) {
        std::string lHeaders = lRequest.substr(0, lHeaderEnd);
        std::transform(lHeaders.begin(), lHeaders.end(), lHeaders.begin(), ::tolower);
        const size_t lField = lHeaders.find("content-length:");
        if (lField != std::string::npos) lLength = std::stoul(lHeaders.substr(lField + 15));
      }
    }
    if (!Contains(lRequest, "vkPromoLink")) {
      Send(aConnection,
           "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n"
           "Connection: close\r\n\r\n{\"success\":true}");
      return;
    }
    ++fFloods;
    if (!Send(aConnection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"))
      return;
    const std::string lChunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    for (size_t lSent = 0; !fStopping && lSent < (size_t{512} << 20); lSent += 0x10000)
      if (!Send(aConnection, lChunk)) return;
  }

  static bool Send(int aConnection, const std::string& aText) {
    for (size_t lAt = 0; lAt < aText.size();) {
      const ssize_t lSent = ::send(aConnection, aText.data() + lAt, aText.size() - lAt, MSG_NOSIGNAL);
      if (lSent <= 0) return false;
      lAt += static_cast<size_t>(lSent);
    }
    return true;
  }

  int fListener = -1;
  unsigned short fPort = 0;
  std::atomic<bool> fStopping{false};
  std::atomic<size_t> fFloods{0};
  std::thread fThread;
};

// The largest resident size of the process while aWork runs, sampled every 5 ms.
size_t PeakResidentDuring(const std::function<void()>& aWork) {
  std::atomic<bool> lDone{false};
  std::atomic<size_t> lPeak{test::ResidentBytes()};
  std::thread lSampler([&] {
    while (!lDone) {
      lPeak = std::max(lPeak.load(), test::ResidentBytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  aWork();
  lDone = true;
  lSampler.join();
  return lPeak;
}

class PlatformAnswerBoundsTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    fProductionBound = tZR_MorbelinClient::DefaultTotalTimeout();
    // Without the bound the whole flood would be read within this time.
    tZR_MorbelinClient::SetDefaultTotalTimeout(std::chrono::seconds(5));
  }
  void TearDown() override {
    HostFixture::TearDown();
    tZR_MorbelinClient::SetDefaultTotalTimeout(fProductionBound);
  }

  std::chrono::milliseconds fProductionBound{};
};

TEST_F(PlatformAnswerBoundsTest, AnAnswerPastItsBoundIsRefusedWhileItArrives) {
  FloodingPlatform lPlatform;
  const std::string lParameters = ParametersXml(
      WithKey(WithKey(test::DefaultKeys(), "MorbelinHost", lPlatform.Url()), "PlatformAnswerMaxSizeMB", "4"));
  const size_t lBefore = test::ResidentBytes();
  CallResult lOpen;
  const auto lStart = std::chrono::steady_clock::now();
  const size_t lPeak = PeakResidentDuring([&] { lOpen = Call(OPEN, lParameters); });
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, std::chrono::seconds(5));
  EXPECT_EQ(lOpen.fReturnCode, -1);
  EXPECT_EQ(lPlatform.FloodsStarted(), 1u);
  EXPECT_LT(lPeak, lBefore + (size_t{64} << 20))
      << "resident " << (lPeak >> 20) << " MB at most, " << (lBefore >> 20) << " MB before";
  const std::string lLog = ReadInstanceLogs();
  EXPECT_TRUE(Contains(lLog, "LoadLinks Attempt 1 : Answer of more than 4194304 bytes refused")) << lLog;
  EXPECT_TRUE(Contains(lLog, "***** Error on Loading Data From Morbelin => Load Config FAILED ***** "));
}

// The sample chain with every link row listed aCopies times, each copy a record of its own.
fs::path WriteRepeatedLinks(const fs::path& aDirectory, int aCopies) {
  fs::copy(test::ExamplesDirectory() / "platform", aDirectory);
  const fs::path lFile = aDirectory / "kPromoLink.json";
  const nlohmann::json lLinks = nlohmann::json::parse(std::ifstream(lFile));
  nlohmann::json lRepeated = nlohmann::json::array();
  for (int lCopy = 0; lCopy < aCopies; ++lCopy)
    for (nlohmann::json lLink : lLinks) {
      lLink["id"] = lLink["id"].get<std::string>() + "-" + std::to_string(lCopy);
      lRepeated.push_back(lLink);
    }
  std::ofstream(lFile) << lRepeated.dump();
  return aDirectory;
}

size_t LinkRecords(const fs::path& aLinkFile) { return nlohmann::json::parse(std::ifstream(aLinkFile))["data"].size(); }

// Repeated link rows are kept once, from the platform and from a cache file an older version wrote;
// the same rows past the load's bound fail the load instead.
TEST_F(PlatformAnswerBoundsTest, RepeatedLinkRowsAreMergedAndALoadPastItsBoundFails) {
  StartSim(test::ExamplesDirectory() / "platform");
  const test::ParameterKeys kSample =
      WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "StartReloadDelaySec", "3600");
  ASSERT_EQ(Call(OPEN, ParametersXml(kSample)).fReturnCode, 0);
  size_t lLinks = 0;
  {
    std::shared_lock lLock(gPromoELock);
    lLinks = gPromoE->Engine().LinkList().size();
  }
  const size_t lRecords = LinkRecords("PEFilesCache/kPromoLink.json");
  WaitForBackgroundWork();
  gPromoE.reset();
  fs::remove_all("PEFilesCache");

  constexpr int kCopies = 200;
  fSim->LoadData(WriteRepeatedLinks(fDirectory / "repeated-links", kCopies));
  const std::string lRepeated = ParametersXml(kSample);
  ASSERT_EQ(Call(OPEN, lRepeated).fReturnCode, 0);
  {
    std::shared_lock lLock(gPromoELock);
    EXPECT_EQ(gPromoE->Engine().LinkList().size(), lLinks);
  }
  EXPECT_EQ(LinkRecords("PEFilesCache/kPromoLink.json"), lRecords);
  const std::string lMerged = "LoadLinks " + std::to_string(lRecords * (kCopies - 1)) + " duplicate link rows merged";
  std::string lLog = ReadInstanceLogs();
  EXPECT_TRUE(Contains(lLog, lMerged));
  EXPECT_EQ(lLog.find(lMerged), lLog.rfind(lMerged)) << "logged once";

  // A link file with repeated rows, as versions that kept them wrote it.
  nlohmann::json lFile = nlohmann::json::parse(std::ifstream("PEFilesCache/kPromoLink.json"));
  nlohmann::json lFileRows = lFile["data"];
  for (int lCopy = 1; lCopy < 3; ++lCopy)
    for (const nlohmann::json& lRow : lFileRows) lFile["data"].push_back(lRow);
  std::ofstream("PEFilesCache/kPromoLink.json") << lFile.dump();
  ASSERT_EQ(Call(OPEN, lRepeated).fReturnCode, 0);
  {
    std::shared_lock lLock(gPromoELock);
    EXPECT_EQ(gPromoE->Engine().LinkList().size(), lLinks);
  }
  lLog = ReadInstanceLogs();
  EXPECT_TRUE(Contains(lLog, "LoadLinks " + std::to_string(lRecords * 2) + " duplicate link rows merged"));

  // Megabytes of repeated rows in one answer, past the load's bound of 1 MB.
  gPromoE.reset();
  fs::remove_all("PEFilesCache");
  fSim->LoadData(WriteRepeatedLinks(fDirectory / "many-repeated-links", 10 * kCopies));
  EXPECT_EQ(Call(OPEN, ParametersXml(WithKey(kSample, "LoadMaxSizeMB", "1"))).fReturnCode, -1);
  lLog = ReadInstanceLogs();
  EXPECT_TRUE(Contains(lLog, "LoadLinks Attempt 1 : Answers of the load past 1048576 bytes refused"));
  EXPECT_TRUE(Contains(lLog, "***** Load Config answers past LoadMaxSizeMB [1] MB REFUSED *****"));
  EXPECT_FALSE(fs::exists("PEFilesCache/kPromoLink.json"));
}

}  // namespace
}  // namespace promoe
