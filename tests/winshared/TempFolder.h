// Files and folders of a Windows test program's own: a folder under the system's temporary folder,
// removed with everything in it when it goes; the files a test puts in it (plain, or sparse and large);
// and a switch of the process's current directory that is undone the same way.
//
// Nothing here depends on a test framework. Each operation answers whether it worked, and a failure is
// also handed to the report a program may set with ReportFailuresTo (none by default), so that a test
// program can count it as a failure of the running test while the benchmark stays quiet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wordpluck::testing {
inline namespace winshared {

// Receives one line for each thing that failed, with the call and the system's error code.
using FailureReport = void (*)(const std::wstring& what);
// Sets the report for the whole program; nullptr for none.
void ReportFailuresTo(FailureReport report);

// Removes folder (a path without a trailing backslash) and everything below it, clearing each entry's
// attributes first so that a read-only, hidden or system file goes too. False when anything stayed.
bool RemoveTree(const std::wstring& folder);

// Makes path a file holding exactly these bytes, replacing any file there.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Makes path a file of size bytes that takes no room on the disk, replacing any file there: marked
// sparse, its end then set at size with nothing written.
bool MakeSparseFile(const std::wstring& path, std::uint64_t size);

// The file's bytes as they are on the disk; nullopt when it cannot be opened, which is no failure.
std::optional<std::string> ReadFileBytes(const std::wstring& path);

class TempFolder {
 public:
  // Makes a new empty folder under the temporary folder, named after the process and a count.
  TempFolder();
  // Removes the folder, if it was made, with everything in it.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Whether the folder could be made.
  bool made() const { return made_; }
  // The folder's path, without a trailing backslash.
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

  bool MakeFolder(const std::wstring& relative) const;
  bool MakeFile(const std::wstring& relative, const std::string& bytes = "") const {
    return WriteFileBytes(*this / relative, bytes);
  }
  bool MakeSparseFile(const std::wstring& relative, std::uint64_t size) const {
    return ::wordpluck::testing::MakeSparseFile(*this / relative, size);
  }
  // The file's bytes, or "(cannot open)".
  std::string Bytes(const std::wstring& relative) const {
    return ReadFileBytes(*this / relative).value_or("(cannot open)");
  }

 private:
  std::wstring path_;
  bool made_ = false;
};

// Makes folder the process's current directory until it goes, then puts the previous one back.
class CurrentDirectoryIn {
 public:
  explicit CurrentDirectoryIn(const std::wstring& folder);
  ~CurrentDirectoryIn();
  CurrentDirectoryIn(const CurrentDirectoryIn&) = delete;
  CurrentDirectoryIn& operator=(const CurrentDirectoryIn&) = delete;

  // Whether folder became the current directory.
  bool switched() const { return switched_; }

 private:
  std::wstring previous_;
  bool switched_ = false;
};

}  // namespace winshared
}  // namespace wordpluck::testing
