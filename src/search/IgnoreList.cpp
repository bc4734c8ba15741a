#include "search/IgnoreList.h"

#include <cwchar>
#include <string>

#include "platform/Owned.h"

namespace wordpluck {

const wchar_t DefaultIgnoreList[] =
    L"*.exe;*.dll;*.obj;*.o;*.pch;*.ipch;*.bin;*.ncb;*.bak;*.old;*.xls;*.ppt;*.doc;*.jpg;*.png;*.gif;"
    L"*.bmp;*.ico;*.lzh;*.zip";

namespace {
const wchar_t kIgnoreFileName[] = L"ignoreext.txt";
constexpr int kKeptLength = kIgnoreLineLength - 1;  // characters of the line that are kept
// Bytes read of the first line: enough for its kept characters in any ANSI code page (at most three
// bytes a character in UTF-8), so that a character cut at the end of the bytes is never kept.
constexpr int kLineBytes = 4 * kIgnoreLineLength;

auto OwnStream(FileService& files, StreamHandle stream) {
  return Owned(stream, StreamHandle::None, [&files](StreamHandle handle) { files.CloseStream(handle); });
}

// The list is only read: opening it for reading alone leaves a read-only list, or one another
// program holds open, usable. It is read as bytes, since the C runtime's text mode would decode it in
// the runtime's locale, not in the ANSI code page the user's editor saved it in. The line break that
// ends the line (LF, or CR LF) is no part of the last pattern.
// A file with no line at all leaves the buffer empty; an empty first line is a line, of no patterns.
bool ReadFirstLine(FileService& files, const Tstrlibc& strlib, wchar_t* buffer, bool& hasLine) {
  const Owned stream = OwnStream(files, files.OpenStream(kIgnoreFileName, L"rb"));
  if (!stream) return false;
  std::string bytes(kLineBytes + 1, '\0');
  hasLine = files.ReadLine(stream.get(), &bytes[0], kLineBytes + 1);
  if (!hasLine) return true;
  bytes.resize(bytes.find('\0'));
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  }
  const std::wstring line = strlib.FromNarrow(bytes).substr(0, kKeptLength);
  std::wmemcpy(buffer, line.c_str(), line.size() + 1);
  return true;
}

// Only a file made now is written: one the existence test missed (it could not look, or another program
// made the file since) is never truncated. The stream holds the text back until it is closed, so a
// full disk shows only in the close: the list is made when both the write and the close went through.
// A list not made whole is removed again, since an empty or cut list in the file would stand for the
// user's own at every later search; only the file made here is ever removed.
bool CreateWithDefaults(FileService& files, const Tstrlibc& strlib) {
  Owned stream = OwnStream(files, files.CreateNewStream(kIgnoreFileName, L"wb+"));
  if (!stream) return false;
  const bool written = files.WriteText(stream.get(), strlib.ToNarrow(DefaultIgnoreList).c_str());
  const bool closed = files.CloseStream(stream.release());
  if (written && closed) return true;
  files.RemoveFile(kIgnoreFileName);
  return false;
}
}  // namespace

int ReadIgnoreList(FileService& files, const Tstrlibc& strlib, wchar_t* buffer) {
  bool hasLine = false;
  const bool opened = files.FileExists(kIgnoreFileName) ? ReadFirstLine(files, strlib, buffer, hasLine)
                                                        : CreateWithDefaults(files, strlib);
  if (!hasLine) std::wcscpy(buffer, DefaultIgnoreList);
  return opened ? 0 : -1;
}

}  // namespace wordpluck
