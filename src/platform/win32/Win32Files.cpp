#include "platform/win32/Win32Files.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/Framework.h"

namespace wordpluck::win32 {

namespace {
HANDLE ToHandle(std::uintptr_t value) { return reinterpret_cast<HANDLE>(value); }
FILE* ToStream(StreamHandle stream) { return reinterpret_cast<FILE*>(static_cast<std::uintptr_t>(stream)); }

void Fill(const WIN32_FIND_DATAW& data, DirectoryEntry& entry) {
  entry.name = data.cFileName;
  entry.attributes = data.dwFileAttributes;
}
}  // namespace

FindHandle Win32Files::FindFirstFileW(const std::wstring& pattern, DirectoryEntry& entry) {
  WIN32_FIND_DATAW data;
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return FindHandle::Invalid;
  Fill(data, entry);
  return static_cast<FindHandle>(reinterpret_cast<std::uintptr_t>(search));
}

bool Win32Files::FindNextFileW(FindHandle search, DirectoryEntry& entry) {
  WIN32_FIND_DATAW data;
  if (!::FindNextFileW(ToHandle(static_cast<std::uintptr_t>(search)), &data)) return false;
  Fill(data, entry);
  return true;
}

void Win32Files::FindClose(FindHandle search) { ::FindClose(ToHandle(static_cast<std::uintptr_t>(search))); }

FileHandle Win32Files::OpenForReading(const std::wstring& path, std::uint32_t share) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileHandle::Invalid;
  return static_cast<FileHandle>(reinterpret_cast<std::uintptr_t>(file));
}

std::uint32_t Win32Files::GetFileSize(FileHandle file, std::uint32_t& high) {
  DWORD highPart = 0;
  const DWORD low = ::GetFileSize(ToHandle(static_cast<std::uintptr_t>(file)), &highPart);
  high = highPart;
  return low;
}

void Win32Files::CloseHandle(FileHandle file) { ::CloseHandle(ToHandle(static_cast<std::uintptr_t>(file))); }

bool Win32Files::FileExists(const std::wstring& name) { return win32::FileExists(name.c_str()); }

StreamHandle Win32Files::OpenStream(const std::wstring& name, const wchar_t* mode) {
  return static_cast<StreamHandle>(reinterpret_cast<std::uintptr_t>(::_wfopen(name.c_str(), mode)));
}

bool Win32Files::ReadLine(StreamHandle stream, wchar_t* buffer, int count) {
  return std::fgetws(buffer, count, ToStream(stream)) != nullptr;
}

bool Win32Files::WriteText(StreamHandle stream, const wchar_t* text) {
  return std::fputws(text, ToStream(stream)) >= 0;
}

void Win32Files::CloseStream(StreamHandle stream) { std::fclose(ToStream(stream)); }

void Win32Files::PrintStandardOutput(const char* text) {
  std::printf("%s", text);
  std::fflush(stdout);
}

}  // namespace wordpluck::win32
