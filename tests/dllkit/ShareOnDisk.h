// A network share for the DLL, served from a local folder: while one of these lives and serves a
// folder, the DLL's directory searches of "\\wordpluck\share\..." and "\\?\UNC\wordpluck\share\..." go
// to that folder (in the plain or the long form, as they came), and every other search goes on as it
// was. Wine has no share to offer a test; the DLL sees the share's paths, the disk the folder's.
#pragma once

#include <windows.h>

#include <string>

#include "dllkit/ImportPatch.h"

namespace wordpluck::dllkit {

class ShareOnDisk {
 public:
  static constexpr const wchar_t* kShare = L"\\\\wordpluck\\share";
  static constexpr const wchar_t* kLongShare = L"\\\\?\\UNC\\wordpluck\\share";

  // Patches module's import of FindFirstFileExW; one at a time in a process. A patch made after this
  // one sees the share's paths before they are served.
  explicit ShareOnDisk(HMODULE module);
  ~ShareOnDisk();
  ShareOnDisk(const ShareOnDisk&) = delete;
  ShareOnDisk& operator=(const ShareOnDisk&) = delete;

  bool installed() const { return patch_.installed(); }
  // The local folder ("C:\...", without a trailing separator) that the share serves from now on.
  void Serve(const std::wstring& folder) { folder_ = folder; }

  // The path that a search of path reaches: the served folder's for a path on the share.
  std::wstring Served(const std::wstring& path) const;

 private:
  static HANDLE WINAPI FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data,
                                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags);

  static ShareOnDisk* active_;
  ImportPatch patch_;
  std::wstring folder_;
};

}  // namespace wordpluck::dllkit
