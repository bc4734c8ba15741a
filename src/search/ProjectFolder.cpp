#include "search/ProjectFolder.h"

#include "platform/Owned.h"

namespace wordpluck {

const wchar_t* const kRepositoryEntries[3] = {L".git", L".hg", L".svn"};

namespace {

// MAX_PATH: the longest path, its terminator included, that the system takes as it is.
constexpr std::size_t kMaxPath = 260;
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongSharePrefix[] = L"\\\\?\\UNC\\";
constexpr int kGitIgnoreBytes = 64 * 1024;  // a .gitignore is read up to here

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithoutTrailingSeparators(std::wstring folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The path as the system takes it from a DLL, which cannot opt in to paths longer than MAX_PATH: a
// longer one goes in the long form, "\\?\C:\..." or "\\?\UNC\server\share\...", which the system takes
// as it stands, so it gets backslashes only and never two in a row.
std::wstring SystemPath(const std::wstring& path) {
  if (path.size() < kMaxPath) return path;
  const bool share = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  std::wstring system(share ? kLongSharePrefix : kLongPrefix);
  for (std::size_t i = share ? 2 : 0; i < path.size(); ++i) {
    const wchar_t c = IsSeparator(path[i]) ? L'\\' : path[i];
    if (c == L'\\' && system.back() == L'\\') continue;
    system += c;
  }
  return system;
}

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

std::wstring ParentFolder(const std::wstring& folder) {
  std::size_t end = folder.size();
  while (end > 0 && !IsSeparator(folder[end - 1])) --end;  // its own name
  while (end > 0 && IsSeparator(folder[end - 1])) --end;   // the separators before it
  return folder.substr(0, end);
}

bool IsVolumeRoot(const std::wstring& folder) {
  if (folder.size() == 2 && folder[1] == L':') return true;
  if (folder.size() < 2 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) return false;
  // "\\server\share": the server's name, then the share's, and nothing after it.
  const std::size_t server = folder.find_first_not_of(L"\\/", 2);
  const std::size_t afterServer = folder.find_first_of(L"\\/", server == std::wstring::npos ? 2 : server);
  if (server == std::wstring::npos || afterServer == std::wstring::npos) return true;
  const std::size_t share = folder.find_first_not_of(L"\\/", afterServer);
  return share == std::wstring::npos || folder.find_first_of(L"\\/", share) == std::wstring::npos;
}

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
