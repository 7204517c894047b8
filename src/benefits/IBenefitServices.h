#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Currency.h"
#include "base/LogBatch.h"
#include "base/TraceText.h"
#include "base/tZR_MessageType.h"
#include "catalogue/tZR_RaffleTicket.h"

namespace promoe {

class DefinitionsByCode;

// What the benefit calculators take from the engine that runs them: its trace, the served stores, the
// catalogue's definitions and two platform look-ups. The engine implements it; everything it answers is
// constant after the load, and the look-ups guard themselves, so one instance serves concurrent
// transactions without a lock of the caller's. The trace level is held here, not asked for, as the
// calculators test it at every step.
class IBenefitServices {
 public:
  // The trace lines about a document, "[" + aDocumentId + "] " + the pieces (see TraceText.h): Trace
  // for the steps, written only at the full level; TraceDecision for a benefit's result, written at full
  // and decisions. The level is tested before any text is made.
  template <class... T>
  void Trace(const std::string& aDocumentId, const T&... aParts) const {
    if (TracesSteps()) WriteTrace(TraceBatch(), aDocumentId, aParts...);
  }
  template <class... T>
  void TraceDecision(const std::string& aDocumentId, const T&... aParts) const {
    if (TracesDecisions()) WriteTrace(TraceBatch(), aDocumentId, aParts...);
  }
  // The same into aBatch, which TraceBatch gave on this thread: who writes many lines finds the batch
  // once instead of once per line. The batch must still be open.
  template <class... T>
  void TraceTo(LogBatch* aBatch, const std::string& aDocumentId, const T&... aParts) const {
    if (TracesSteps()) WriteTrace(aBatch, aDocumentId, aParts...);
  }
  template <class... T>
  void TraceDecisionTo(LogBatch* aBatch, const std::string& aDocumentId, const T&... aParts) const {
    if (TracesDecisions()) WriteTrace(aBatch, aDocumentId, aParts...);
  }
  // The log batch open on this thread for the trace's writer, or null: then every line goes its own
  // way to the log.
  LogBatch* TraceBatch() const { return LogBatch::OpenFor(fTraceWriter); }
  // Whether Trace writes: for step lines whose pieces cost something to gather.
  bool TracesSteps() const { return fTracesSteps; }
  bool TracesDecisions() const { return fTracesDecisions; }

  // Served store code -> official price group code.
  virtual const std::map<std::string, std::string>& ManagedStores() const = 0;
  // Served store code -> language code (stores with a language only).
  virtual const std::map<std::string, std::string>& StoresLanguage() const = 0;
  virtual const DefinitionsByCode& PromoDefinitionList() const = 0;
  // The price of the product in the price list today, or -1 when the platform has none or fails.
  virtual Currency GetPrice(const std::string& aProduct, const std::string& aPriceGroup) const = 0;
  // Tickets the platform allocates to the transaction; none, with aError set, when it fails.
  virtual std::vector<tZR_RaffleTicket> GetRaffleTickets(const std::string& aDocumetId,
                                                         const std::string& aPromoDefinitionCode,
                                                         const std::string& aCampaignCode,
                                                         const std::string& aContestCode, int32_t aNrTickets,
                                                         bool aAtLeastOneTicketAvailable,
                                                         std::string& aError) const = 0;

 protected:
  IBenefitServices() = default;
  IBenefitServices(const IBenefitServices&) = delete;
  IBenefitServices& operator=(const IBenefitServices&) = delete;
  ~IBenefitServices() = default;

  // Straight into the batch when there is one, else through the implementation's WriteTraceLine.
  template <class... T>
  void WriteTrace(LogBatch* aBatch, const std::string& aDocumentId, const T&... aParts) const {
    if (aBatch) {
      std::string& lLine = aBatch->BeginTaggedLine(tZR_MessageType::let_info, aDocumentId);
      (AppendBatchPart(*aBatch, lLine, aParts), ...);
      aBatch->EndLine();
      return;
    }
    std::string& lLine = StartTraceLine(aDocumentId);
    AppendTraceParts(lLine, aParts...);
    WriteTraceLine(lLine);
  }
  // A piece of a line in a batch: a Currency value is left to the log thread to write out.
  template <class T>
  static void AppendBatchPart(LogBatch& aBatch, std::string& aLine, const T& aPart) {
    if constexpr (std::is_same_v<T, Currency>)
      aBatch.AppendValue(aPart);
    else
      AppendTracePart(aLine, aPart);
  }
  // This thread's line buffer, holding "[" + aDocumentId + "] ", which opens every trace line.
  static std::string& StartTraceLine(const std::string& aDocumentId);
  virtual void WriteTraceLine(const std::string& aLine) const = 0;

  // Set by the implementation with its trace level and writer, before any transaction.
  bool fTracesSteps = true;
  bool fTracesDecisions = true;
  const tZR_LogWriter* fTraceWriter = nullptr;
};

}  // namespace promoe
