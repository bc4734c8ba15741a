#include "search/IgnoreList.h"

#include <cwchar>

#include "platform/Owned.h"

namespace wordpluck {

const wchar_t DefaultIgnoreList[] =
    L"*.exe;*.dll;*.obj;*.o;*.pch;*.ipch;*.bin;*.ncb;*.bak;*.old;*.xls;*.ppt;*.doc;*.jpg;*.png;*.gif;"
    L"*.bmp;*.ico;*.lzh;*.zip";

namespace {
const wchar_t kIgnoreFileName[] = L"ignoreext.txt";

auto OwnStream(FileService& files, StreamHandle stream) {
  return Owned(stream, StreamHandle::None, [&files](StreamHandle handle) { files.CloseStream(handle); });
}

// The list is only read: opening it for reading alone leaves a read-only list, or one another
// program holds open, usable.
bool ReadFirstLine(FileService& files, wchar_t* buffer) {
  const Owned stream = OwnStream(files, files.OpenStream(kIgnoreFileName, L"r"));
  if (!stream) return false;
  if (!files.ReadLine(stream.get(), buffer, kIgnoreLineLength)) buffer[0] = L'\0';
  return true;
}

// Only a file made now is written: one the existence test missed (it could not look, or another program
// made the file since) is never truncated. The stream holds the text back until it is closed, so a
// full disk shows only in the close: the list is made when both the write and the close went through.
// A list not made whole is removed again, since an empty or cut list in the file would stand for the
// user's own at every later search; only the file made here is ever removed.
bool CreateWithDefaults(FileService& files) {
  Owned stream = OwnStream(files, files.CreateNewStream(kIgnoreFileName, L"w+"));
  if (!stream) return false;
  const bool written = files.WriteText(stream.get(), DefaultIgnoreList);
  const bool closed = files.CloseStream(stream.release());
  if (written && closed) return true;
  files.RemoveFile(kIgnoreFileName);
  return false;
}
}  // namespace

int ReadIgnoreList(FileService& files, wchar_t* buffer) {
  const bool opened =
      files.FileExists(kIgnoreFileName) ? ReadFirstLine(files, buffer) : CreateWithDefaults(files);
  if (buffer[0] == L'\0') std::wcscpy(buffer, DefaultIgnoreList);
  return opened ? 0 : -1;
}

}  // namespace wordpluck
