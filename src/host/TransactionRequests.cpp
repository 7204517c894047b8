/*
 * Runs the three transaction calls and the loaded-data answer on the instance that gPromoE holds.
 * Each transaction looks up its root element before taking gPromoELock shared; under the lock it
 * builds the document, lets the engine work on it in place and writes the result to the caller's
 * sink. Nothing is caught here, so a failure leaves as an exception and the locks are released by
 * unwinding.
 */
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "base/tZR_LogWriter.h"
#include "document/CustomerPricesDocument.h"
#include "document/CustomerPromosDocument.h"
#include "document/DocumentElement.h"
#include "document/PromoDocumentReader.h"
#include "document/PromoDocumentWriter.h"
#include "document/kGetCustomerPromoDocument.h"
#include "document/kPromoDocument.h"
#include "host/ExportRequests.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

namespace {

// The instance behind the transaction calls; the caller holds gPromoELock shared.
kIN_PROMOE& OpenedInstance() {
  if (!gPromoE) throw std::runtime_error("Promo engine not opened: call OPEN first");
  // The reference is good only while the caller keeps its shared lock, since a swap of gPromoE
  // needs the lock exclusively.
  return *gPromoE;
}

}  // namespace

bool ApplyPromoRequest(const std::string& aInput, TextSink& aAnswer) {
  // The pugi node is only a handle into lXml, so lXml must outlive the loading.
  pugi::xml_document lXml;
  const pugi::xml_node lElement = FindDocumentElement(lXml, aInput, "PromoDocument");
  // Declared before the lock so that the lock is released first and the document freed after.
  std::unique_ptr<kPromoDocument> lDocument;
  std::shared_lock lLock(gPromoELock);
  const kPromoEngine& lEngine = OpenedInstance().Engine();
  // The call's trace reaches the log in large batches; the batch ends before the lock is released.
  tZR_LogWriter::Batch lTrace(lEngine.Logger());
  // The engine's options steer both the reading and the writing, so both steps need the locked
  // instance.
  lDocument = LoadDocument(lElement, /*aLoadPE=*/false, lEngine.Options());
  lEngine.ApplyPromo(*lDocument);
  SaveDocument(*lDocument, lEngine.Options(), aAnswer);
  return true;
}

bool GetCustomerPromoRequest(const std::string& aInput, TextSink& aAnswer) {
  pugi::xml_document lXml;
  const pugi::xml_node lElement = FindDocumentElement(lXml, aInput, "GetCustomerPromoDocument");
  std::unique_ptr<kGetCustomerPromoDocument> lDocument;
  std::shared_lock lLock(gPromoELock);
  const kPromoEngine& lEngine = OpenedInstance().Engine();
  tZR_LogWriter::Batch lTrace(lEngine.Logger());
  lDocument = LoadGetCustomerPromosDocument(lElement, /*aLoadPE=*/false);
  lEngine.GetCustomerPromos(*lDocument);
  SaveGetCustomerPromosDocument(*lDocument, aAnswer);
  return true;
}

bool GetCustomerPricesRequest(const std::string& aInput, TextSink& aAnswer) {
  pugi::xml_document lXml;
  const pugi::xml_node lElement = FindDocumentElement(lXml, aInput, "GetCustomerPricesDocument");
  std::unique_ptr<kPromoDocument> lDocument;
  std::shared_lock lLock(gPromoELock);
  const kPromoEngine& lEngine = OpenedInstance().Engine();
  tZR_LogWriter::Batch lTrace(lEngine.Logger());
  lDocument = LoadGetCustomerPricesDocument(lElement, /*aLoadPE=*/false);
  lEngine.GetCustomerPrices(*lDocument);
  SaveGetCustomerPricesDocument(*lDocument, aAnswer);
  return true;
}

ExportAnswer LoadedDataRequest(const std::string& aInput) {
  CheckWellFormed(aInput);
  std::shared_lock lLock(gPromoELock);
  // The answer is built before the locals are destroyed, hence still under the lock.
  return {true, OpenedInstance().Engine().SaveLoadedData()};
}

}  // namespace promoe
