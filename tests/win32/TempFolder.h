// A folder of the test's own under the system's temporary folder, removed with everything in it when
// the test ends; and a switch of the process's current directory that is undone the same way.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <atomic>
#include <string>

namespace wordpluck::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> serial{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    path_ = std::wstring(temp) + L"wpfif-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
    EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "CreateDirectoryW: " << GetLastError();
  }
  ~TempFolder() { Remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, without a trailing backslash.
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

  void MakeFolder(const std::wstring& relative) const {
    const std::wstring full = *this / relative;
    EXPECT_TRUE(CreateDirectoryW(full.c_str(), nullptr)) << "CreateDirectoryW: " << GetLastError();
  }

  // A file holding exactly these bytes.
  void MakeFile(const std::wstring& relative, const std::string& bytes = "") const {
    HANDLE file = CreateFileW((*this / relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "CreateFileW: " << GetLastError();
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(written, bytes.size());
  }

  // A file of size bytes that takes no room on the disk: marked sparse and its end set far out.
  void MakeSparseFile(const std::wstring& relative, std::uint64_t size) const {
    HANDLE file = CreateFileW((*this / relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "CreateFileW: " << GetLastError();
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file))
        << "SetEndOfFile: " << GetLastError();
    CloseHandle(file);
  }

  // The file's bytes as they are on the disk.
  std::string Bytes(const std::wstring& relative) const {
    std::string bytes;
    HANDLE file = CreateFileW((*this / relative).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(cannot open)";
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
  }

 private:
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + L"\\" + name;
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          Remove(full);
        } else {
          EXPECT_TRUE(DeleteFileW(full.c_str())) << "DeleteFileW: " << GetLastError();
        }
      } while (FindNextFileW(search, &data));
      FindClose(search);
    }
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "RemoveDirectoryW: " << GetLastError();
  }

  std::wstring path_;
};

// Makes folder the process's current directory until it goes.
class CurrentDirectoryIn {
 public:
  explicit CurrentDirectoryIn(const std::wstring& folder) {
    wchar_t saved[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, saved);
    saved_ = saved;
    EXPECT_TRUE(SetCurrentDirectoryW(folder.c_str())) << "SetCurrentDirectoryW: " << GetLastError();
  }
  ~CurrentDirectoryIn() { SetCurrentDirectoryW(saved_.c_str()); }
  CurrentDirectoryIn(const CurrentDirectoryIn&) = delete;
  CurrentDirectoryIn& operator=(const CurrentDirectoryIn&) = delete;

 private:
  std::wstring saved_;
};

}  // namespace wordpluck::testing
