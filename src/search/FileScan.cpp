#include "search/FileScan.h"

#include <algorithm>
#include <iterator>

#include "platform/Owned.h"
#include "support/PathForms.h"

namespace wordpluck {

std::int32_t BaseDepth = 0;

namespace {
constexpr std::int32_t kLevelsBelowTop = 3;

bool IsDotEntry(const std::wstring& name) { return name == L"." || name == L".."; }

// A size beyond 32 bits reads as all ones, and so counts as large.
std::uint32_t ListedSize(const DirectoryEntry& entry) {
  return entry.sizeHigh != 0 ? 0xFFFFFFFFu : entry.sizeLow;
}
}  // namespace

namespace {
// Appends the files of folder and of its subfolders to list, each one where the walk meets it: one
// list for the whole walk, so no path is moved from a folder's list to its parent's. False when pace
// ended the walk.
bool Walk(FileService& files, const std::wstring& folder, std::vector<ListedFile>& list, WalkPace* pace) {
  // Every nesting adds exactly one backslash, so counting them all measures the depth.
  const auto depth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  DirectoryEntry entry;
  const Owned search(files.FindFirstFileExW(SearchPattern(folder), entry), FindHandle::Invalid,
                     [&files](FindHandle handle) { files.FindClose(handle); });
  if (pace != nullptr && !pace->Continue(list.size())) return false;
  if (!search || depth > BaseDepth + kLevelsBelowTop) return true;

  for (;;) {
    if ((entry.attributes & kAttributeDirectory) == 0) {
      list.push_back({folder + L"\\" + entry.name, ListedSize(entry)});
    } else if (!IsDotEntry(entry.name)) {
      if (!Walk(files, folder + L"\\" + entry.name, list, pace)) return false;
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
                                     WalkPace* pace) {
  if (level == 0) {
    folder = WithoutTrailingSeparators(std::move(folder));
    BaseDepth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  }
  std::vector<ListedFile> list;
  Walk(files, folder, list, pace);
  return list;
}

}  // namespace wordpluck
