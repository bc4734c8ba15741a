// Files, folders, text streams and standard output, for the find in files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handles.h"

namespace wordpluck {

// One entry of a directory search.
struct DirectoryEntry {
  std::wstring name;
  std::uint32_t attributes = 0;
};

constexpr std::uint32_t kAttributeDirectory = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

class FileService {
 public:
  virtual ~FileService() = default;
  // FindFirstFileW: the first entry matching pattern; Invalid when the search cannot start.
  virtual FindHandle FindFirstFileW(const std::wstring& pattern, DirectoryEntry& entry) = 0;
  // FindNextFileW: false when there are no more entries (or the search failed).
  virtual bool FindNextFileW(FindHandle search, DirectoryEntry& entry) = 0;
  // FindClose.
  virtual void FindClose(FindHandle search) = 0;

  // CreateFileW(path, GENERIC_READ, share, no security, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, no
  // template): Invalid on failure.
  virtual FileHandle OpenForReading(const std::wstring& path, std::uint32_t share) = 0;
  // GetFileSize with a pointer for the high part: the low 32 bits, the high ones in high.
  virtual std::uint32_t GetFileSize(FileHandle file, std::uint32_t& high) = 0;
  // CloseHandle.
  virtual void CloseHandle(FileHandle file) = 0;

  // The framework's file finder asked for name: true when a file or folder of that name exists.
  virtual bool FileExists(const std::wstring& name) = 0;

  // _wfopen: a C runtime stream, None on failure. Text modes convert in the C runtime's locale.
  virtual StreamHandle OpenStream(const std::wstring& name, const wchar_t* mode) = 0;
  // fgetws: up to count - 1 characters, through the first line feed; false at the end or on error.
  virtual bool ReadLine(StreamHandle stream, wchar_t* buffer, int count) = 0;
  // fputws: false on error.
  virtual bool WriteText(StreamHandle stream, const wchar_t* text) = 0;
  // fclose.
  virtual void CloseStream(StreamHandle stream) = 0;

  // printf("%s", text) on the C runtime's standard output, flushed so the line shows at once.
  virtual void PrintStandardOutput(const char* text) = 0;
};

// Share modes for OpenForReading.
constexpr std::uint32_t kShareRead = 0x1;    // FILE_SHARE_READ
constexpr std::uint32_t kShareWrite = 0x2;   // FILE_SHARE_WRITE
constexpr std::uint32_t kShareDelete = 0x4;  // FILE_SHARE_DELETE

}  // namespace wordpluck
