#include "support/PathForms.h"

#include <cwchar>

namespace wordpluck {

namespace {
// MAX_PATH: the longest path, its terminator included, that the directory search takes as it is.
constexpr std::size_t kMaxPath = 260;
constexpr wchar_t kAllEntries[] = L"\\*.*";
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr std::size_t kLongPrefixLength = 4;
constexpr wchar_t kLongSharePrefix[] = L"\\\\?\\UNC\\";
constexpr std::size_t kLongSharePrefixLength = 8;

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// "X:" and a separator of the given kind.
bool StartsWithDrive(const wchar_t* path, bool (*separator)(wchar_t)) {
  return IsLetter(path[0]) && path[1] == L':' && separator(path[2]);
}

bool IsBackslash(wchar_t c) { return c == L'\\'; }

// "server" + separator + at least one character of the share's name, as separator tells them.
bool StartsWithServerAndShare(const wchar_t* at, bool (*separator)(wchar_t)) {
  if (*at == L'\0' || separator(*at)) return false;
  while (*at != L'\0' && !separator(*at)) ++at;
  return *at != L'\0' && at[1] != L'\0' && !separator(at[1]);
}

// The long form's "UNC\" after "\\?\", in any case: the system's names of the kind are not cased.
bool StartsWithUncMark(const wchar_t* at) {
  return UpperAscii(at[0]) == L'U' && UpperAscii(at[1]) == L'N' && UpperAscii(at[2]) == L'C' &&
         at[3] == L'\\';
}

bool IsLongForm(const wchar_t* path) { return std::wcsncmp(path, kLongPrefix, kLongPrefixLength) == 0; }

bool IsLongShare(const std::wstring& path) {
  return IsLongForm(path.c_str()) && StartsWithUncMark(path.c_str() + kLongPrefixLength);
}
}  // namespace

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsFullPath(const wchar_t* path) {
  if (IsLongForm(path)) {
    const wchar_t* rest = path + kLongPrefixLength;
    if (StartsWithDrive(rest, &IsBackslash)) return true;
    return StartsWithUncMark(rest) && StartsWithServerAndShare(rest + 4, &IsBackslash);
  }
  if (StartsWithDrive(path, &IsSeparator)) return true;
  if (!IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
  const wchar_t* server = path + 2;
  if ((*server == L'?' || *server == L'.') && IsSeparator(server[1])) return false;  // a device name
  return StartsWithServerAndShare(server, &IsSeparator);
}

bool IsLongForm(const std::wstring& path) { return IsLongForm(path.c_str()); }

std::wstring WithoutTrailingSeparators(std::wstring folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

std::wstring SystemPath(const std::wstring& path) {
  if (IsLongForm(path) || path.size() < kMaxPath) return path;
  const bool share = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  std::wstring system(share ? kLongSharePrefix : kLongPrefix);
  for (std::size_t i = share ? 2 : 0; i < path.size(); ++i) {
    const wchar_t c = IsSeparator(path[i]) ? L'\\' : path[i];
    if (c == L'\\' && system.back() == L'\\') continue;
    system += c;
  }
  return system;
}

std::wstring SearchPattern(const std::wstring& folder) { return SystemPath(folder + kAllEntries); }

std::wstring ParentFolder(const std::wstring& folder) {
  std::size_t end = folder.size();
  while (end > 0 && !IsSeparator(folder[end - 1])) --end;  // its own name
  while (end > 0 && IsSeparator(folder[end - 1])) --end;   // the separators before it
  return folder.substr(0, end);
}

bool IsVolumeRoot(const std::wstring& folder) {
  const std::wstring plain = PlainForm(folder);
  if (plain.size() == 2 && plain[1] == L':') return true;
  if (plain.size() < 2 || !IsSeparator(plain[0]) || !IsSeparator(plain[1])) return false;
  // "\\server\share": the server's name, then the share's, and nothing after it. "\\?\X:" (the long form
  // of a drive's root, which PlainForm keeps, having no separator after the colon) reads the same way.
  const std::size_t server = plain.find_first_not_of(L"\\/", 2);
  const std::size_t afterServer = plain.find_first_of(L"\\/", server == std::wstring::npos ? 2 : server);
  if (server == std::wstring::npos || afterServer == std::wstring::npos) return true;
  const std::size_t share = plain.find_first_not_of(L"\\/", afterServer);
  return share == std::wstring::npos || plain.find_first_of(L"\\/", share) == std::wstring::npos;
}

std::wstring PlainForm(const std::wstring& path) {
  if (IsLongShare(path)) return L"\\\\" + path.substr(kLongSharePrefixLength);
  if (IsLongForm(path) && StartsWithDrive(path.c_str() + kLongPrefixLength, &IsBackslash))
    return path.substr(kLongPrefixLength);
  return path;
}

}  // namespace wordpluck
