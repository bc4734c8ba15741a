// Files, folders, C runtime streams and standard output over Win32 and the C runtime.
#pragma once

#include "platform/FileService.h"

namespace wordpluck::win32 {

// Declares directory searches, existence checks, stream reading and writing and file removal as
// overrides of FileService. A search or a stream is named by a handle, which the caller passes to
// the later calls and finally to FindClose or CloseStream. The service is a virtual base, so
// Win32Platform can combine this class with the other adapters.
class Win32Files : public virtual FileService {
 public:
  FindHandle FindFirstFileExW(const std::wstring& pattern, DirectoryEntry& entry) override;
  bool FindNextFileW(FindHandle search, DirectoryEntry& entry) override;
  void FindClose(FindHandle search) override;
  bool FileExists(const std::wstring& name) override;
  StreamHandle OpenStream(const std::wstring& name, const wchar_t* mode) override;
  StreamHandle CreateNewStream(const std::wstring& name, const wchar_t* mode) override;
  bool ReadLine(StreamHandle stream, char* buffer, int count) override;
  int ReadBytes(StreamHandle stream, char* buffer, int count) override;
  bool WriteText(StreamHandle stream, const char* text) override;
  bool CloseStream(StreamHandle stream) override;
  bool RemoveFile(const std::wstring& name) override;
};

}  // namespace wordpluck::win32
