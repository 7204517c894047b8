#pragma once

#include <string>

#include "host/ExportFrame.h"

namespace promoe {

// The operations behind the eight exports, each run inside RunExport. aInput is the UTF-8 copy of
// the host's text; the operations whose export ignores its input receive the empty text.

ExportAnswer OpenRequest(const std::string& aInput);    // envelope A or B
ExportAnswer ReloadRequest(const std::string& aInput);  // envelope A
// The documents, written into aAnswer as they are made.
bool ApplyPromoRequest(const std::string& aInput, TextSink& aAnswer);         // the evaluated PromoDocument
bool GetCustomerPromoRequest(const std::string& aInput, TextSink& aAnswer);   // the customer-promotions answer
bool GetCustomerPricesRequest(const std::string& aInput, TextSink& aAnswer);  // the customer-prices answer
ExportAnswer LoadedDataRequest(const std::string& aInput);                    // the loaded-data report
ExportAnswer VersionRequest(const std::string& aInput);                       // "Version <version> - <date>"
ExportAnswer CloseRequest(const std::string& aInput);                         // nothing

}  // namespace promoe
