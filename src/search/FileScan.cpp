#include "search/FileScan.h"

#include <algorithm>
#include <iterator>

#include "platform/Owned.h"

namespace wordpluck {

std::int32_t BaseDepth = 0;

namespace {
// MAX_PATH: the longest path, its terminator included, that the directory search takes as it is.
constexpr std::size_t kMaxPath = 260;
constexpr wchar_t kAllEntries[] = L"\\*.*";
constexpr std::size_t kAllEntriesLength = sizeof kAllEntries / sizeof kAllEntries[0] - 1;
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongSharePrefix[] = L"\\\\?\\UNC\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The top folder without the separators that end it, so that every entry adds exactly one: "C:\a\"
// walks as "C:\a", "C:\" as "C:".
std::wstring WithoutTrailingSeparators(std::wstring folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The search pattern of a folder as the system takes it. A DLL cannot opt in to paths longer than
// MAX_PATH, so a longer one goes in the long form, "\\?\C:\..." or "\\?\UNC\server\share\...". The
// system then takes the path as it is, so it gets what it would otherwise have made of it itself:
// backslashes only, never two in a row.
std::wstring SearchPattern(const std::wstring& folder) {
  if (folder.size() + kAllEntriesLength < kMaxPath) return folder + kAllEntries;
  const bool share = folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1]);
  std::wstring pattern(share ? kLongSharePrefix : kLongPrefix);
  for (std::size_t i = share ? 2 : 0; i < folder.size(); ++i) {
    const wchar_t c = IsSeparator(folder[i]) ? L'\\' : folder[i];
    if (c == L'\\' && pattern.back() == L'\\') continue;
    pattern += c;
  }
  return pattern + kAllEntries;
}

bool IsDotEntry(const std::wstring& name) { return name == L"." || name == L".."; }

// A folder of depth backslashes is listed when it lies no deeper than the limits allow.
bool IsListed(std::int32_t depth, const WalkLimits& limits) {
  return limits.levelsBelowTop == WalkLimits::kEveryLevel || depth <= BaseDepth + limits.levelsBelowTop;
}

bool Enters(const WalkLimits& limits, const std::wstring& name) {
  return !limits.entersFolder || limits.entersFolder(name);
}

// A size beyond 32 bits reads as all ones, and so counts as large.
std::uint32_t ListedSize(const DirectoryEntry& entry) {
  return entry.sizeHigh != 0 ? 0xFFFFFFFFu : entry.sizeLow;
}
}  // namespace

namespace {
// Appends the files of folder and of its subfolders to list, each one where the walk meets it: one
// list for the whole walk, so no path is moved from a folder's list to its parent's. False when pace
// ended the walk.
bool Walk(FileService& files, const std::wstring& folder, std::vector<ListedFile>& list, WalkPace* pace,
          const WalkLimits& limits) {
  // Every nesting adds exactly one backslash, so counting them all measures the depth.
  const auto depth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  DirectoryEntry entry;
  const Owned search(files.FindFirstFileExW(SearchPattern(folder), entry), FindHandle::Invalid,
                     [&files](FindHandle handle) { files.FindClose(handle); });
  if (pace != nullptr && !pace->Continue(list.size())) return false;
  if (!search || !IsListed(depth, limits)) return true;

  for (;;) {
    if ((entry.attributes & kAttributeDirectory) == 0) {
      list.push_back({folder + L"\\" + entry.name, ListedSize(entry)});
    } else if (!IsDotEntry(entry.name) && Enters(limits, entry.name)) {
      if (!Walk(files, folder + L"\\" + entry.name, list, pace, limits)) return false;
    }
    // Told after every call of the directory search, the last one too: on a slow disk each may take
    // long.
    const bool more = files.FindNextFileW(search.get(), entry);
    if (pace != nullptr && !pace->Continue(list.size())) return false;
    if (!more) return true;
  }
}
}  // namespace

std::vector<ListedFile> CollectFiles(FileService& files, std::int32_t level, std::wstring folder,
                                     WalkPace* pace, const WalkLimits& limits) {
  if (level == 0) {
    folder = WithoutTrailingSeparators(std::move(folder));
    BaseDepth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  }
  std::vector<ListedFile> list;
  Walk(files, folder, list, pace, limits);
  return list;
}

}  // namespace wordpluck
