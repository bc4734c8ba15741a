// What a find in files reads from the disk: ignoreext.txt (present or missing, any bytes, any length,
// held or read-only), the document's folder tree (names of every character class, any depth, sizes
// either side of the large-file limit and past 32 bits, files that cannot be opened) and, with "Search
// Project" on, the repository around it and its .gitignore (any bytes, past the 64 KiB that are read,
// held or not), driven through a Ctrl+double-click. The user's ignoreext.txt, when it exists, is never
// changed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"

namespace wordpluck::fuzzing {
namespace {

using testing::FakeFileSystem;
using testing::PluginHarness;

constexpr unsigned kMaxNodes = 48;
constexpr std::size_t kMaxIgnoreText = 3000;
constexpr std::size_t kMaxName = 48;
constexpr std::size_t kMaxGitIgnore = 4000;
const std::wstring kIgnoreFile = L"C:\\work\\ignoreext.txt";
const std::wstring kTop = L"C:\\src";

// The file's bytes, as the fuzzer gives them, in whatever ANSI code page the run picked.
std::string IgnoreText(FuzzInput& in) {
  std::string text;
  for (const std::uint8_t byte : in.Bytes(kMaxIgnoreText)) text += static_cast<char>(byte);
  return text;
}

std::uint64_t Size(FuzzInput& in) {
  switch (in.Choice(6)) {
    case 0:
      return in.U16();
    case 1:
      return 0x100000;  // the limit itself is not large
    case 2:
      return 0x100001;
    case 3:
      return 0xFFFFFFFFu;
    case 4:
      return std::uint64_t{1} << 32 | in.U32();
    default:
      return in.U64();
  }
}

void HoldOrProtect(FakeFileSystem::Node& node, std::uint8_t flags) {
  node.heldWithoutSharing = (flags & 1) != 0;
  node.heldForWriting = (flags & 2) != 0;
  node.readOnly = (flags & 4) != 0;
}

void Run(FuzzInput& in) {
  PluginHarness h;
  FakeFileSystem& files = h.platform;

  const std::uint8_t setup = in.Byte();
  // The ignore file's bytes are read in the system's ANSI code page: Western, Japanese or UTF-8.
  static const std::uint32_t kCodePages[] = {1252, 932, 65001};
  h.platform.ansiCodePage = kCodePages[(setup >> 6) % 3];
  if ((setup & 1) != 0) files.AddFolder(L"C:\\work");
  std::optional<std::string> userList;
  if ((setup & 2) != 0) {
    userList = IgnoreText(in);
    HoldOrProtect(files.AddFile(kIgnoreFile, *userList), in.Byte());
  }
  if ((setup & 4) != 0) files.currentDirectory = L"C:\\work\\" + in.Text(kMaxName);
  h.app.settings().flag(Setting::IgnoreSelf) = (setup >> 3) & 1;
  h.app.settings().flag(Setting::IgnoreLarge) = ((setup >> 4) & 1) == 0;
  h.platform.editor.path = (setup & 0x20) != 0 ? kTop + L"\\doc.txt" : kTop + L"\\doc.cpp";

  std::vector<std::wstring> folders{kTop};
  files.AddFolder(kTop);
  const unsigned nodes = in.Choice(kMaxNodes + 1);
  for (unsigned i = 0; i < nodes; ++i) {
    const std::uint8_t kind = in.Byte();
    const std::wstring& parent = folders[in.Choice(static_cast<unsigned>(folders.size()))];
    std::wstring name = in.Text(kMaxName);
    if (name.empty()) name = L"n" + std::to_wstring(i);
    const std::wstring path = parent + L"\\" + name;
    if ((kind & 1) != 0) {
      files.AddFolder(path);
      folders.push_back(path);
    } else {
      HoldOrProtect(files.AddFileOfSize(path, Size(in)), kind >> 1);
    }
  }

  // Read last, so that an input made before the repository was fuzzed keeps its meaning.
  const std::uint8_t project = in.Byte();
  if ((project & 1) != 0) {
    h.app.settings().flag(Setting::SearchProject) = 1;
    const std::wstring top = (project & 2) != 0 ? L"C:" : kTop;
    static const wchar_t* const kEntries[] = {L"\\.git", L"\\.hg", L"\\.svn"};
    const unsigned entry = (project >> 3) % 4;
    if (entry == 3) {
      files.AddFile(top + L"\\.git", "gitdir: ../main/.git\n");  // a worktree's
    } else {
      files.AddFolder(top + kEntries[entry]);
    }
    std::string ignored = (project & 4) != 0 ? "# " + std::string(65530, 'x') + "\n" : "";
    for (const std::uint8_t byte : in.Bytes(kMaxGitIgnore)) ignored += static_cast<char>(byte);
    files.AddFile(top + L"\\.gitignore", ignored).heldWithoutSharing = (project & 0x20) != 0;
  }

  DoubleClick(h, true);

  ShowWhenAsked(h);
  if (userList) {
    const FakeFileSystem::Node* kept = files.Find(kIgnoreFile);
    WORDPLUCK_FUZZ_CHECK(kept != nullptr && kept->text == *userList);
  }
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
