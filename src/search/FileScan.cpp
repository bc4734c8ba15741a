#include "search/FileScan.h"

#include <algorithm>
#include <iterator>

#include "platform/Owned.h"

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

std::vector<ListedFile> CollectFiles(FileService& files, std::int32_t level, std::wstring folder) {
  // Every nesting adds exactly one backslash, so counting them all measures the depth, even where
  // the top folder's own trailing backslash doubles the one added after it.
  const auto depth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  if (level == 0) BaseDepth = depth;

  std::vector<ListedFile> list;
  DirectoryEntry entry;
  const Owned search(files.FindFirstFileExW(folder + L"\\*.*", entry), FindHandle::Invalid,
                     [&files](FindHandle handle) { files.FindClose(handle); });
  if (!search || depth > BaseDepth + kLevelsBelowTop) return list;

  do {
    const std::wstring path = folder + L"\\" + entry.name;
    if ((entry.attributes & kAttributeDirectory) == 0) {
      list.push_back({path, ListedSize(entry)});
    } else if (!IsDotEntry(entry.name)) {
      std::vector<ListedFile> below = CollectFiles(files, level + 1, path);
      list.insert(list.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    }
  } while (files.FindNextFileW(search.get(), entry));
  return list;
}

}  // namespace wordpluck
