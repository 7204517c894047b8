/*
 * Plays the host towards the exports and gives each test a world of its own. Call turns UTF-8 text
 * into the exports' strings and frees what they return; the key and sample helpers build the XML
 * for it. HostFixture replaces state shared by the whole process: the current directory, the
 * instance, the reload times and the hooks for timing and WSS managers. TearDown undoes this in a
 * fixed order, ending background work before the things it uses. Members that read fSim need
 * StartSim or OpenDefault to have run first.
 */
#include "HostTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "base/BackgroundTaskRunner.h"
#include "base/DateTime.h"
#include "base/TextUtils.h"
#include "base/tZR_Application.h"
#include "instance/InstanceState.h"
#include "instance/ReloadPE.h"
#include "instance/WSSManagerStart.h"
#include "instance/kIN_PROMOE.h"
#include "support/SourceDirectory.h"

namespace promoe::test {

namespace {

// Takes over the string and frees it, so the caller must not touch the pointer again. NULL and an
// empty string both come back as "", and aNull tells them apart.
std::string Take(char16_t* aText, bool& aNull) {
  aNull = aText == nullptr;
  if (!aText) return std::string();
  const std::string lText = Utf16ToUtf8(std::u16string_view(aText, ZR_SysStringLen(aText)));
  ZR_SysFreeString(aText);
  return lText;
}

// A dataset of no links and three stores S001, S002 and S003 without price lists or languages: a
// load from it succeeds with an empty catalogue.
void WriteEmptyDataset(const std::filesystem::path& aDirectory) {
  std::filesystem::create_directories(aDirectory);
  const std::map<std::string, std::string> lFiles = {
      {"_decode.json", R"({"filtertype": {"1": "List", "2": "Filter"}})"},
      {"kStore.json",
       R"([{"id": "st-1", "code": "S001"}, {"id": "st-2", "code": "S002"}, {"id": "st-3", "code": "S003"}])"},
  };
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before a simulator reads them.
  for (const char* lEmpty :
       {"kPromoLink", "kPromoCampaign", "kPromoCampaign_DateRanges", "kPromoDefinition", "kStore_OfficialPrices",
        "kSalesPriceGroup", "kPriceCalendar", "kLanguage", "kSalesChannel", "kStore_C", "kStore_C_ObjectList_L"})
    std::ofstream(aDirectory / (std::string(lEmpty) + ".json")) << "[]";
  for (const auto& [lName, lText] : lFiles) std::ofstream(aDirectory / lName) << lText;
}

// A file that cannot be loaded gives an empty text instead of an error, so the failure shows in
// the call or check that uses it. Only the document element is printed, since an XML declaration
// may not stand inside the wrapper.
std::string WrappedExample(const std::filesystem::path& aFile, const std::string& aWrapper) {
  pugi::xml_document lDocument;
  if (!lDocument.load_file(aFile.c_str())) return std::string();
  std::ostringstream lText;
  lDocument.document_element().print(lText, "", pugi::format_raw);
  return "<" + aWrapper + ">" + lText.str() + "</" + aWrapper + ">";
}

size_t EntriesOf(const std::filesystem::path& aDirectory) {
  size_t lCount = 0;
  for ([[maybe_unused]] const auto& lEntry : std::filesystem::directory_iterator(aDirectory)) ++lCount;
  return lCount;
}

CallResult CallWithText(ExportFunction aFunction, const char16_t* aInput) {
  // Both start as NULL, so an output the export leaves untouched is reported as NULL and not as
  // garbage.
  char16_t* lResult = nullptr;
  char16_t* lErrorText = nullptr;
  CallResult lCall;
  lCall.fReturnCode = aFunction(aInput, &lResult, &lErrorText);
  lCall.fResult = Take(lResult, lCall.fResultNull);
  lCall.fErrorText = Take(lErrorText, lCall.fErrorTextNull);
  return lCall;
}

}  // namespace

CallResult Call(ExportFunction aFunction, const char* aInput) {
  // NULL must reach the export as NULL; converting it would need a string to read from.
  if (!aInput) return CallWithText(aFunction, nullptr);
  // The converted text is a temporary that lives until the end of this statement, and so for the
  // whole call.
  return CallWithText(aFunction, Utf8ToUtf16(aInput).c_str());
}

CallResult Call(ExportFunction aFunction, const std::u16string& aInput) {
  return CallWithText(aFunction, aInput.c_str());
}

ParameterKeys DefaultKeys() {
  return {{"MorbelinHost", "http://127.0.0.1:9"},
          {"MorbelinEnvironment", "test"},
          {"MorbelinBearer", "bearer-secret-0123456789"},
          {"Store", "S001"},
          {"NrPastDaysLoaded", "30"},
          {"NrRetry", "0"}};
}

// Works on a copy, so the caller's keys stay as they were and calls can be nested. A known name
// keeps its place and gets the new value; a new name goes to the end.
ParameterKeys WithKey(ParameterKeys aKeys, const std::string& aName, const std::string& aValue) {
  const auto lKey = std::find_if(aKeys.begin(), aKeys.end(), [&](const auto& aKey) { return aKey.first == aName; });
  if (lKey != aKeys.end())
    lKey->second = aValue;
  else
    aKeys.emplace_back(aName, aValue);
  return aKeys;
}

ParameterKeys WithoutKey(ParameterKeys aKeys, const std::string& aName) {
  std::erase_if(aKeys, [&](const auto& aKey) { return aKey.first == aName; });
  return aKeys;
}

// Names and values go in as they are, without escaping, so a value with markup characters must
// already be written as XML.
std::string ParametersXml(const ParameterKeys& aKeys) {
  std::string lXml = "<Driver><Parameters>";
  for (const auto& [lName, lValue] : aKeys) lXml += "<" + lName + ">" + lValue + "</" + lName + ">";
  return lXml + "</Parameters></Driver>";
}

std::string ApplicationLogFile() { return Application().GetLogFileName(); }

std::string SampleBasketInput(const std::string& aName) {
  return WrappedExample(ExamplesDirectory() / "baskets" / aName, "ApplyPromo");
}

std::string SampleRequestInput(const std::string& aName) {
  return WrappedExample(ExamplesDirectory() / "requests" / aName, "Request");
}

std::filesystem::path WriteChangedSampleChain(const std::filesystem::path& aDirectory) {
  // Without options this copies the files but not what lies in subdirectories, creates the target
  // directory if needed, and throws if a file is already there.
  std::filesystem::copy(ExamplesDirectory() / "platform", aDirectory);
  const std::filesystem::path lFile = aDirectory / "kPromoDefinition.json";
  nlohmann::json lDefinitions = nlohmann::json::parse(std::ifstream(lFile));
  // The percentage of 30 is the mark by which Served tells the changed catalogue from the sample
  // one, so the two must stay equal.
  for (nlohmann::json& lDefinition : lDefinitions)
    if (lDefinition["code"] == "WEEKEND-FRUIT-15") lDefinition["benefits"][0]["percentage"] = 30;
  std::ofstream(lFile) << lDefinitions.dump(1);
  return aDirectory;
}

const char* Name(tkCatalogue aCatalogue) {
  switch (aCatalogue) {
    case tkCatalogue::None:
      return "none";
    case tkCatalogue::Earlier:
      return "the earlier catalogue";
    case tkCatalogue::New:
      return "the new catalogue";
  }
  return "";
}

tkCatalogue Served() {
  // Held to the end of the function, because the list and the iterator below point into the
  // instance.
  std::shared_lock lLock(gPromoELock);
  // No instance, no links and a missing fruit promotion all count as None. With the promotion
  // present, a first benefit of 30 means New and any other percentage Earlier.
  if (!gPromoE || gPromoE->Engine().LinkList().empty()) return tkCatalogue::None;
  const auto& lDefinitions = gPromoE->Engine().PromoDefinitionList();
  const auto lFruit = lDefinitions.find("WEEKEND-FRUIT-15");
  if (lFruit == lDefinitions.end()) return tkCatalogue::None;
  return lFruit->second->fBenefitList.at(0).fPercentage == Currency::FromInt(30) ? tkCatalogue::New
                                                                                 : tkCatalogue::Earlier;
}

size_t ThreadCount() { return EntriesOf("/proc/self/task"); }

// The listing itself needs an open descriptor, which is counted too. It adds the same to each
// count, so compare two counts rather than rely on one.
size_t DescriptorCount() { return EntriesOf("/proc/self/fd"); }

size_t ResidentBytes() {
  std::ifstream lStatm("/proc/self/statm");
  size_t lSize = 0;
  size_t lResident = 0;
  // The second figure is the resident size in pages: 1,000 pages of 4,096 bytes make 4,096,000
  // bytes. If the file cannot be read the result is 0.
  lStatm >> lSize >> lResident;
  return lResident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Gives one number per connection, that of its services, so the size of the vector is the number
// of connections.
std::vector<size_t> SubscribedConnections(const PlatformSimChildProcess& aSim) {
  const nlohmann::json lState = aSim.WebSocketState();
  std::vector<size_t> lServices;
  for (const auto& lConnection : lState["connections"]) lServices.push_back(lConnection["services"].size());
  return lServices;
}

std::filesystem::path ExamplesDirectory() {
  // The environment variable wins over the source tree, so the tests can run against examples kept
  // elsewhere.
  if (const char* lFromTest = std::getenv("PROMOE_EXAMPLES")) return lFromTest;
  return SourceDirectory() / "examples";
}

std::string ReadFile(const std::filesystem::path& aPath) {
  // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty text.
  std::ifstream lFile(aPath, std::ios::binary);
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

void HostFixture::SetUp() {
  fPreviousDirectory = std::filesystem::current_path();
  std::string lTemplate = (std::filesystem::temp_directory_path() / "promoe_host_XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable string, and fDirectory is
  // set only afterwards.
  ASSERT_NE(mkdtemp(lTemplate.data()), nullptr);
  fDirectory = lTemplate;
  std::filesystem::current_path(fDirectory);
  gPromoE.reset();
  LastMorbelinDownDateTime = DateTime();
  ProgrammedReloadDateTime = DateTime();
  // The hooks hold the shared recorder and not the fixture, so a background thread that still has
  // one cannot be left with a dangling pointer.
  const std::shared_ptr<RecordedTiming> lTiming = fTiming;
  // The first hook answers with the number the test has chosen; the second notes the duration and
  // returns true at once, so no test really waits. The lock is needed because reloads may call
  // them from other threads.
  SetReloadTiming({[lTiming](int32_t aLimit) {
                     std::lock_guard lGuard(lTiming->fLock);
                     lTiming->fRandomLimits.push_back(aLimit);
                     return lTiming->fRandomSeconds;
                   },
                   [lTiming](std::chrono::milliseconds aDuration) {
                     std::lock_guard lGuard(lTiming->fLock);
                     lTiming->fSleeps.push_back(aDuration);
                     return true;
                   }});
  // Notes what a manager would be started with and starts none.
  SetWSSManagerFactory([lManagers = fManagers](const WSSManagerStart& aStart) {
    std::lock_guard lGuard(lManagers->fLock);
    lManagers->fStarts.push_back(aStart);
  });
}

void HostFixture::TearDown() {
  // Background work and the instance's log write relative to the current directory: end them first.
  WaitForBackgroundWork();
  // Empties the slot and lets go at once of what Keep hands back, while the instance and the
  // simulator still exist.
  BackgroundTasks().Keep(kWSSManagerSlot, nullptr).reset();
  gPromoE.reset();
  SetReloadTiming({});
  SetWSSManagerFactory({});
  fSim.reset();
  LastMorbelinDownDateTime = DateTime();
  ProgrammedReloadDateTime = DateTime();
  // The process leaves the temporary directory before it is deleted, or it would be left standing
  // in a directory that is gone.
  std::filesystem::current_path(fPreviousDirectory);
  std::filesystem::remove_all(fDirectory);
}

PlatformSimChildProcess& HostFixture::StartSim() {
  WriteEmptyDataset(fDirectory / "dataset");
  return StartSim(fDirectory / "dataset");
}

PlatformSimChildProcess& HostFixture::StartSim(const std::filesystem::path& aDataDirectory) {
  // Ends the old simulator before the new one is made; the assignment alone would have both
  // running for a moment. A reference from an earlier StartSim is no longer valid after this.
  fSim.reset();
  fSim = std::make_unique<PlatformSimChildProcess>(aDataDirectory);
  return *fSim;
}

ParameterKeys HostFixture::SimKeys() const {
  ParameterKeys lKeys = WithKey(DefaultKeys(), "MorbelinHost", fSim->Url());
  lKeys = WithKey(lKeys, "MorbelinBearer", PlatformSimChildProcess::kToken);
  return WithKey(lKeys, "MorbelinEnvironment", PlatformSimChildProcess::kEnvironment);
}

// Keeps a simulator the test has already started, so another dataset can be chosen first. The
// ASSERT leaves only this function: after a failed OPEN the test itself runs on.
void HostFixture::OpenDefault() {
  if (!fSim) StartSim();
  const CallResult lOpen = Call(OPEN, ParametersXml(SimKeys()));
  ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
}

void HostFixture::WaitForBackgroundWork() { BackgroundTasks().WaitIdle(); }

std::string HostFixture::ReadInstanceLogs() {
  WaitForBackgroundWork();
  // Reading the logs ends the instance, so a test must OPEN again before it makes further
  // transaction calls. Several logs are joined in the order of the directory listing, which is not
  // fixed.
  gPromoE.reset();
  std::string lText;
  const std::filesystem::path lDirectory = fDirectory / "LogFiles" / "PromoEngine";
  if (!std::filesystem::is_directory(lDirectory)) return lText;
  for (const auto& lEntry : std::filesystem::directory_iterator(lDirectory))
    if (lEntry.path().filename().string().starts_with("kIN_PROMOE_")) lText += ReadFile(lEntry.path());
  return lText;
}

std::vector<nlohmann::json> HostFixture::Actions(const std::string& aAction) const {
  std::vector<nlohmann::json> lActions;
  for (const std::string& lText : fSim->Records("PerformInsert", "kPromoEngineServerActions")) {
    nlohmann::json lRecord = nlohmann::json::parse(lText);
    // An empty aAction selects every record; a record without an action counts as having an empty
    // one.
    if (aAction.empty() || lRecord.value("action", "") == aAction) lActions.push_back(std::move(lRecord));
  }
  return lActions;
}

// Returns the records as the text that was sent, where Actions gives them parsed. An empty aAction
// is no wildcard here: it matches only records whose action is empty or absent.
std::vector<std::string> HostFixture::ActionTexts(const std::string& aAction) const {
  std::vector<std::string> lTexts;
  for (const std::string& lText : fSim->Records("PerformInsert", "kPromoEngineServerActions"))
    if (nlohmann::json::parse(lText).value("action", "") == aAction) lTexts.push_back(lText);
  return lTexts;
}

std::vector<std::string> HostFixture::ServerStates() const {
  return fSim->Records("PerformPatch", "kPromoEngineServer");
}

}  // namespace promoe::test
