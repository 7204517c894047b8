// An answer of the view language (processcustomview) as the client turns it into a table, every cell
// then read as text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzHttpTransport.h"
#include "platform/ViewTable.h"
#include "platform/tZR_MorbelinClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  using namespace promoe;
  tZR_MorbelinClient lClient(
      std::make_unique<FuzzHttpTransport>(std::string_view(reinterpret_cast<const char*>(aData), aSize)));
  lClient.SetServerURL("http://platform");
  std::unique_ptr<ViewTable> lTable;
  // An answer the table cannot hold is a failure of the call, not an exception.
  if (!lClient.ProcessCustomView(1, 0, "view name(v) class(kProduct)", lTable, /*aSmartView=*/false)) return 0;
  for (lTable->First(); !lTable->Eof(); lTable->Next()) {
    for (const ViewAnswerColumn& lColumn : lTable->Columns()) lTable->AsString(lColumn.fName);
  }
  return 0;
}
