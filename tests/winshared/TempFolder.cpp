#include "winshared/TempFolder.h"

#include <windows.h>
#include <winioctl.h>

#include <atomic>

namespace wordpluck::testing {
inline namespace winshared {

namespace {

std::atomic<FailureReport> g_report{nullptr};

// Hands "call path: error n" to the report, with the error the failed call left; answers false.
bool Failed(const wchar_t* call, const std::wstring& path) {
  const DWORD error = GetLastError();
  if (const FailureReport report = g_report.load()) {
    report(std::wstring(call) + L" " + path + L": error " + std::to_wstring(error));
  }
  return false;
}

}  // namespace

void ReportFailuresTo(FailureReport report) { g_report.store(report); }

bool RemoveTree(const std::wstring& folder) {
  bool removed = true;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        removed = RemoveTree(full) && removed;
      } else if (!DeleteFileW(full.c_str())) {
        removed = Failed(L"DeleteFileW", full);
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  if (!RemoveDirectoryW(folder.c_str())) removed = Failed(L"RemoveDirectoryW", folder);
  return removed;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(L"CreateFileW", path);
  DWORD written = 0;
  const bool whole =
      bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size());
  if (!whole) Failed(L"WriteFile", path);
  CloseHandle(file);
  return whole;
}

bool MakeSparseFile(const std::wstring& path, std::uint64_t size) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(L"CreateFileW", path);
  bool made = true;
  DWORD returned = 0;
  if (!DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr)) {
    made = Failed(L"FSCTL_SET_SPARSE", path);
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  if (made && !(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file))) {
    made = Failed(L"SetEndOfFile", path);
  }
  CloseHandle(file);
  return made;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

TempFolder::TempFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  // The process id and a count keep apart the folders of concurrent programs and of one program; a
  // folder that an earlier process of the same id left behind is passed over.
  static std::atomic<unsigned> count{0};
  for (;;) {
    path_ = std::wstring(temp) + L"wordpluck-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++count);
    if (CreateDirectoryW(path_.c_str(), nullptr)) {
      made_ = true;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      Failed(L"CreateDirectoryW", path_);
      return;
    }
  }
}

TempFolder::~TempFolder() {
  if (made_) RemoveTree(path_);
}

bool TempFolder::MakeFolder(const std::wstring& relative) const {
  const std::wstring full = *this / relative;
  return CreateDirectoryW(full.c_str(), nullptr) || Failed(L"CreateDirectoryW", full);
}

CurrentDirectoryIn::CurrentDirectoryIn(const std::wstring& folder) {
  wchar_t current[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, current);
  previous_ = current;
  switched_ = SetCurrentDirectoryW(folder.c_str()) || Failed(L"SetCurrentDirectoryW", folder);
}

CurrentDirectoryIn::~CurrentDirectoryIn() { SetCurrentDirectoryW(previous_.c_str()); }

}  // namespace winshared
}  // namespace wordpluck::testing
