/*
 * Cuts a path into drive, directory, name and extension, which joined in that order give the path
 * again; one scan finds the cuts before anything is copied.
 */
#include "support/PathSplit.h"

#include <cwchar>

namespace wordpluck {

namespace {

// Copies [from, to) into a buffer of capacity characters; false when it does not fit with its terminator.
bool CopyPart(const wchar_t* from, const wchar_t* to, wchar_t* buffer, int capacity) {
  const auto length = to - from;
  if (length >= capacity) return false;
  std::wmemcpy(buffer, from, static_cast<std::size_t>(length));
  buffer[length] = L'\0';
  return true;
}

void Clear(PathParts& parts) {
  parts.drive[0] = parts.directory[0] = parts.name[0] = parts.extension[0] = L'\0';
}

}  // namespace

bool SplitPath(const wchar_t* path, PathParts& parts) {
  Clear(parts);
  if (path == nullptr) return false;

  const wchar_t* rest = path;
  // The first test keeps path[1] from being read past an empty string's terminator.
  if (path[0] != L'\0' && path[1] == L':') rest = path + 2;

  const wchar_t* end = rest + std::wcslen(rest);
  const wchar_t* nameStart = rest;
  const wchar_t* lastDot = nullptr;
  for (const wchar_t* p = rest; p < end; ++p) {
    if (*p == L'\\' || *p == L'/') {
      nameStart = p + 1;
      // A dot before a separator belongs to a directory: a.b\c has the name c and no extension.
      lastDot = nullptr;
    } else if (*p == L'.') {
      lastDot = p;
    }
  }
  // The dot goes with the extension: a.tar.gz gives a.tar and .gz.
  const wchar_t* extensionStart = lastDot != nullptr ? lastDot : end;

  const bool fits = CopyPart(path, rest, parts.drive, PathParts::kDriveLength) &&
                    CopyPart(rest, nameStart, parts.directory, PathParts::kPartLength) &&
                    CopyPart(nameStart, extensionStart, parts.name, PathParts::kPartLength) &&
                    CopyPart(extensionStart, end, parts.extension, PathParts::kPartLength);
  // Parts copied before the one that failed are emptied too.
  if (!fits) Clear(parts);
  return fits;
}

}  // namespace wordpluck
