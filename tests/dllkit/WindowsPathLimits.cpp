/*
 * Judges a directory search by its path before the system sees it. Both static hooks reach the
 * live object through active_ and ask Takes, which counts the call and records a refusal from
 * Refusal's verdict. Only an accepted search goes on to the saved import.
 */
#include "dllkit/WindowsPathLimits.h"

#include <algorithm>
#include <cwchar>

namespace wordpluck::dllkit {

namespace {
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
// Four characters once the escapes are read: two backslashes, a question mark and a backslash.
constexpr std::size_t kLongPrefixLength = 4;

using FindFirstFileExFn = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID,
                                          DWORD);
using FindFirstFileFn = HANDLE(WINAPI*)(LPCWSTR, LPWIN32_FIND_DATAW);
}  // namespace

WindowsPathLimits* WindowsPathLimits::active_ = nullptr;

WindowsPathLimits::WindowsPathLimits(HMODULE module)
    : extended_(module, "kernel32.dll", "FindFirstFileExW", reinterpret_cast<void*>(&FindFirstFileExW)),
      plain_(module, "kernel32.dll", "FindFirstFileW", reinterpret_cast<void*>(&FindFirstFileW)) {
  active_ = this;
}

WindowsPathLimits::~WindowsPathLimits() { active_ = nullptr; }

void WindowsPathLimits::Clear() {
  searches_ = longForms_ = 0;
  refused_.clear();
}

DWORD WindowsPathLimits::Refusal(const wchar_t* path) {
  if (path == nullptr) return 0;  // the system's own answer
  if (std::wcsncmp(path, kLongPrefix, kLongPrefixLength) == 0) {
    // Cut off first, since the prefix's own leading pair of backslashes would count as malformed.
    const std::wstring rest(path + kLongPrefixLength);
    const bool malformed = rest.find(L'/') != std::wstring::npos || rest.find(L"\\\\") != std::wstring::npos;
    return malformed ? ERROR_INVALID_NAME : 0;
  }
  // The path as given, or as the system makes it full (a relative name after the current folder),
  // whichever is longer; the limit counts the terminator.
  const std::size_t given = std::wcslen(path);
  const DWORD full = GetFullPathNameW(path, 0, nullptr, nullptr);
  // Without a buffer the call returns the size needed, terminator included: a full path of 259
  // characters gives 260, so length is 259 and passes, while 260 is refused. On failure, 0, the
  // given length decides alone.
  const std::size_t length = std::max<std::size_t>(given, full > 0 ? full - 1 : 0);
  return length >= MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : 0;
}

bool WindowsPathLimits::Takes(LPCWSTR name) {
  ++searches_;
  if (name != nullptr && std::wcsncmp(name, kLongPrefix, kLongPrefixLength) == 0) ++longForms_;
  const DWORD error = Refusal(name);
  if (error == 0) return true;
  // Refusal returns 0 for null, so name points to a string here.
  refused_.push_back(L"error " + std::to_wstring(error) + L": " + name);
  // Set last, because building the entry above allocates memory and could change the last error.
  SetLastError(error);
  return false;
}

HANDLE WINAPI WindowsPathLimits::FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data,
                                                  FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (!active_->Takes(name)) return INVALID_HANDLE_VALUE;
  const auto system = reinterpret_cast<FindFirstFileExFn>(active_->extended_.original());
  return system(name, level, data, search, filter, flags);
}

HANDLE WINAPI WindowsPathLimits::FindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW data) {
  if (!active_->Takes(name)) return INVALID_HANDLE_VALUE;
  const auto system = reinterpret_cast<FindFirstFileFn>(active_->plain_.original());
  return system(name, data);
}

}  // namespace wordpluck::dllkit
