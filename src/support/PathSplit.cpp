/*
 * One pass finds the last separator and the last dot after it, which mark where the parts meet.
 */
#include "support/PathSplit.h"

#include <cwchar>

namespace wordpluck {

PathParts SplitPath(const wchar_t* path) {
  PathParts parts;
  if (path == nullptr) return parts;

  const wchar_t* rest = path;
  // An empty path has no path[1] to read.
  if (path[0] != L'\0' && path[1] == L':') rest = path + 2;

  const wchar_t* end = rest + std::wcslen(rest);
  const wchar_t* nameStart = rest;
  const wchar_t* lastDot = nullptr;
  for (const wchar_t* p = rest; p < end; ++p) {
    if (*p == L'\\' || *p == L'/') {
      nameStart = p + 1;
      // A folder's dot starts no extension: "a.b\c" has none.
      lastDot = nullptr;
    } else if (*p == L'.') {
      lastDot = p;
    }
  }
  // With no dot the extension is empty; ".txt" leaves the name empty.
  const wchar_t* extensionStart = lastDot != nullptr ? lastDot : end;

  parts.drive.assign(path, rest);
  parts.directory.assign(rest, nameStart);
  parts.name.assign(nameStart, extensionStart);
  parts.extension.assign(extensionStart, end);
  return parts;
}

}  // namespace wordpluck
