#include "base/HostInfo.h"

#include <windows.h>

#include <shellapi.h>
// The system's name for the wide form would otherwise rename ours.
#undef GetComputerName

#include <memory>

#include "base/TextUtils.h"

namespace promoe {

namespace {

std::string Utf8Of(const wchar_t* aText, size_t aLength) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(aText), aLength));
}

}  // namespace

std::string GetHostExecutablePath() {
  // The path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::wstring lPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD lLength = ::GetModuleFileNameW(nullptr, lPath.data(), static_cast<DWORD>(lPath.size()));
    if (lLength == 0) return {};
    if (lLength < lPath.size()) return Utf8Of(lPath.data(), lLength);
    lPath.resize(lPath.size() * 2);
  }
}

std::vector<std::string> GetHostArguments() {
  int lCount = 0;
  std::unique_ptr<LPWSTR, decltype(&::LocalFree)> lArguments(::CommandLineToArgvW(::GetCommandLineW(), &lCount),
                                                             &::LocalFree);
  std::vector<std::string> lResult;
  if (!lArguments) return lResult;
  for (int i = 1; i < lCount; ++i) lResult.push_back(Utf8Of(lArguments.get()[i], wcslen(lArguments.get()[i])));
  return lResult;
}

std::string GetComputerName() {
  wchar_t lName[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD lLength = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(lName, &lLength)) return {};
  return Utf8Of(lName, lLength);
}

}  // namespace promoe
