#include "PushSim.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/CurlHttpTransport.h"

extern char** environ;

namespace promoe {

PushSim::PushSim(const std::filesystem::path& aDataDirectory, const std::string& aToken, unsigned short aPort) {
  const char* lBinary = std::getenv("PROMOE_SIM");
  if (lBinary == nullptr || *lBinary == '\0') return;
  std::filesystem::create_directories(aDataDirectory);
  std::ofstream(aDataDirectory / "kStore.json")
      << R"([{"id":"s1","code":"S1"},{"id":"s2","code":"S2"},{"id":"s3","code":"S3"}])";
  // posix_spawn rather than fork: the test process runs other threads (log writers, transports).
  int lPipe[2];
  if (::pipe(lPipe) != 0) return;
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_adddup2(&lActions, lPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&lActions, lPipe[0]);
  const std::string lData = aDataDirectory.string();
  const std::string lPort = std::to_string(aPort);
  std::vector<char*> lArguments{const_cast<char*>(lBinary),      const_cast<char*>("--data"),
                                const_cast<char*>(lData.c_str()), const_cast<char*>("--token"),
                                const_cast<char*>(aToken.c_str()), const_cast<char*>("--port"),
                                const_cast<char*>(lPort.c_str()), nullptr};
  if (posix_spawn(&fPid, lBinary, &lActions, nullptr, lArguments.data(), environ) != 0) fPid = -1;
  posix_spawn_file_actions_destroy(&lActions);
  ::close(lPipe[1]);
  if (FILE* lOutput = ::fdopen(lPipe[0], "r")) {
    unsigned lPort = 0;
    char lLine[256] = {};
    if (std::fgets(lLine, sizeof lLine, lOutput) && std::sscanf(lLine, "listening on 127.0.0.1:%u", &lPort) == 1) {
      fPort = static_cast<unsigned short>(lPort);
    }
    std::fclose(lOutput);
  } else {
    ::close(lPipe[0]);
  }
}

PushSim::~PushSim() {
  if (fPid <= 0) return;
  ::kill(fPid, SIGTERM);
  ::waitpid(fPid, nullptr, 0);
}

std::string PushSim::Admin(const std::string& aMethod, const std::string& aPath, const std::string& aBody) const {
  static CurlHttpTransport sTransport;
  HttpRequest lRequest;
  lRequest.fMethod = aMethod;
  lRequest.fUrl = HttpUrl() + aPath;
  lRequest.fBody = aBody;
  lRequest.fHeaders = {{"Content-Type", "application/json"}};
  const HttpResponse lAnswer = sTransport.Send(lRequest);
  if (lAnswer.fStatus != 200) {
    throw std::runtime_error(aPath + ": " + std::to_string(lAnswer.fStatus) + " " + lAnswer.fErrorText + lAnswer.fBody);
  }
  return lAnswer.fBody;
}

nlohmann::json PushSim::Notifications() const { return nlohmann::json::parse(Admin("GET", "/_admin/ws", "")); }

std::vector<nlohmann::json> PushSim::Received(const std::string& aMethod) const {
  std::vector<nlohmann::json> lFrames;
  const nlohmann::json lNotifications = Notifications();
  for (const auto& lMessage : lNotifications["messages"]) {
    if (lMessage["method"] == aMethod) lFrames.push_back(nlohmann::json::parse(lMessage["text"].get<std::string>()));
  }
  return lFrames;
}

size_t PushSim::Push(const std::string& aBody) const {
  return nlohmann::json::parse(Admin("POST", "/_admin/push", aBody))["data"]["delivered"].get<size_t>();
}

void PushSim::Drop() const { Admin("POST", "/_admin/drop", ""); }

void PushSim::Fault(const std::string& aKind, const std::string& aTarget) const {
  Admin("POST", "/_admin/fault", nlohmann::json({{"kind", aKind}, {"target", aTarget}}).dump());
}

nlohmann::json PushSim::Journal() const { return nlohmann::json::parse(Admin("GET", "/_admin/journal", "")); }

bool WaitUntil(const std::function<bool()>& aCondition, std::chrono::milliseconds aLimit) {
  const auto lDeadline = std::chrono::steady_clock::now() + aLimit;
  while (!aCondition()) {
    if (std::chrono::steady_clock::now() >= lDeadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace promoe
