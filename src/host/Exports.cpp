// The exported functions: each hands its arguments to the frame with the operation it runs.
// VERSION and CLOSE cannot fail short of memory; should they, they answer like a transaction call.
#include "ZRIN_PROMOE_10.h"
#include "host/ExportFrame.h"
#include "host/ExportRequests.h"

using promoe::tkExportKind;

namespace {

// The header's text types: wchar_t BSTRs on Windows, char16_t elsewhere; both are UTF-16 code units.
#if defined(_WIN32)
using HostInputText = const OLECHAR*;
using OutputText = BSTR*;
static_assert(sizeof(OLECHAR) == sizeof(char16_t));
#else
using HostInputText = const char16_t*;
using OutputText = char16_t**;
#endif

// aOperation: a ExportOperation, or a ExportWriter for the exports whose answer is a large document.
template <class Operation>
int32_t Run(tkExportKind aKind, HostInputText aInput, OutputText aResult, OutputText aErrorText,
            Operation aOperation) noexcept {
  return promoe::RunExport(aKind, reinterpret_cast<const char16_t*>(aInput), reinterpret_cast<char16_t**>(aResult),
                           reinterpret_cast<char16_t**>(aErrorText), aOperation);
}

}  // namespace

extern "C" int32_t ZR_CALL OPEN(HostInputText Input, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Start, Input, Result, ErrorText, promoe::OpenRequest);
}

extern "C" int32_t ZR_CALL RELOAD(HostInputText, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Start, nullptr, Result, ErrorText, promoe::ReloadRequest);
}

extern "C" int32_t ZR_CALL APPLYPROMO(HostInputText Input, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::ApplyPromoRequest);
}

extern "C" int32_t ZR_CALL GETCUSTOMERPROMO(HostInputText Input, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::GetCustomerPromoRequest);
}

extern "C" int32_t ZR_CALL GETCUSTOMERPRICES(HostInputText Input, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::GetCustomerPricesRequest);
}

extern "C" int32_t ZR_CALL LOADEDDATA(HostInputText Input, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::LoadedDataRequest);
}

extern "C" int32_t ZR_CALL CLOSE(HostInputText, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, nullptr, Result, ErrorText, promoe::CloseRequest);
}

extern "C" int32_t ZR_CALL VERSION(HostInputText, OutputText Result, OutputText ErrorText) {
  return Run(tkExportKind::ek_Transaction, nullptr, Result, ErrorText, promoe::VersionRequest);
}
