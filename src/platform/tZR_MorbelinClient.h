#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/IHttpTransport.h"
#include "platform/ViewTable.h"
#include "platform/tZR_MorbelinCallStatus.h"
#include "platform/tZR_MorbelinClientSystemInfo.h"
#include "platform/tZR_MorbelinSession.h"

namespace promoe {

class tZR_LogWriter;

// The library's way to the data platform: REST resources, the command endpoint with its views, the
// system information and the form login. Every call answers true or false and leaves its outcome in
// LastResultCode (HTTP status or platform code; -1 when no answer arrived or it was unreadable; 0 when
// the platform refused) and LastResultMessage; platform failures never throw. A status-200 answer of
// the command endpoint that is not a JSON object with "success" does throw (ExecService, GetSystemInfo).
//
// Secrets: the bearer token is sent only in the Authorization header. Diagnostic files, log lines and
// LastResultMessage show it masked (MaskToken), even when the platform echoes it; the login password
// never appears.
//
// Threads: each public operation holds the client's recursive mutex for its whole run, so a client
// shared by transaction threads serves one call at a time. A caller that reads the last-result fields
// after a call holds Guard() around both, so no other thread's call overwrites them in between.
class tZR_MorbelinClient {
 public:
  // Without a transport the client uses the system's (libcurl on Linux, WinHTTP on Windows).
  explicit tZR_MorbelinClient(std::unique_ptr<IHttpTransport> aTransport = nullptr);
  ~tZR_MorbelinClient();
  tZR_MorbelinClient(const tZR_MorbelinClient&) = delete;
  tZR_MorbelinClient& operator=(const tZR_MorbelinClient&) = delete;

  std::unique_lock<std::recursive_mutex> Guard() { return std::unique_lock(fMutex); }

  // REST GET of aService/aParameter/aId with an optional filter. Transport failures are retried up to
  // aRetries attempts in all (at least one), 100 ms apart; answers that arrive are never retried.
  // On success LastResponse holds the whole answer body.
  bool Get(const std::string& aService, const std::string& aParameter, const std::string& aId,
           const std::string& aFilter, bool aUseID, bool aForceID, int32_t aRetries, bool aWriteFilter);

  // Command endpoint, POST of aPayload. On success aData is the answer's "data" (JSON text of an object
  // or array, content of a string) or the whole body when there is no "data". "success" false without
  // an "error" member counts as success and leaves aData as given.
  bool ExecService(const std::string& aService, const std::string& aParameters, const std::string& aPayload,
                   std::string& aData, const std::string& aContentType);

  // Views ("processcustomview" with the view text as body). On success aData is the caller's.
  bool ProcessCustomView(const std::string& aViewText, std::unique_ptr<ViewTable>& aData, bool aSmartView);
  // The "Code" of each record, in order.
  bool ProcessCustomView(const std::string& aViewText, std::vector<std::string>& aData, bool aSmartView);
  // aMaxRecords 0 means 100000.
  bool ProcessCustomView(int32_t aMaxRecords, int32_t aStartFrom, const std::string& aViewText,
                         std::unique_ptr<ViewTable>& aData, bool aSmartView);

  // The objects of a list or filter cluster of aClassName (kStore, kProduct): a table with the column
  // Id and one column per property ("." written "_"), or their codes. An unknown cluster is a failure.
  bool GetClusterObjects(const std::string& aClassName, const std::string& aClusterCode,
                         const std::vector<std::string>& aProperties, std::unique_ptr<ViewTable>& aData,
                         bool aSmartView);
  bool GetClusterObjectsCode(const std::string& aClassName, const std::string& aClusterCode,
                             std::vector<std::string>& aData, bool aSmartView);

  // Fills SystemInfo; throws when the answer lacks one of its members.
  bool GetSystemInfo();

  bool Login();
  bool Logout();

  tZR_MorbelinCallStatus LastStatus() const { return fLastStatus; }
  int32_t LastResultCode() const { return fLastResultCode; }
  const std::string& LastResultMessage() const { return fLastResultMessage; }
  const std::string& LastResponse() const { return fLastResponse; }
  const tZR_MorbelinSession& Session() const { return fSession; }
  const tZR_MorbelinClientSystemInfo& SystemInfo() const { return fSystemInfo; }

  const std::string& ServerURL() const { return fServerURL; }
  // One trailing "/" is dropped, so built addresses never hold "//".
  void SetServerURL(std::string aValue);
  const std::string& UserName() const { return fUserName; }
  void SetUserName(std::string aValue) { fUserName = std::move(aValue); }
  const std::string& UserPassword() const { return fUserPassword; }
  void SetUserPassword(std::string aValue) { fUserPassword = std::move(aValue); }
  // With a token every request carries it and addresses take the environment form.
  const std::string& Token() const { return fToken; }
  void SetToken(std::string aValue) { fToken = std::move(aValue); }
  const std::string& Environment() const { return fEnvironment; }
  void SetEnvironment(std::string aValue) { fEnvironment = std::move(aValue); }
  // 2 selects the "/V2.0/api/" resources; 0 (the default) and any other value "/api/".
  int32_t ApiVersion() const { return fAPIVersion; }
  void SetApiVersion(int32_t aValue) { fAPIVersion = aValue; }

