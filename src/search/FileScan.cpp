#include "search/FileScan.h"

#include <algorithm>
#include <iterator>

namespace wordpluck {

std::int32_t BaseDepth = 0;

namespace {
constexpr std::int32_t kLevelsBelowTop = 3;

bool IsDotEntry(const std::wstring& name) { return name == L"." || name == L".."; }
}  // namespace

std::vector<std::wstring> CollectFiles(FileService& files, std::int32_t level, std::wstring folder) {
  // Every nesting adds exactly one backslash, so counting them all measures the depth, even where
  // the top folder's own trailing backslash doubles the one added after it.
  const auto depth = static_cast<std::int32_t>(std::count(folder.begin(), folder.end(), L'\\'));
  if (level == 0) BaseDepth = depth;

  std::vector<std::wstring> list;
  DirectoryEntry entry;
  const FindHandle search = files.FindFirstFileW(folder + L"\\*.*", entry);
  if (search == FindHandle::Invalid) return list;
  if (depth > BaseDepth + kLevelsBelowTop) {
    files.FindClose(search);
    return list;
  }

  do {
    const std::wstring path = folder + L"\\" + entry.name;
    if ((entry.attributes & kAttributeDirectory) == 0) {
      list.push_back(path);
    } else if (!IsDotEntry(entry.name)) {
      std::vector<std::wstring> below = CollectFiles(files, level + 1, path);
      list.insert(list.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    }
  } while (files.FindNextFileW(search, entry));
  files.FindClose(search);
  return list;
}

std::uint32_t FileSizeOf(FileService& files, const std::wstring& path) {
  // Full sharing, so that a file another program is writing (a growing log) can still be measured.
  const FileHandle file = files.OpenForReading(path, kShareRead | kShareWrite | kShareDelete);
  if (file == FileHandle::Invalid) {
    files.PrintStandardOutput("CreateFile failed\n");
    return 1;
  }
  std::uint32_t high = 0;
  const std::uint32_t low = files.GetFileSize(file, high);
  files.CloseHandle(file);
  return high != 0 ? 0xFFFFFFFFu : low;
}

}  // namespace wordpluck
