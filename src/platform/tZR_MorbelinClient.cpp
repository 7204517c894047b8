#include "platform/tZR_MorbelinClient.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/DateTime.h"
#include "base/HostInfo.h"
#include "base/TextUtils.h"
#include "base/Utf8Path.h"
#include "base/tZR_Application.h"
#include "base/tZR_LogRetention.h"
#include "base/tZR_LogWriter.h"
#include "base/tZR_MessageType.h"
#include "platform/QuoteViewText.h"
#include "platform/SystemHttpTransport.h"
#include "platform/TokenMask.h"
#include "platform/UrlEncoding.h"
#include "platform/ViewToTable.h"

namespace promoe {

namespace {

using nlohmann::json;

// Separates the statements of a view text, one "view" line followed by its "viewcolumn" lines.
constexpr const char* kCrLf = "\r\n";
// Limit written into maxrecord(...) by the view calls whose caller gives none.
constexpr int32_t kAllRecords = 1000000;
// Limit used when a caller passes 0 records; a separate, smaller value than kAllRecords.
constexpr int32_t kDefaultMaxRecords = 100000;
constexpr auto kRetryPause = std::chrono::milliseconds(100);
// Bound in bytes on the whole path of a diagnostic file. Only the file name is shortened to meet
// it, not the directory.
constexpr size_t kMaxDiagnosticPath = 256;

// Swaps single characters, so the length stays the same. Used to turn "/" into "_" in log names
// and "." into "_" in column names.
std::string ReplaceAll(std::string aText, char aFrom, char aTo) {
  std::replace(aText.begin(), aText.end(), aFrom, aTo);
  return aText;
}

// A ready query ("a=b&c=d"): names and values encoded, "&" and "=" kept.
std::string EncodeQuery(const std::string& aQuery) {
  std::string lResult;
  size_t lStart = 0;
  while (lStart <= aQuery.size()) {
    size_t lEnd = std::min(aQuery.find('&', lStart), aQuery.size());
    std::string_view lPair = std::string_view(aQuery).substr(lStart, lEnd - lStart);
    // Only the first "=" separates name from value. In "a=x=y&b" the pairs are "a" with value
    // "x=y", and "b" without a value, which gets no "=" added. The later "=" is handed to the
    // encoder as part of the value.
    size_t lEquals = lPair.find('=');
    lResult += UrlEncodeComponent(lPair.substr(0, lEquals));
    if (lEquals != std::string_view::npos) lResult += "=" + UrlEncodeComponent(lPair.substr(lEquals + 1));
    if (lEnd == aQuery.size()) break;
    // Written only when another "&" was found, so "a=1&" keeps its trailing separator and then
    // adds an empty pair.
    lResult += '&';
    lStart = lEnd + 1;
  }
  return lResult;
}

// The Boolean member aName, or the first of the alternatives present; nullopt when none is a Boolean.
std::optional<bool> BooleanMember(const json& aObject, std::initializer_list<const char*> aNames) {
  for (const char* lName : aNames) {
    auto lMember = aObject.find(lName);
    if (lMember != aObject.end()) {
      if (lMember->is_boolean()) return lMember->get<bool>();
      // The first name present decides, even with a wrong type: {"success":"yes","Success":true}
      // gives nullopt, not true.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Tries the names in order and returns the first member found, whatever its type. The pointer
// refers into aObject and is valid only while that object lives unchanged. A value that is not a
// JSON object gives null, because find then returns end().
const json* Member(const json& aObject, std::initializer_list<const char*> aNames) {
  for (const char* lName : aNames) {
    auto lMember = aObject.find(lName);
    if (lMember != aObject.end()) return &*lMember;
  }
  return nullptr;
}

// Lets callers accept a member whether it is sent as text or as a number: "200" and 200 both give
// the text 200. A null gives an empty text instead of the word null; objects and arrays give their
// JSON text.
std::string TextOf(const json& aValue) {
  if (aValue.is_string()) return aValue.get<std::string>();
  if (aValue.is_null()) return {};
  return aValue.dump();
}

// The "statusCode" text of a login or logout answer; -1 when it is not a number.
int32_t StatusCode(const std::string& aText) {
  int32_t lCode = 0;
  auto [lEnd, lError] = std::from_chars(aText.data(), aText.data() + aText.size(), lCode);
  // Both tests are needed: from_chars stops at the first character it cannot use, so "200 OK"
  // would otherwise pass as 200. An empty text or a number beyond 32 bits also ends as -1.
  return lError == std::errc() && lEnd == aText.data() + aText.size() ? lCode : -1;
}

// Shared by all clients and outside their mutexes, so it is atomic. Holds a plain millisecond
// count.
std::atomic<int64_t> gDefaultTotalTimeoutMs{60000};

}  // namespace

// The default timeout is read once here. A later SetDefaultTotalTimeout changes clients made
// afterwards, not this one.
tZR_MorbelinClient::tZR_MorbelinClient(std::unique_ptr<IHttpTransport> aTransport)
    : fTransport(aTransport ? std::move(aTransport) : NewSystemHttpTransport()),
      fDiagnosticRoot(GetHostDirectory()),
      fTotalTimeout(DefaultTotalTimeout()) {}

std::chrono::milliseconds tZR_MorbelinClient::DefaultTotalTimeout() {
  return std::chrono::milliseconds(gDefaultTotalTimeoutMs.load());
}

void tZR_MorbelinClient::SetDefaultTotalTimeout(std::chrono::milliseconds aValue) {
  gDefaultTotalTimeoutMs.store(aValue.count());
}

tZR_MorbelinClient::~tZR_MorbelinClient() = default;

void tZR_MorbelinClient::SetServerURL(std::string aValue) {
  if (!aValue.empty() && aValue.back() == '/') aValue.pop_back();
  fServerURL = std::move(aValue);
}

std::string tZR_MorbelinClient::RestAddress(const std::string& aService, const std::string& aParameter,
                                            const std::string& aId, const std::string& aFilter, bool aUseID,
                                            bool aForceID, bool aWriteFilter) const {
  const std::string lPrefix = fAPIVersion == 2 ? "/V2.0/api/" : "/api/";
  // The environment and the record's id come from outside the code: each stays one segment, so that
  // no value can name another resource of the platform.
  std::string lAddress =
      fToken.empty() ? fServerURL + lPrefix : fServerURL + "/" + UrlEncodeSegment(fEnvironment) + lPrefix;
  lAddress += UrlEncodePath(aService);
  if (!aParameter.empty()) lAddress += (aService.empty() ? "" : "/") + UrlEncodePath(aParameter);
  if (!aId.empty()) {
    if (lAddress.back() != '/') lAddress += '/';
    lAddress += UrlEncodeSegment(aId);
  }
  if (!aFilter.empty()) {
    while (lAddress.back() == '/') lAddress.pop_back();
    lAddress += aWriteFilter ? "?filter=" + UrlEncodeComponent(aFilter) : "?" + EncodeQuery(aFilter);
    if (aUseID) lAddress += "&showids=true";
  } else if (aUseID && aForceID) {
    lAddress += "?showids=true&forceid=true";
  } else if (aUseID) {
    lAddress += "?showids=true";
  } else if (aForceID) {
    lAddress += "?forceid=true";
  }
  return lAddress;
}

std::string tZR_MorbelinClient::CommandAddress(const std::string& aService, const std::string& aParameters) const {
  const std::string lBase = fToken.empty() ? fServerURL : fServerURL + "/" + UrlEncodeSegment(fEnvironment);
  // Service, space and parameters are encoded together as the single value of "commands", so an
  // "&" or "=" in a parameter cannot start another query field.
  return lBase + "/v2.0/execservice.vcmd?commands=" + UrlEncodeComponent(aService + " " + aParameters);
}

HttpResponse tZR_MorbelinClient::Send(const std::string& aMethod, const std::string& aUrl, Headers aHeaders,
                                      std::string aBody, bool aWithToken) {
  HttpRequest lRequest;
  lRequest.fMethod = aMethod;
  lRequest.fUrl = aUrl;
  lRequest.fHeaders = std::move(aHeaders);
  if (aWithToken && !fToken.empty()) lRequest.fHeaders.emplace_back("Authorization", "Bearer " + fToken);
  lRequest.fBody = std::move(aBody);
  lRequest.fConnectTimeout = fConnectTimeout;
  lRequest.fTotalTimeout = fTotalTimeout;
  lRequest.fCaFile = fCaFile;
  lRequest.fAbort = fAbort;
  lRequest.fMaxBodyBytes = kDefaultMaxAnswerBytes;
  try {
    HttpResponse lResponse = fTransport->Send(lRequest);
    if (!lResponse.TransportFailed() && lResponse.fStatus <= 0) lResponse.fErrorText = "No HTTP status received";
    return lResponse;
  } catch (const std::exception& e) {
    HttpResponse lResponse;
    lResponse.fErrorText = e.what();
    return lResponse;
  }
}

// Stores code and message together and masks the token before the message becomes readable through
// LastResultMessage. Despite its name it also records the outcome of a successful login, with code
// 200.
void tZR_MorbelinClient::SetFailure(int32_t aCode, const std::string& aMessage) {
  fLastResultCode = aCode;
  fLastResultMessage = RedactToken(aMessage, fToken);
}

// Judges a REST answer in order: HTTP status, readable JSON, then the body's own verdict. The body
// is kept in fLastResponse before any test, so a refused answer can still be read there.
// fLastStatus is not touched, as it belongs to commands and logins.
bool tZR_MorbelinClient::CheckResponse(const HttpResponse& aAnswer) {
  fLastResultMessage.clear();
  fLastResultCode = 0;
  fLastResponse = aAnswer.fBody;
  if (aAnswer.fStatus != 200) {
    SetFailure(aAnswer.fStatus, aAnswer.fStatusText);
    return false;
  }
  fLastResultCode = 200;
  json lBody;
  try {
    lBody = json::parse(aAnswer.fBody);
  } catch (const json::exception& e) {
    SetFailure(-1, e.what());
    return false;
  }
  // A top-level array or plain value has no members that could report an error, so status 200 is
  // enough.
  if (!lBody.is_object()) return true;
  const json* lError = Member(lBody, {"error", "Error"});
  // Without a "success" member, the mere presence of "error" means failure. When "success" is
  // present it overrides that: {"success":true,"error":{}} passes, and a "success" that is not a
  // Boolean fails.
  bool lSuccess = lError == nullptr;
  if (Member(lBody, {"success", "Success"})) lSuccess = BooleanMember(lBody, {"success", "Success"}).value_or(false);
  if (!lSuccess && lError && lError->is_object()) {
    const json* lMessage = Member(*lError, {"message", "Message"});
    SetFailure(-1, lMessage ? TextOf(*lMessage) : "Unknown Error");
    // Must follow SetFailure, which sets -1. An integer code from the platform replaces it; a code
    // sent as text leaves -1 in place.
    const json* lCode = Member(*lError, {"code", "Code"});
    if (lCode && lCode->is_number_integer()) fLastResultCode = lCode->get<int32_t>();
  }
  return lSuccess;
}

bool tZR_MorbelinClient::Get(const std::string& aService, const std::string& aParameter, const std::string& aId,
                             const std::string& aFilter, bool aUseID, bool aForceID, int32_t aRetries,
                             bool aWriteFilter) {
  auto lLock = Guard();
  const std::string lUrl = RestAddress(aService, aParameter, aId, aFilter, aUseID, aForceID, aWriteFilter);
  LogInfo("URL: " + lUrl);
  const std::string lSuffix = ReplaceAll(aService, '/', '_') + "_" + aParameter + "_" + aId;
  for (int32_t lAttempt = 1;; ++lAttempt) {
    WriteLog("Get_Request_" + lSuffix, std::string());
    const HttpResponse lAnswer = Send("GET", lUrl, {}, std::string(), /*aWithToken=*/true);
    if (!lAnswer.TransportFailed()) {
      WriteLog("Get_Response_" + lSuffix, lAnswer.fBody);
      return CheckResponse(lAnswer);
    }
    SetFailure(-1, lAnswer.fErrorText);
    WriteLog("Get_Response_" + aService + "_" + aParameter + "_" + aId + "_ERR_Try" + std::to_string(lAttempt),
             lAnswer.fErrorText);
    if (lAttempt >= aRetries) return false;
    std::this_thread::sleep_for(kRetryPause);
  }
}

bool tZR_MorbelinClient::ExecService(const std::string& aService, const std::string& aParameters,
                                     const std::string& aPayload, std::string& aData, const std::string& aContentType) {
  auto lLock = Guard();
  fLastStatus = tZR_MorbelinCallStatus::vcs_error;
  fLastResultCode = 0;
  fLastResultMessage.clear();
  const std::string lName = aService + "_" + aParameters;
  Headers lHeaders;
  if (!aContentType.empty()) lHeaders.emplace_back("Content-Type", aContentType);
  WriteLog("ExecService_Request_" + lName, aPayload);
  const HttpResponse lAnswer =
      Send("POST", CommandAddress(aService, aParameters), std::move(lHeaders), aPayload, /*aWithToken=*/true);
  if (lAnswer.TransportFailed()) {
    WriteLog("ExecService_Error_" + lName, lAnswer.fErrorText);
    SetFailure(-1, lAnswer.fErrorText);
    return false;
  }
  WriteLog("ExecService_Response_" + lName, lAnswer.fBody);
  if (lAnswer.fStatus != 200) {
    SetFailure(lAnswer.fStatus, lAnswer.fStatusText);
    return false;
  }
  fLastResultCode = 200;
  const json lBody = json::parse(lAnswer.fBody, nullptr, false);
  auto lSuccess = lBody.is_object() ? lBody.find("success") : lBody.end();
  if (!lBody.is_object() || lSuccess == lBody.end() || !lSuccess->is_boolean()) {
    throw std::runtime_error("ExecService " + aService + ": answer is not a JSON object with \"success\"");
  }
  if (lSuccess->get<bool>()) {
    auto lData = lBody.find("data");
    if (lData == lBody.end()) {
      aData = lAnswer.fBody;
    } else if (lData->is_object() || lData->is_array()) {
      aData = lData->dump();
    } else if (lData->is_string()) {
      aData = lData->get<std::string>();
    } else {
      aData.clear();
    }
  } else if (auto lError = lBody.find("error"); lError != lBody.end()) {
    SetFailure(0, lError->is_object() ? lError->dump() : lError->is_string() ? lError->get<std::string>() : "");
    return false;
  }
  fLastStatus = tZR_MorbelinCallStatus::vcs_ok;
  return true;
}

bool tZR_MorbelinClient::ExecCommand(const std::string& aCommand, const std::string& aArguments,
                                     const std::string& aPayload, const std::function<void(const json&)>& aRead) {
  fLastStatus = tZR_MorbelinCallStatus::vcs_error;
  fLastResultCode = 0;
  fLastResultMessage.clear();
  Headers lHeaders = {{"Content-Type", "application/json"}, {"Accept-Charset", "UTF-8"}};
  const bool lPost = !aPayload.empty();
  const std::string lName = lPost ? aCommand + "_" + aArguments : aCommand;
  WriteLog(aCommand + "_Request_" + lName, lPost ? aPayload : aArguments);
  const HttpResponse lAnswer = Send(lPost ? "POST" : "GET", CommandAddress(aCommand, aArguments), std::move(lHeaders),
                                    aPayload, /*aWithToken=*/true);
  if (lAnswer.TransportFailed()) {
    SetFailure(-1, lAnswer.fErrorText);
    return false;
  }
  WriteLog(aCommand + "_Response_" + lName, lAnswer.fBody);
  if (lAnswer.fStatus != 200) {
    SetFailure(lAnswer.fStatus, lAnswer.fStatusText);
    return false;
  }
  fLastResultCode = 200;
  const json lBody = json::parse(lAnswer.fBody, nullptr, false);
  const bool lSuccess = lBody.is_object() && BooleanMember(lBody, {"success"}).value_or(false);
  if (lSuccess) {
    try {
      aRead(lBody.at("data"));
    } catch (const std::exception& e) {
      SetFailure(0, e.what());
    }
  } else {
    std::string lMessage;
    if (auto lError = lBody.is_object() ? lBody.find("error") : lBody.end(); lError != lBody.end()) {
      const json* lInner = lError->is_object() ? Member(*lError, {"message"}) : nullptr;
      lMessage = lInner ? TextOf(*lInner) : lError->is_string() ? lError->get<std::string>() : "";
    }
    SetFailure(0, lMessage);
  }
  if (fLastResultCode != 200) return false;
  fLastStatus = tZR_MorbelinCallStatus::vcs_ok;
  return true;
}

bool tZR_MorbelinClient::ProcessCustomView(const std::string& aViewText, std::unique_ptr<ViewTable>& aData,
                                           bool aSmartView) {
  auto lLock = Guard();
  const std::string lArguments = "maxrecord(" + std::to_string(kAllRecords) + ")" + (aSmartView ? " smart(true)" : "");
  return ExecCommand("processcustomview", lArguments, aViewText,
                     [&aData](const json& aView) { aData = ViewToTable(aView); });
}

bool tZR_MorbelinClient::ProcessCustomView(const std::string& aViewText, std::vector<std::string>& aData,
                                           bool aSmartView) {
  auto lLock = Guard();
  const std::string lArguments = "maxrecord(" + std::to_string(kAllRecords) + ")" + (aSmartView ? " smart(true)" : "");
  return ExecCommand("processcustomview", lArguments, aViewText, [this, &aData](const json& aView) {
    // Codes are gathered in a local list and moved out only when all records were read, so a bad
    // record leaves the caller's list as it was.
    std::vector<std::string> lCodes;
    try {
      for (const json& lRecord : aView.at("records")) lCodes.push_back(TextOf(lRecord.at("Code")));
    } catch (const std::exception& e) {
      // The list size is the zero-based position of the record that failed: if the third record
      // lacks "Code", the file says Record:2. The rethrow lets ExecCommand turn the exception into
      // a failure with code 0.
      WriteLog("int_ProcessView_Response_Error",
               "Exception:" + std::string(e.what()) + "|Record:" + std::to_string(lCodes.size()));
      throw;
    }
    aData = std::move(lCodes);
  });
}

bool tZR_MorbelinClient::ProcessCustomView(int32_t aMaxRecords, int32_t aStartFrom, const std::string& aViewText,
                                           std::unique_ptr<ViewTable>& aData, bool aSmartView) {
  auto lLock = Guard();
  const std::string lArguments = "maxrecord(" + std::to_string(aMaxRecords == 0 ? kDefaultMaxRecords : aMaxRecords) +
                                 ")" + " Start(" + std::to_string(aStartFrom) + ")" +
                                 (aSmartView ? " smart(true)" : "");
  return ExecCommand("processcustomview", lArguments, aViewText,
                     [&aData](const json& aView) { aData = ViewToTable(aView); });
}

bool tZR_MorbelinClient::ClusterObjectsView(const std::string& aClassName, const std::string& aClusterCode,
                                            bool aSmartView, std::string& aView, std::string& aMemberPrefix) {
  const std::string lClusterView =
      "view name(vk" + aClassName + "_Cluster) class(" + aClassName + "_C) filter(field(code) eq('" +
      QuoteViewText(aClusterCode) + "'))" + kCrLf + "viewcolumn name(id) reference(id)" + kCrLf +
      "viewcolumn name(type) reference(decode(filtertype))" + kCrLf + "viewcolumn name(filter) reference(filter)";
  std::unique_ptr<ViewTable> lCluster;
  if (!ProcessCustomView(1, 0, lClusterView, lCluster, aSmartView)) return false;
  // Without its record a cluster has no filter; an empty one would select every object of the class.
  if (lCluster->Eof()) {
    SetFailure(0, "Cluster " + aClusterCode + " not found");
    return false;
  }
  // A record without a column this kind of cluster needs is refused like any unreadable answer.
  try {
    if (LowerCase(lCluster->AsString("type")) == "list") {
      aView = "view name(vk" + aClassName + "_Objs) class(" + aClassName +
              "_C_ObjectList_L) filter(field(parentid) eq('" + QuoteViewText(lCluster->AsString("id")) + "'))" + kCrLf +
              "viewcolumn name(Id) reference(childid)";
      aMemberPrefix = "childid.";
    } else {
      aView = "view name(vk" + aClassName + "_Objs) class(" + aClassName + ") filter(" + lCluster->AsString("filter") +
              ")" + kCrLf + "viewcolumn name(Id) reference(Id)";
      aMemberPrefix.clear();
    }
  } catch (const std::out_of_range& e) {
    SetFailure(0, e.what());
    return false;
  }
  return true;
}

bool tZR_MorbelinClient::GetClusterObjects(const std::string& aClassName, const std::string& aClusterCode,
                                           const std::vector<std::string>& aProperties,
                                           std::unique_ptr<ViewTable>& aData, bool aSmartView) {
  auto lLock = Guard();
  std::string lView;
  std::string lMember;
  if (!ClusterObjectsView(aClassName, aClusterCode, aSmartView, lView, lMember)) return false;
  for (const std::string& lProperty : aProperties) {
    lView +=
        kCrLf + ("viewcolumn name(" + ReplaceAll(lProperty, '.', '_') + ") reference(" + lMember + lProperty + ")");
  }
  return ProcessCustomView(lView, aData, aSmartView);
}

bool tZR_MorbelinClient::GetClusterObjectsCode(const std::string& aClassName, const std::string& aClusterCode,
                                               std::vector<std::string>& aData, bool aSmartView) {
  auto lLock = Guard();
  std::string lView;
  std::string lMember;
  if (!ClusterObjectsView(aClassName, aClusterCode, aSmartView, lView, lMember)) return false;
  // The column must be called Code, as the overload that fills a list of texts reads exactly that
  // member from each record.
  lView += std::string(kCrLf) + "viewcolumn name(Code) reference(" + lMember + "Code)";
  return ProcessCustomView(lView, aData, aSmartView);
}

bool tZR_MorbelinClient::GetSystemInfo() {
  auto lLock = Guard();
  std::string lData;
  if (!ExecService("GetSystemInfo", "", "", lData, "application/json")) return false;
  // An lData that is not JSON, an empty one included, throws here. The members are then read in
  // turn, and a missing one or one of the wrong type throws after the earlier ones were already
  // replaced.
  const json lInfo = json::parse(lData);
  fSystemInfo.fLogEnabled = lInfo.at("logEnabled").get<bool>();
  fSystemInfo.fExceptionLogEnabled = lInfo.at("exceptionlogEnabled").get<bool>();
  fSystemInfo.fIncrementalSearchCount = lInfo.at("incrementalsearchCount").get<int32_t>();
  fSystemInfo.fWebSocketURL = lInfo.at("websocketurl").get<std::string>();
  fSystemInfo.fWebSocketSecureURL = lInfo.at("websocketsecureurl").get<std::string>();
  fSystemInfo.fEnvironmentType = lInfo.at("environmenttype").get<std::string>();
  fSystemInfo.fDefaultLocale = lInfo.at("defaultlocale").get<std::string>();
  return true;
}

bool tZR_MorbelinClient::Login() {
  auto lLock = Guard();
  if (OnBeginLogin) OnBeginLogin();
  fLastStatus = tZR_MorbelinCallStatus::vcs_error;
  fLastResultCode = 0;
  fLastResultMessage.clear();
  const std::string lForm = "v_username=" + UrlEncodeComponent(fUserName) +
                            "&v_password=" + UrlEncodeComponent(fUserPassword) +
                            "&v_keepmeloggedin=no&v_environmentname=" + UrlEncodeComponent(fEnvironment);
  WriteLog("execLogin__Request_", "v_username=" + fUserName + "\nv_password=********\nv_keepmeloggedin=no\n" +
                                      "v_environmentname=" + fEnvironment);
  const HttpResponse lAnswer =
      Send("POST", fServerURL + "/execlogin.vcmd",
           {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept-Charset", "UTF-8"}}, lForm,
           /*aWithToken=*/false);
  bool lResult = false;
  if (lAnswer.TransportFailed()) {
    SetFailure(-1, lAnswer.fErrorText);
  } else {
    WriteLog("execLogin_Response", lAnswer.fBody);
    if (lAnswer.fStatus != 200) {
      SetFailure(lAnswer.fStatus, lAnswer.fStatusText);
    } else {
      try {
        const json lRoot = json::parse(lAnswer.fBody).at("root");
        const json& lLogin = lRoot.at("login");
        const std::string lStatusCode = TextOf(lLogin.value("statusCode", json()));
        SetFailure(StatusCode(lStatusCode), TextOf(lLogin.value("statusDescription", json())));
        if (auto lId = lLogin.find("Authorization"); lId != lLogin.end()) fSession.fSessionId = TextOf(*lId);
        fSession.fUserDescription = TextOf(lLogin.value("userName", json()));
        fSession.fDateFormat = TextOf(lLogin.value("dateFormat", json()));
        fSession.fTimeFormat = TextOf(lLogin.value("timeFormat", json()));
        fSession.fDecimalSeparator = TextOf(lLogin.value("decimalSeparator", json()));
        fSession.fThousandSeparator = TextOf(lLogin.value("thousandSeparator", json()));
        fSession.fLanguageDescription = TextOf(lLogin.value("languageDescription", json()));
        fSession.fEnvironments.clear();
        if (auto lEnvironment = lRoot.find("environment"); lEnvironment != lRoot.end()) {
          fSession.fCurrentEnvironmentName = TextOf(lEnvironment->value("environmentName", json()));
          if (auto lList = lEnvironment->find("environmentList"); lList != lEnvironment->end() && lList->is_array()) {
            for (const json& lItem : *lList) fSession.AddEnvironment(TextOf(lItem.value("envName", json())));
          }
        }
      } catch (const json::exception& e) {
        SetFailure(-1, e.what());
      }
      if (fLastResultCode == 200) {
        const auto& lList = fSession.fEnvironments;
        lResult = fEnvironment.empty() || std::find(lList.begin(), lList.end(), fEnvironment) != lList.end() ||
                  fSession.fCurrentEnvironmentName == fEnvironment;
        if (!lResult) fLastResultMessage = "Environment not found";
      }
    }
  }
  fSession.fLogged = lResult;
  if (lResult) fLastStatus = tZR_MorbelinCallStatus::vcs_ok;
  if (OnEndLogin) OnEndLogin();
  return lResult;
}

bool tZR_MorbelinClient::Logout() {
  auto lLock = Guard();
  fLastResultCode = 0;
  fLastResultMessage.clear();
  const HttpResponse lAnswer =
      Send("POST", fServerURL + "/execlogout.vcmd", {{"Content-Type", "application/x-www-form-urlencoded"}},
           "Authorization=" + UrlEncodeComponent(fToken), /*aWithToken=*/false);
  if (lAnswer.TransportFailed()) {
    SetFailure(-1, lAnswer.fErrorText);
    return false;
  }
  WriteLog("execLogout_Response", lAnswer.fBody);
  if (lAnswer.fStatus != 200) {
    SetFailure(lAnswer.fStatus, lAnswer.fStatusText);
    return false;
  }
  try {
    const json& lLogout = json::parse(lAnswer.fBody).at("root").at("logout");
    SetFailure(StatusCode(TextOf(lLogout.value("statusCode", json()))),
               TextOf(lLogout.value("statusDescription", json())));
  } catch (const json::exception& e) {
    SetFailure(-1, e.what());
  }
  if (fLastResultCode != 200) return false;
  fSession.fLogged = false;
  return true;
}

void tZR_MorbelinClient::WriteLog(const std::string& aName, const std::string& aContent) const {
  if (!fLogEnabled) return;
  const DateTime lNow = DateTime::Now();
  // An absolute log directory appended as it is would replace the whole path.
  const std::filesystem::path lTree = Utf8Path(fDiagnosticRoot) / "logfiles" / Utf8Path(fLogDirectory).relative_path();
  const std::filesystem::path lDirectory = lTree / Utf8Path(FormatDateTime("yyyy/mm/dd", lNow));
  std::string lName = SanitizeFileName(RedactToken(aName, fToken));
  const std::string lPrefix = FormatDateTime("yyyymmddhhnnsszzz", lNow) + "_";
  const size_t lFixed = PathToUtf8(lDirectory).size() + 1 + lPrefix.size() + 4;
  if (lFixed + lName.size() > kMaxDiagnosticPath) {
    lName.resize(lFixed < kMaxDiagnosticPath ? kMaxDiagnosticPath - lFixed : 0);
    // Never leave half of a UTF-8 sequence at the cut.
    while (!lName.empty() && (static_cast<unsigned char>(lName.back()) & 0xC0) == 0x80) lName.pop_back();
    if (!lName.empty() && (static_cast<unsigned char>(lName.back()) & 0x80)) lName.pop_back();
  }
  std::error_code lError;
  std::filesystem::create_directories(lDirectory, lError);
  std::ofstream lFile(lDirectory / Utf8Path(lPrefix + lName + ".log"), std::ios::binary | std::ios::trunc);
  const std::string lText = RedactToken(aContent, fToken);
  lFile << lText;
  lFile.close();
  DiagnosticFileAdded(PathToUtf8(lTree), lText.size());
}

// Masks once before choosing the target, so the client's own logger and the application log
// receive the same line.
void tZR_MorbelinClient::LogInfo(const std::string& aMessage) const {
  const std::string lLine = RedactToken(aMessage, fToken);
  if (fLogger) {
    fLogger->Write(tZR_MessageType::let_info, lLine);
  } else {
    Application().Log(tZR_MessageType::let_info, lLine);
  }
}

}  // namespace promoe
