#include "search/ProjectFolder.h"

#include "platform/Owned.h"
#include "support/PathForms.h"

namespace wordpluck {

const wchar_t* const kRepositoryEntries[3] = {L".git", L".hg", L".svn"};

namespace {

constexpr int kGitIgnoreBytes = 64 * 1024;  // a .gitignore is read up to here

bool HoldsRepositoryEntry(FileService& files, const std::wstring& folder) {
  for (const wchar_t* entry : kRepositoryEntries)
    if (files.FileExists(SystemPath(folder + L"\\" + entry))) return true;
  return false;
}

// Up to limit + 1 bytes of the stream, so that a file longer than limit shows; false when a read
// failed.
bool ReadUpTo(FileService& files, StreamHandle stream, int limit, std::string& bytes) {
  bytes.assign(static_cast<std::size_t>(limit) + 1, '\0');
  int total = 0;
  while (total < limit + 1) {
    const int read = files.ReadBytes(stream, &bytes[static_cast<std::size_t>(total)], limit + 1 - total);
    if (read < 0) return false;
    if (read == 0) break;
    total += read;
  }
  bytes.resize(static_cast<std::size_t>(total));
  return true;
}

// bytes holds the file's first 64 KiB and one byte more: keeps the lines that end within the first
// 64 KiB, the first byte past them ending the last one when it is a line feed, and drops the line the
// limit cuts.
void KeepTheWholeLinesBeforeTheLimit(std::string& bytes) {
  const bool lastLineEndsAtTheLimit = bytes.back() == '\n';
  bytes.pop_back();
  if (lastLineEndsAtTheLimit) return;
  const std::size_t lastBreak = bytes.rfind('\n');
  bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
}

}  // namespace

std::optional<std::wstring> FindProjectTop(FileService& files, const std::wstring& start) {
  for (std::wstring folder = WithoutTrailingSeparators(start); !folder.empty();
       folder = ParentFolder(folder)) {
    if (HoldsRepositoryEntry(files, folder)) return folder;
    if (IsVolumeRoot(folder)) break;
  }
  return std::nullopt;
}

ProjectIgnores ReadProjectIgnores(FileService& files, const std::wstring& top) {
  const std::wstring path = SystemPath(top + L"\\.gitignore");
  ProjectIgnores ignores;
  if (!files.FileExists(path)) return ignores;
  ignores.source = ProjectIgnores::Source::Unreadable;
  const Owned stream(files.OpenStream(path, L"rb"), StreamHandle::None,
                     [&files](StreamHandle handle) { files.CloseStream(handle); });
  std::string bytes;
  if (!stream || !ReadUpTo(files, stream.get(), kGitIgnoreBytes, bytes)) return ignores;
  if (bytes.size() > static_cast<std::size_t>(kGitIgnoreBytes)) KeepTheWholeLinesBeforeTheLimit(bytes);
  ignores.source = ProjectIgnores::Source::Read;
  ignores.lines = ParseGitIgnore(bytes);
  return ignores;
}

}  // namespace wordpluck
