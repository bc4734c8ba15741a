/*
 * The tree is one flat map of nodes under normalized paths: Key turns each spelling of a path into
 * the same key, and a node's parent is found by cutting its key at the last separator. Streams
 * remember a key and look the node up at each read or write, while a directory search copies its
 * whole listing when it starts. Searches and streams draw handles from one counter and must all be
 * closed before the fake goes. Only the search calls take searchLock_, so a test must not change
 * the tree or open streams while another thread starts a search.
 */
#include "models/FakeFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

namespace wordpluck::testing {
inline namespace models {

FakeFileSystem::~FakeFileSystem() { EXPECT_EQ(OpenHandles(), 0) << "searches, files or streams left open"; }

std::wstring FakeFileSystem::Key(const std::wstring& path) const {
  const bool absolute = path.size() >= 2 && path[1] == L':';
  const bool fromRoot = !absolute && !path.empty() && (path[0] == L'\\' || path[0] == L'/');
  // With the current directory C:\work, "\a" takes only the drive and becomes "c:\a", while "a"
  // becomes "c:\work\a".
  std::wstring full = absolute   ? path
                      : fromRoot ? currentDirectory.substr(0, 2) + path
                                 : currentDirectory + L"\\" + path;
  std::wstring key;
  for (wchar_t c : full) {
    if (c == L'/') c = L'\\';
    // Looking at the last character kept collapses a run of any length, and "/" was converted just
    // before, so "C:/Dir//A" gives "c:\dir\a". Trailing separators go afterwards, except in the
    // three characters of a drive root, "c:\". The parts "." and ".." are not resolved.
    if (c == L'\\' && !key.empty() && key.back() == L'\\') continue;
    key += static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  }
  while (key.size() > 3 && key.back() == L'\\') key.pop_back();
  return key;
}

std::wstring FakeFileSystem::Display(const std::wstring& key) const {
  auto it = names_.find(key);
  return it != names_.end() ? it->second : key;
}

void FakeFileSystem::AddFolder(const std::wstring& path) {
  const std::wstring key = Key(path);
  const std::size_t cut = key.find_last_of(L'\\');
  // Missing parents are made first, by recursion. It stops at a cut of 2, the separator after the
  // drive, so a drive root gets a node only when a test adds it by name.
  if (cut != std::wstring::npos && cut > 2) AddFolder(key.substr(0, cut));
  Node& node = nodes_[key];
  node.folder = true;
  // The first spelling of a folder stays. Parents made by recursion come from the key, so they are
  // listed in lower case unless the test added them earlier under their own names.
  if (!names_.count(key)) {
    const std::wstring display =
        path.substr(path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1);
    names_[key] = display;
  }
}

FakeFileSystem::Node& FakeFileSystem::AddFile(const std::wstring& path, const std::string& bytes) {
  Node& node = AddFileOfSize(path, 0);
  node.text = bytes;
  node.size = bytes.size();
  return node;
}

// The file gets a size but no text, so it is listed with that size while a read meets its end at
// once. This lets a test have a huge file without the memory for it.
FakeFileSystem::Node& FakeFileSystem::AddFileOfSize(const std::wstring& path, std::uint64_t size) {
  const std::wstring key = Key(path);
  const std::size_t cut = key.find_last_of(L'\\');
  if (cut != std::wstring::npos && cut > 2) AddFolder(key.substr(0, cut));
  Node& node = nodes_[key];
  // An existing node is replaced whole: its text, holds and read-only state go, and a test that
  // needs them must set them again.
  node = Node{};
  node.size = size;
  const std::size_t nameAt = path.find_last_of(L"\\/");
  names_[key] = nameAt == std::wstring::npos ? path : path.substr(nameAt + 1);
  return node;
}

bool FakeFileSystem::Exists(const std::wstring& path) const { return nodes_.count(Key(path)) != 0; }

FakeFileSystem::Node* FakeFileSystem::Find(const std::wstring& path) {
  auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

// As on Windows: a path of MAX_PATH characters or more is taken only in the long form, which the
// system takes as it is: no "/", no two separators in a row.
bool FakeFileSystem::SystemTakes(const std::wstring& path, std::wstring& taken) {
  const std::wstring longPrefix = L"\\\\?\\";
  const std::wstring longSharePrefix = L"\\\\?\\UNC\\";
  if (path.compare(0, longPrefix.size(), longPrefix) != 0) {
    taken = path;
    // The limit leaves room for 259 characters; a path of 260 is refused.
    return path.size() < kMaxPath;
  }
  const bool share = path.compare(0, longSharePrefix.size(), longSharePrefix) == 0;
  // "\\?\C:\a" becomes "C:\a", and "\\?\UNC\srv\dir" becomes "\\srv\dir". The search for doubled
  // separators starts at 1 for a share, to pass over the pair its name begins with.
  taken = share ? L"\\" + path.substr(longSharePrefix.size() - 1) : path.substr(longPrefix.size());
  return taken.find(L'/') == std::wstring::npos && taken.find(L"\\\\", share ? 1 : 0) == std::wstring::npos;
}

FindHandle FakeFileSystem::FindFirstFileExW(const std::wstring& pattern, DirectoryEntry& entry) {
  if (beforeSearch) beforeSearch(pattern);
  if (beforeEachEntry) beforeEachEntry();
  // Taken after the hooks, so a slow hook delays only its own thread and may itself search: the
  // mutex is not recursive, and a search from a hook run under it would lock it twice.
  const std::lock_guard<std::mutex> hold(searchLock_);
  searchPatterns.push_back(pattern);
  // Only the "folder\*.*" form is modelled: every entry of the folder, "." and ".." first.
  const std::wstring suffix = L"*.*";
  EXPECT_TRUE(pattern.size() >= suffix.size() && pattern.compare(pattern.size() - 3, 3, suffix) == 0)
      << "pattern";
  std::wstring folderPath;
  if (!SystemTakes(pattern, folderPath)) return FindHandle::Invalid;
  // "C:\Docs\*.*" leaves "C:\Docs\", whose last separator Key drops. The length was tested with
  // the "*.*" still on.
  folderPath.resize(folderPath.size() - suffix.size());
  const std::wstring folderKey = Key(folderPath);
  auto folder = nodes_.find(folderKey);
  if (folder == nodes_.end() || !folder->second.folder) return FindHandle::Invalid;

  Search search;
  search.entries.push_back({L".", kAttributeDirectory});
  search.entries.push_back({L"..", kAttributeDirectory});
  std::vector<DirectoryEntry> inside;
  for (const auto& [key, node] : nodes_) {
    const std::size_t cut = key.find_last_of(L'\\');
    // Only direct children match: for "c:\docs", "c:\docs\a.txt" is cut at 7 and matches,
    // "c:\docs\sub\b.txt" does not. A cut of 2 keeps three characters to equal a root's key "c:\";
    // the root would then be its own child, hence the last test.
    if (cut == std::wstring::npos || key.substr(0, cut == 2 ? 3 : cut) != folderKey || key == folderKey)
      continue;
    // The listing carries a file's size whoever holds it open.
    inside.push_back({Display(key), node.folder ? kAttributeDirectory : 0x20u,
                      static_cast<std::uint32_t>(node.size >> 32), static_cast<std::uint32_t>(node.size)});
  }
  // Names compared in upper case, as Wine and NTFS list them ("_" after the letters).
  const auto upper = [](std::wstring name) {
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    return name;
  };
  // The map's order will not do: its keys are lower case, where "_" comes before the letters, so
  // "a_b" would precede "ab".
  std::sort(inside.begin(), inside.end(), [&upper](const DirectoryEntry& a, const DirectoryEntry& b) {
    return upper(a.name) < upper(b.name);
  });
  search.entries.insert(search.entries.end(), inside.begin(), inside.end());
  const std::uintptr_t handle = nextHandle_++;
  // The first entry is copied before search is moved into the map; "." guarantees there is one,
  // even for an empty folder.
  entry = search.entries[0];
  search.next = 1;
  searches_[handle] = std::move(search);
  ++openSearches_;
  return static_cast<FindHandle>(handle);
}

bool FakeFileSystem::FindNextFileW(FindHandle handle, DirectoryEntry& entry) {
  if (beforeEachEntry) beforeEachEntry();
  const std::lock_guard<std::mutex> hold(searchLock_);
  Search& search = searches_.at(static_cast<std::uintptr_t>(handle));
  // At the end entry is left untouched and the search stays open until FindClose.
  if (search.next >= search.entries.size()) return false;
  entry = search.entries[search.next++];
  return true;
}

void FakeFileSystem::FindClose(FindHandle handle) {
  const std::lock_guard<std::mutex> hold(searchLock_);
  EXPECT_EQ(searches_.erase(static_cast<std::uintptr_t>(handle)), 1u) << "search closed twice";
  --openSearches_;
}

bool FakeFileSystem::FileExists(const std::wstring& name) {
  std::wstring taken;
  const bool exists = SystemTakes(name, taken) && Exists(taken);
  // The answer is already fixed here, so a file the hook adds or removes does not change what the
  // caller is told.
  if (afterExistenceTest) afterExistenceTest();
  return exists;
}

StreamHandle FakeFileSystem::OpenStream(const std::wstring& path, const wchar_t* mode) {
  std::wstring name;
  if (!SystemTakes(path, name)) return StreamHandle::None;
  const std::wstring m(mode);
  // The "+" makes "r+" a writing mode, which the read-only attribute then blocks.
  const bool writes = m.find_first_of(L"wa+") != std::wstring::npos;
  Node* node = Find(name);
  if (m[0] == L'r') {
    if (node == nullptr || node->folder || node->heldWithoutSharing) return StreamHandle::None;
    // The C runtime opens every stream sharing read and write, so another program's handle that
    // shares both (heldForWriting) does not stand in the way; only the read-only attribute does.
    if (writes && node->readOnly) return StreamHandle::None;
  } else {
    const std::wstring key = Key(name);
    const std::size_t cut = key.find_last_of(L'\\');
    Node* parent = Find(key.substr(0, cut == 2 ? 3 : cut));
    if (parent == nullptr || !parent->folder || parent->readOnly) return StreamHandle::None;
    if (node != nullptr && (node->folder || node->readOnly || node->heldWithoutSharing))
      return StreamHandle::None;
    // AddFile empties the file for "w"; under "a" existing text stays and WriteText adds to its
    // end.
    if (m[0] == L'w') AddFile(name);
  }
  const std::uintptr_t handle = nextHandle_++;
  streams_[handle] = Stream{Key(name), 0, writes, m.find(L'b') != std::wstring::npos};
  return static_cast<StreamHandle>(handle);
}

StreamHandle FakeFileSystem::CreateNewStream(const std::wstring& name, const wchar_t* mode) {
  EXPECT_NE(std::wstring(mode).find_first_of(L"wa+"), std::wstring::npos)
      << "a new file is made to be written";
  const std::wstring key = Key(name);
  const std::size_t cut = key.find_last_of(L'\\');
  Node* parent = Find(key.substr(0, cut == 2 ? 3 : cut));
  if (parent == nullptr || !parent->folder || parent->readOnly) return StreamHandle::None;
  // This must come before AddFile, which would wipe an existing node.
  if (Exists(name)) return StreamHandle::None;  // whatever it is and whoever holds it
  AddFile(name);
  const std::uintptr_t handle = nextHandle_++;
  streams_[handle] = Stream{key, 0, true, std::wstring(mode).find(L'b') != std::wstring::npos};
  return static_cast<StreamHandle>(handle);
}

bool FakeFileSystem::NextByte(Stream& stream, char& c) const {
  const std::string& text = nodes_.at(stream.key).text;
  if (stream.position >= text.size()) return false;
  c = text[stream.position++];
  // In text mode "a\r\nb" reads as "a", "\n", "b". A carriage return with no line feed after it is
  // given as it is.
  if (!stream.binary && c == '\r' && stream.position < text.size() && text[stream.position] == '\n')
    c = text[stream.position++];
  return true;
}

bool FakeFileSystem::ReadLine(StreamHandle handle, char* buffer, int count) {
  Stream& stream = streams_.at(static_cast<std::uintptr_t>(handle));
  int n = 0;
  char c = '\0';
  // Room is tested before NextByte, or a byte would be consumed and lost. With count 4, "abcdef\n"
  // comes as "abc", "def" and "\n", one place being kept for the null.
  while (n + 1 < count && NextByte(stream, c)) {
    buffer[n++] = c;
    if (c == '\n') break;
  }
  if (n == 0) return false;
  buffer[n] = '\0';
  return true;
}

int FakeFileSystem::ReadBytes(StreamHandle handle, char* buffer, int count) {
  Stream& stream = streams_.at(static_cast<std::uintptr_t>(handle));
  int n = 0;
  while (n < count && NextByte(stream, buffer[n])) ++n;
  // No null is added. In text mode the count is of bytes after the line ends are converted, and 0
  // means the end for a positive count.
  return n;
}

bool FakeFileSystem::WriteText(StreamHandle handle, const char* text) {
  Stream& stream = streams_.at(static_cast<std::uintptr_t>(handle));
  EXPECT_TRUE(stream.writable) << "write to a stream opened for reading";
  Node& node = nodes_.at(stream.key);
  // Text goes to the end of the file whatever the stream's position, and is stored as given in
  // both modes.
  node.text += text;
  node.size = node.text.size();
  return true;
}

// A close that fails (a fault planned for it) closes the stream all the same; what was written may or
// may not have reached the file.
bool FakeFileSystem::CloseStream(StreamHandle handle) {
  EXPECT_EQ(streams_.erase(static_cast<std::uintptr_t>(handle)), 1u) << "stream closed twice";
  return true;
}

// As on Windows, a file that any stream or another program holds open cannot be deleted: the C
// runtime and those programs do not share deletion.
bool FakeFileSystem::RemoveFile(const std::wstring& name) {
  const std::wstring key = Key(name);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return false;
  const Node& node = it->second;
  if (node.folder || node.readOnly || node.heldWithoutSharing || node.heldForWriting) return false;
  // The test's own streams block deletion too, reading ones included; comparing keys catches one
  // opened under another spelling.
  for (const auto& [handle, stream] : streams_)
    if (stream.key == key) return false;
  // Pointers from Find and references from AddFile to this node end here.
  nodes_.erase(it);
  names_.erase(key);
  return true;
}

}  // namespace models
}  // namespace wordpluck::testing
