// The directory search as Windows gives it to a DLL, put in place of the one Wine gives: a DLL cannot
// opt in to long paths, so Windows refuses a path of MAX_PATH (260) characters or more unless it is in
// the long "\\?\" form (ERROR_FILENAME_EXCED_RANGE), and takes that form as it stands, so a "/" or two
// separators in a row in it are ERROR_INVALID_NAME. Wine takes any of these. While one of these lives,
// the DLL's imports of FindFirstFileExW and FindFirstFileW go through that rule: what it refuses fails
// as on Windows and is counted, the rest goes on to the system.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "dllkit/ImportPatch.h"

namespace wordpluck::dllkit {

class WindowsPathLimits {
 public:
  // Patches module's imports; one at a time in a process.
  explicit WindowsPathLimits(HMODULE module);
  ~WindowsPathLimits();
  WindowsPathLimits(const WindowsPathLimits&) = delete;
  WindowsPathLimits& operator=(const WindowsPathLimits&) = delete;

  // Both imports were found and patched.
  bool installed() const { return extended_.installed() && plain_.installed(); }

  // The searches the DLL started, those of them in the long form, and what was refused, each as
  // "error <n>: <path>", in order.
  int searches() const { return searches_; }
  int longForms() const { return longForms_; }
  const std::vector<std::wstring>& refused() const { return refused_; }
  void Clear();

  // The error Windows gives a directory search on path, or 0 when it takes it.
  static DWORD Refusal(const wchar_t* path);

 private:
  static HANDLE WINAPI FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data,
                                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags);
  static HANDLE WINAPI FindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW data);
  // Counts the search; false, with the last error set, when Windows would refuse it.
  bool Takes(LPCWSTR name);

  static WindowsPathLimits* active_;
  ImportPatch extended_;
  ImportPatch plain_;
  int searches_ = 0;
  int longForms_ = 0;
  std::vector<std::wstring> refused_;
};

}  // namespace wordpluck::dllkit
