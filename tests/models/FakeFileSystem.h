// An in-memory file tree for the unit tests: folders, files with text or just a size, a current
// directory, and the states that make a file hard to open (held open by another program without
// sharing, held open for writing with sharing, read-only). Like Windows without long paths, the
// directory search refuses a path of MAX_PATH or more unless it is in the long "\\?\" form. A folder
// lists its entries as Wine does:
// "." and "..", then by name compared in upper case. A model only: the fault layer
// (Faulted<FakeFileSystem>, or the whole FakePlatform) records its calls and fails them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeFileSystem : public virtual FileService {
 public:
  struct Node {
    bool folder = false;
    std::string text;                 // a file's bytes
    std::uint64_t size = 0;           // a file's length in bytes (set by AddFile from the text, or given)
    bool heldWithoutSharing = false;  // another program holds it open with share mode 0
    bool heldForWriting = false;      // another program holds it open for writing, sharing read and write
    bool readOnly = false;
  };

  ~FakeFileSystem() override;

  // The tree. Paths are absolute ("C:\dir\file") or relative to the current directory; "\" and "/"
  // both separate, doubled separators count once, and names compare without regard to case.
  std::wstring currentDirectory = L"C:\\work";
  void AddFolder(const std::wstring& path);
  Node& AddFile(const std::wstring& path, const std::string& bytes = "");
  Node& AddFileOfSize(const std::wstring& path, std::uint64_t size);
  bool Exists(const std::wstring& path) const;
  Node* Find(const std::wstring& path);

  std::vector<std::wstring> searchPatterns;  // every FindFirstFileExW pattern, in order
  // MAX_PATH: a pattern this long or longer is found only in the long "\\?\" form, as on Windows.
  static constexpr std::size_t kMaxPath = 260;
  // Runs before each entry the directory search gives (FindFirstFileExW and FindNextFileW alike): the
  // time a slow disk takes over it, or what the user does meanwhile.
  std::function<void()> beforeEachEntry;
  // Runs at each FindFirstFileExW with its pattern, before beforeEachEntry: a folder's own delay. The
  // hooks run on the thread that calls, a walk's listing thread say, and outside the model's lock.
  std::function<void(const std::wstring& pattern)> beforeSearch;
  // Runs once FileExists has answered, each time: another program's move in between.
  std::function<void()> afterExistenceTest;
  int OpenHandles() const { return openSearches_ + static_cast<int>(streams_.size()); }

  // The seam.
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

 private:
  std::wstring Key(const std::wstring& path) const;  // absolute, single separators, lower case
  std::wstring Display(const std::wstring& path) const;

  struct Search {
    std::vector<DirectoryEntry> entries;
    std::size_t next = 0;
  };
  struct Stream {
    std::wstring key;
    std::size_t position = 0;
    bool writable = false;
    bool binary = false;  // text mode reads a carriage return before a line feed as nothing
  };
  // The path the system takes for path: the long form's without its prefix; false when Windows refuses
  // it (MAX_PATH or longer and not in the long form, or the long form with a "/" or two separators in a
  // row).
  static bool SystemTakes(const std::wstring& path, std::wstring& taken);
  // The next byte of a stream, a carriage return before a line feed read as nothing in text mode;
  // false at the end.
  bool NextByte(Stream& stream, char& c) const;

  std::map<std::wstring, Node> nodes_;          // by key
  std::map<std::wstring, std::wstring> names_;  // key -> the name as created
  std::mutex searchLock_;                       // the directory searches may run on several threads at once
  std::map<std::uintptr_t, Search> searches_;
  std::map<std::uintptr_t, Stream> streams_;
  std::uintptr_t nextHandle_ = 0x500;
  int openSearches_ = 0;
};

}  // namespace models
}  // namespace wordpluck::testing
