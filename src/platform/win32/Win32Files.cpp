/*
 * Puts Win32 directory searches and C runtime streams behind opaque handles, converted at each
 * call, and keeps no state of its own. A search begins with FindFirstFileExW, which already fills
 * in the first entry, goes on with FindNextFileW and ends with FindClose. Streams are the caller's
 * to end with CloseStream. Failures show in the return values.
 */
#include "platform/win32/Win32Files.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include "platform/Owned.h"
#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {
void Fill(const WIN32_FIND_DATAW& data, DirectoryEntry& entry) {
  entry.name = data.cFileName;
  entry.attributes = data.dwFileAttributes;
  // The size is high * 2^32 + low: 5 GiB gives 1 and 1073741824.
  entry.sizeHigh = data.nFileSizeHigh;
  entry.sizeLow = data.nFileSizeLow;
}
}  // namespace

FindHandle Win32Files::FindFirstFileExW(const std::wstring& pattern, DirectoryEntry& entry) {
  WIN32_FIND_DATAW data;
  // FindExInfoBasic leaves out the short 8.3 name, which Fill does not read.
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return FindHandle::Invalid;
  Fill(data, entry);
  return FromNative<FindHandle>(search);
}

bool Win32Files::FindNextFileW(FindHandle search, DirectoryEntry& entry) {
  WIN32_FIND_DATAW data;
  // False at the end of the matches as well as on an error; entry then keeps its previous
  // contents.
  if (!::FindNextFileW(ToNative<HANDLE>(search), &data)) return false;
  Fill(data, entry);
  return true;
}

void Win32Files::FindClose(FindHandle search) { ::FindClose(ToNative<HANDLE>(search)); }

// True when a file or folder matches name; the search is closed on every way out.
bool Win32Files::FileExists(const std::wstring& name) {
  WIN32_FIND_DATAW data;
  const Owned<HANDLE, BOOL(WINAPI*)(HANDLE)> search(::FindFirstFileW(name.c_str(), &data),
                                                    INVALID_HANDLE_VALUE, &::FindClose);
  return search.valid();
}

StreamHandle Win32Files::OpenStream(const std::wstring& name, const wchar_t* mode) {
  return FromNative<StreamHandle>(::_wfopen(name.c_str(), mode));
}

StreamHandle Win32Files::CreateNewStream(const std::wstring& name, const wchar_t* mode) {
  int descriptor = -1;
  // _O_EXCL with _O_CREAT fails when the name exists, checking and creating in one step.
  if (::_wsopen_s(&descriptor, name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
    return StreamHandle::None;
  FILE* stream = ::_wfdopen(descriptor, mode);
  // The descriptor passes to the stream only on success, so here it must be closed by hand.
  if (stream == nullptr) {
    ::_close(descriptor);
    return StreamHandle::None;
  }
  return FromNative<StreamHandle>(stream);
}

bool Win32Files::ReadLine(StreamHandle stream, char* buffer, int count) {
  // A long line comes in pieces, its newline kept: with count 4, "abcdef\n" gives "abc", "def",
  // "\n".
  return std::fgets(buffer, count, ToNative<FILE*>(stream)) != nullptr;
}

int Win32Files::ReadBytes(StreamHandle stream, char* buffer, int count) {
  FILE* file = ToNative<FILE*>(stream);
  const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(count), file);
  // A short count alone could mean the end or an error; ferror tells them apart.
  return std::ferror(file) != 0 ? -1 : static_cast<int>(read);
}

bool Win32Files::WriteText(StreamHandle stream, const char* text) {
  return std::fputs(text, ToNative<FILE*>(stream)) >= 0;
}

// Closing flushes buffered text, so a failed write may show only here.
bool Win32Files::CloseStream(StreamHandle stream) { return std::fclose(ToNative<FILE*>(stream)) == 0; }

bool Win32Files::RemoveFile(const std::wstring& name) { return ::_wremove(name.c_str()) == 0; }

}  // namespace wordpluck::win32
