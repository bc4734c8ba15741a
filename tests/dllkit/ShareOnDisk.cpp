/*
 * Redirects a module's directory searches by patching its import of FindFirstFileExW with a static
 * function that rewrites the path and calls the original. That function has no object of its own,
 * so it finds the folder and the original through active_, which the constructor sets and the
 * destructor clears.
 */
#include "dllkit/ShareOnDisk.h"

#include <cwchar>

namespace wordpluck::dllkit {

namespace {
using FindFirstFileExFn = HANDLE(WINAPI*)(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID,
                                          DWORD);

// True when path is prefix itself or prefix followed by a backslash and more, without regard to case.
bool Under(const std::wstring& path, const wchar_t* prefix) {
  const std::size_t length = std::wcslen(prefix);
  // The character after the prefix must end a component: "\\wordpluck\share2" is not under
  // "\\wordpluck\share".
  return path.size() >= length && _wcsnicmp(path.c_str(), prefix, length) == 0 &&
         (path.size() == length || path[length] == L'\\');
}
}  // namespace

ShareOnDisk* ShareOnDisk::active_ = nullptr;

ShareOnDisk::ShareOnDisk(HMODULE module)
    : patch_(module, "kernel32.dll", "FindFirstFileExW", reinterpret_cast<void*>(&FindFirstFileExW)) {
  active_ = this;
}

ShareOnDisk::~ShareOnDisk() { active_ = nullptr; }

std::wstring ShareOnDisk::Served(const std::wstring& path) const {
  if (folder_.empty()) return path;
  // With "C:\t" served, "\\?\UNC\wordpluck\share\a\*" becomes "\\?\C:\t\a\*".
  if (Under(path, kLongShare)) return L"\\\\?\\" + folder_ + path.substr(std::wcslen(kLongShare));
  if (Under(path, kShare)) return folder_ + path.substr(std::wcslen(kShare));
  return path;
}

HANDLE WINAPI ShareOnDisk::FindFirstFileExW(LPCWSTR name, FINDEX_INFO_LEVELS level, LPVOID data,
                                            FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  const auto system = reinterpret_cast<FindFirstFileExFn>(active_->patch_.original());
  // A null name cannot be made into a wstring, so it goes to the original unchanged.
  if (name == nullptr) return system(name, level, data, search, filter, flags);
  const std::wstring served = active_->Served(name);
  return system(served.c_str(), level, data, search, filter, flags);
}

}  // namespace wordpluck::dllkit
