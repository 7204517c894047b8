/*
 * Runs the platform simulator as a child process and controls it over HTTP. The constructor starts
 * it and learns its port from the first line it prints; the methods that follow send their
 * requests through Admin, which turns any status other than 200 into an exception, and the
 * destructor stops the process. A separate helper writes a data directory without promotions.
 */
#include "PlatformSimProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/CurlHttpTransport.h"

// POSIX leaves this declaration to the program; the child is started with the same environment.
extern char** environ;

namespace promoe::test {

// A constructor that throws gets no destructor call, so the failure paths after the spawn must
// release the pipe or the process themselves.
tPlatformSim::tPlatformSim(const std::filesystem::path& aDataDirectory) {
  const char* lBinary = std::getenv("PROMOE_SIM");
  if (lBinary == nullptr) throw std::runtime_error("PROMOE_SIM is not set");
  int lPipe[2];
  if (pipe(lPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_adddup2(&lActions, lPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&lActions, lPipe[0]);
  const std::string lData = aDataDirectory.string();
  // The argument list must end in a null pointer, and lData must outlive the spawn because the
  // list points into it.
  std::vector<char*> lArgv{const_cast<char*>(lBinary),   const_cast<char*>("--data"), const_cast<char*>(lData.c_str()),
                           const_cast<char*>("--token"), const_cast<char*>(kToken),   nullptr};
  const int lError = posix_spawn(&fPid, lBinary, &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  // Without closing the parent's copy of the write end, fgets would see no end of file and would
  // wait forever if the child exited without printing.
  close(lPipe[1]);
  if (lError != 0) {
    close(lPipe[0]);
    fPid = -1;
    throw std::runtime_error(std::string("cannot start ") + lBinary);
  }
  // The stream takes over the descriptor, so fclose also closes the read end.
  FILE* lOut = fdopen(lPipe[0], "r");
  char lLine[256] = {};
  unsigned lPort = 0;
  // A matching line that ends in port 40123 sets fPort to 40123. Other output leaves it unset,
  // which the check for 0 below treats as a failed start.
  if (std::fgets(lLine, sizeof lLine, lOut) && std::sscanf(lLine, "listening on 127.0.0.1:%u", &lPort) == 1)
    fPort = static_cast<unsigned short>(lPort);
  std::fclose(lOut);
  if (fPort == 0) {
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
    throw std::runtime_error(std::string("platform-sim did not start: ") + lLine);
  }
}

// Waiting after the signal reaps the child, so no zombie process remains.
tPlatformSim::~tPlatformSim() {
  kill(fPid, SIGTERM);
  waitpid(fPid, nullptr, 0);
}

std::string tPlatformSim::Admin(const std::string& aMethod, const std::string& aPath, const std::string& aBody) const {
  CurlHttpTransport lTransport;
  HttpRequest lRequest;
  lRequest.fMethod = aMethod;
  lRequest.fUrl = Url() + aPath;
  lRequest.fBody = aBody;
  lRequest.fHeaders = {{"Content-Type", "application/json"}};
  const HttpResponse lAnswer = lTransport.Send(lRequest);
  if (lAnswer.fStatus != 200)
    throw std::runtime_error("admin " + aPath + " failed: " + lAnswer.fErrorText + lAnswer.fBody);
  return lAnswer.fBody;
}

// aTarget is a class such as kPromoLink, or "*" for all requests; aMilliseconds matters to the
// "delay" kind.
void tPlatformSim::Fault(const std::string& aKind, const std::string& aTarget, int aMilliseconds) {
  Admin("POST", "/_admin/fault", nlohmann::json{{"kind", aKind}, {"target", aTarget}, {"ms", aMilliseconds}}.dump());
}

void tPlatformSim::Reset() { Admin("POST", "/_admin/reset", ""); }

// Only the path is sent, not the files, so the simulator process must be able to read that
// directory itself.
void tPlatformSim::LoadData(const std::filesystem::path& aDataDirectory) {
  Admin("POST", "/_admin/data", nlohmann::json{{"dir", aDataDirectory.string()}}.dump());
}

nlohmann::json tPlatformSim::Journal() const { return nlohmann::json::parse(Admin("GET", "/_admin/journal", "")); }

nlohmann::json tPlatformSim::WebSocketState() const { return nlohmann::json::parse(Admin("GET", "/_admin/ws", "")); }

void tPlatformSim::PushReload(const std::string& aService, const std::vector<std::string>& aStores, int aRandomDelay) {
  Admin("POST", "/_admin/push",
        nlohmann::json{{"service", aService}, {"stores", aStores}, {"randomDelay", aRandomDelay}}.dump());
}

// Fetches the journal anew on each call and keeps its order. Entries lacking a command or class
// compare as empty text and are passed over rather than throwing.
std::vector<std::string> tPlatformSim::Records(const std::string& aCommand, const std::string& aClass) const {
  std::vector<std::string> lBodies;
  for (const nlohmann::json& lEntry : Journal())
    if (lEntry.value("command", "") == aCommand && lEntry.value("class", "") == aClass)
      lBodies.push_back(lEntry.value("body", ""));
  return lBodies;
}

void WriteEmptyDataset(const std::filesystem::path& aDirectory) {
  std::filesystem::create_directories(aDirectory);
  const std::map<std::string, std::string> lFiles = {
      {"_decode.json", R"({"filtertype": {"1": "List", "2": "Filter"}})"},
      {"kStore.json",
       R"([{"id": "st-1", "code": "S001"}, {"id": "st-2", "code": "S002"}, {"id": "st-3", "code": "S003"}])"},
  };
  // Each of these classes gets a valid empty array, so a request can be answered with no records.
  for (const char* lEmpty :
       {"kPromoLink", "kPromoCampaign", "kPromoCampaign_DateRanges", "kPromoDefinition", "kStore_OfficialPrices",
        "kSalesPriceGroup", "kPriceCalendar", "kLanguage", "kSalesChannel", "kStore_C", "kStore_C_ObjectList_L"})
    std::ofstream(aDirectory / (std::string(lEmpty) + ".json")) << "[]";
  for (const auto& [lName, lText] : lFiles) std::ofstream(aDirectory / lName) << lText;
}

}  // namespace promoe::test
