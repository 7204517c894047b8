#pragma once

#include <windows.h>

#include <winhttp.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/TextUtils.h"

namespace promoe {

struct WinHttpHandleCloser {
  void operator()(HINTERNET aHandle) const { ::WinHttpCloseHandle(aHandle); }
};
// A WinHTTP session, connection or request, closed when it goes.
using WinHttpHandle = std::unique_ptr<void, WinHttpHandleCloser>;

// UTF-8 text as the wide text the WinHTTP calls take.
inline std::wstring WideText(std::string_view aText) {
  const std::u16string lText = Utf8ToUtf16(aText);
  return std::wstring(lText.begin(), lText.end());
}

}  // namespace promoe
