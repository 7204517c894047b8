#pragma once

#include <string>

#include "host/ExportFrame.h"

namespace promoe {

// The operations behind the eight exports, each run inside RunExport. aInput is the UTF-8 copy of
// the host's text; the operations whose export ignores its input receive the empty text.

tExportAnswer OpenRequest(const std::string& aInput);               // envelope A or B
tExportAnswer ReloadRequest(const std::string& aInput);             // envelope A
tExportAnswer ApplyPromoRequest(const std::string& aInput);         // the evaluated PromoDocument
tExportAnswer GetCustomerPromoRequest(const std::string& aInput);   // the customer-promotions answer
tExportAnswer GetCustomerPricesRequest(const std::string& aInput);  // the customer-prices answer
tExportAnswer LoadedDataRequest(const std::string& aInput);         // the loaded-data report
tExportAnswer VersionRequest(const std::string& aInput);            // "Version <version> - <date>"
tExportAnswer CloseRequest(const std::string& aInput);              // nothing

}  // namespace promoe
