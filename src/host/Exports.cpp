// The exported functions: each hands its arguments to the frame with the operation it runs.
// VERSION and CLOSE cannot fail short of memory; should they, they answer like a transaction call.
#include "ZRIN_PROMOE_10.h"
#include "host/ExportFrame.h"
#include "host/ExportRequests.h"

using promoe::RunExport;
using promoe::tkExportKind;

// ErrorText stays NULL even on failure, since ek_Start puts the error envelope in Result alone. A
// -1 can also come with an ordinary answer, when the operation ends with fSuccess false.
extern "C" int32_t ZR_CALL OPEN(const char16_t* Input, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Start, Input, Result, ErrorText, promoe::OpenRequest);
}

// The host's text is dropped: nullptr reaches ReloadRequest as the empty string.
extern "C" int32_t ZR_CALL RELOAD(const char16_t*, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Start, nullptr, Result, ErrorText, promoe::ReloadRequest);
}

// An exception gives -1 with the envelope in Result and the bare message in ErrorText; an
// out-pointer the host passes as NULL is skipped.
extern "C" int32_t ZR_CALL APPLYPROMO(const char16_t* Input, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::ApplyPromoRequest);
}

extern "C" int32_t ZR_CALL GETCUSTOMERPROMO(const char16_t* Input, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::GetCustomerPromoRequest);
}

extern "C" int32_t ZR_CALL GETCUSTOMERPRICES(const char16_t* Input, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::GetCustomerPricesRequest);
}

extern "C" int32_t ZR_CALL LOADEDDATA(const char16_t* Input, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, Input, Result, ErrorText, promoe::LoadedDataRequest);
}

// An empty answer is not stored, so a successful CLOSE returns 0 with Result NULL.
extern "C" int32_t ZR_CALL CLOSE(const char16_t*, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, nullptr, Result, ErrorText, promoe::CloseRequest);
}

extern "C" int32_t ZR_CALL VERSION(const char16_t*, char16_t** Result, char16_t** ErrorText) {
  return RunExport(tkExportKind::ek_Transaction, nullptr, Result, ErrorText, promoe::VersionRequest);
}