  // Diagnostic files: one file per request and per answer, only while LogEnabled (off by default),
  // under DiagnosticRoot/logfiles/LogDirectory/yyyy/mm/dd, LogDirectory taken as relative even when it
  // is not. DiagnosticRoot defaults to the directory of the host executable. The tree under
  // DiagnosticRoot/logfiles/LogDirectory is kept within the log directories' bound (LogDirectoryMaxSize).
  bool LogEnabled() const { return fLogEnabled; }
  void SetLogEnabled(bool aValue) { fLogEnabled = aValue; }
  const std::string& LogDirectory() const { return fLogDirectory; }
  void SetLogDirectory(std::string aValue) { fLogDirectory = std::move(aValue); }
  const std::string& DiagnosticRoot() const { return fDiagnosticRoot; }
  void SetDiagnosticRoot(std::string aValue) { fDiagnosticRoot = std::move(aValue); }

  // Log of the "URL: " lines; null (the default) writes them to the application log. Not owned.
  void SetLogger(tZR_LogWriter* aLogger) { fLogger = aLogger; }

  // Extra CA certificates (PEM) trusted besides the system store, for platforms with a private CA.
  const std::string& CaFile() const { return fCaFile; }
  void SetCaFile(std::string aValue) { fCaFile = std::move(aValue); }
  // Connection timeout, 10 s by default.
  std::chrono::milliseconds ConnectTimeout() const { return fConnectTimeout; }
  void SetConnectTimeout(std::chrono::milliseconds aValue) { fConnectTimeout = aValue; }
  // Bound on a whole request, DefaultTotalTimeout when the client was made: a platform that accepts
  // and never answers cannot hold a load or a transaction for longer.
  std::chrono::milliseconds TotalTimeout() const { return fTotalTimeout; }
  void SetTotalTimeout(std::chrono::milliseconds aValue) { fTotalTimeout = aValue; }
  // The bound every client starts with, 60 s unless changed: the clients of a load are made inside
  // the library, so a test of a slow platform shortens it here. Any thread.
  static std::chrono::milliseconds DefaultTotalTimeout();
  // Asked during each request, at least every 100 ms: true ends it at once as a transport failure,
  // for a request nobody waits for any more (the process ends). None by default.
  void SetAbort(std::function<bool()> aAbort) { fAbort = std::move(aAbort); }
  static void SetDefaultTotalTimeout(std::chrono::milliseconds aValue);
  // Most bytes of one answer this client reads; a larger one fails as a transport failure. The
  // transport under an engine instance replaces it with the instance's own bound.
  static constexpr size_t kDefaultMaxAnswerBytes = size_t{256} << 20;

  std::function<void()> OnBeginLogin;
  std::function<void()> OnEndLogin;

 private:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  std::string RestAddress(const std::string& aService, const std::string& aParameter, const std::string& aId,
                          const std::string& aFilter, bool aUseID, bool aForceID, bool aWriteFilter) const;
  std::string CommandAddress(const std::string& aService, const std::string& aParameters) const;
  HttpResponse Send(const std::string& aMethod, const std::string& aUrl, Headers aHeaders, std::string aBody,
                    bool aWithToken);
  bool CheckResponse(const HttpResponse& aAnswer);
  // Runs a view command; on success hands the answer's "data" to aRead, whose failure counts as a
  // refusal (code 0) with its message.
  bool ExecCommand(const std::string& aCommand, const std::string& aArguments, const std::string& aPayload,
                   const std::function<void(const nlohmann::json&)>& aRead);
  // The view of a cluster's objects, and the prefix that reaches an object's properties from its rows:
  // "childid." for a list cluster, whose rows are list entries; none for a filter cluster, whose rows
  // are the objects themselves.
  bool ClusterObjectsView(const std::string& aClassName, const std::string& aClusterCode, bool aSmartView,
                          std::string& aView, std::string& aMemberPrefix);
  void SetFailure(int32_t aCode, const std::string& aMessage);
  void WriteLog(const std::string& aName, const std::string& aContent) const;
  void LogInfo(const std::string& aMessage) const;

  std::recursive_mutex fMutex;
  std::unique_ptr<IHttpTransport> fTransport;
  tZR_MorbelinSession fSession;
  tZR_MorbelinCallStatus fLastStatus = tZR_MorbelinCallStatus::vcs_ok;
  int32_t fLastResultCode = 0;
  std::string fLastResultMessage;
  std::string fLastResponse;
  std::string fServerURL;
  std::string fUserName;
  std::string fUserPassword;
  std::string fToken;
  std::string fEnvironment;
  int32_t fAPIVersion = 0;
  bool fLogEnabled = false;
  std::string fLogDirectory;
  std::string fDiagnosticRoot;
  tZR_LogWriter* fLogger = nullptr;
  std::string fCaFile;
  std::chrono::milliseconds fConnectTimeout{10000};
  std::chrono::milliseconds fTotalTimeout;
  std::function<bool()> fAbort;
  tZR_MorbelinClientSystemInfo fSystemInfo;
};

}  // namespace promoe
