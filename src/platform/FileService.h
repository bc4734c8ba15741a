// Files, folders and text streams, for the find in files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handles.h"

namespace wordpluck {

// One entry of a directory search.
struct DirectoryEntry {
  std::wstring name;
  std::uint32_t attributes = 0;
  // The file's length in bytes as the directory lists it, in two halves.
  std::uint32_t sizeHigh = 0;
  std::uint32_t sizeLow = 0;
};

constexpr std::uint32_t kAttributeDirectory = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

class FileService {
 public:
  virtual ~FileService() = default;
  // FindFirstFileExW(pattern, FindExInfoBasic, FindExSearchNameMatch, no filter,
  // FIND_FIRST_EX_LARGE_FETCH): the first entry matching pattern; Invalid when the search cannot start.
  virtual FindHandle FindFirstFileExW(const std::wstring& pattern, DirectoryEntry& entry) = 0;
  // FindNextFileW: false when there are no more entries (or the search failed).
  virtual bool FindNextFileW(FindHandle search, DirectoryEntry& entry) = 0;
  // FindClose.
  virtual void FindClose(FindHandle search) = 0;

  // The framework's file finder asked for name: true when a file or folder of that name exists.
  virtual bool FileExists(const std::wstring& name) = 0;

  // _wfopen: a C runtime stream, None on failure.
  virtual StreamHandle OpenStream(const std::wstring& name, const wchar_t* mode) = 0;
  // _wsopen_s(name, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE), the
  // system's CREATE_NEW, then _wfdopen with mode: a stream on a file made now, None when a file or folder
  // of that name exists or none can be made. An existing file is never opened, let alone truncated.
  virtual StreamHandle CreateNewStream(const std::wstring& name, const wchar_t* mode) = 0;
  // fgets: up to count - 1 bytes, through the first line feed, terminated; false at the end or on
  // error. A stream opened in binary mode gives the bytes as the file holds them.
  virtual bool ReadLine(StreamHandle stream, char* buffer, int count) = 0;
  // fread of up to count bytes, then ferror: the number of bytes read, fewer than count only at the end
  // of the file; -1 when the stream reported an error. A stream opened in binary mode gives the bytes
  // as the file holds them.
  virtual int ReadBytes(StreamHandle stream, char* buffer, int count) = 0;
  // fputs: the bytes up to the terminator; false on error.
  virtual bool WriteText(StreamHandle stream, const char* text) = 0;
  // fclose: false when the text the stream still held could not be written. The stream is closed
  // either way.
  virtual bool CloseStream(StreamHandle stream) = 0;
  // _wremove: deletes the file; false when it cannot (missing, a folder, read-only, held open).
  virtual bool RemoveFile(const std::wstring& name) = 0;
};

}  // namespace wordpluck
