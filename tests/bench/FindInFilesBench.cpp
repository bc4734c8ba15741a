// Times a find in files with the large-file scan on, through the real Wordpluck.dll, beside two bare
// walks of the same tree that make nothing but system calls: one that opens each file to ask its size
// (directory search; open, size and close of each file; one debugger-output line per file), and the
// lower bound, which takes each size from the directory search's own data (the basic information level
// and large fetch) and opens nothing (directory search; one debugger-output line per file). Not a
// test: it prints the times side by side, for a tree of 20,000 files and one of 100,000, four levels
// deep, then one summary line per tree. The plug-in runs in the end-to-end tests' mock editor, and its
// debugger-output lines are counted, not kept, by a trace capture that lasts the whole program, the
// bare walks included:
//
//   walk arch=x86 files=20000 plugin_ms=... bare_ms=... bound_ms=... plugin_over_bound=... goal=1.10 met=yes
//
// The goal: the plug-in's whole find in files within 1.1 times the lower bound's walk. The ratio is
// printed beside it; nothing fails on it, since a shared machine's timings vary.
//
// For the trees of up to 20,000 files it also times the same find in files with the debug window
// shown (DebugDisplay chosen in the plug-in's menu), which then shows a line for every file, beside
// it with the window hidden, the runs of the two taking turns:
//
//   debugwalk arch=x86 files=20000 shown_ms=... hidden_ms=... shown_over_hidden=... goal=1.50 met=yes
//
// Then, with "Search Project" chosen in the plug-in's menu, it times a find in files from a document
// three levels down in a repository: a tree of 20,000 files below src, and node_modules (5,000 files)
// and build (1,000), which the repository's .gitignore names. The lower bound walks every level of the
// same tree without the ignored folders (and without .git), taking each size from the listing:
//
//   projectwalk arch=x86 files=26003 plugin_ms=... bound_ms=... plugin_over_bound=... goal=1.10 met=yes
//
// Last, with the setting off again, it times the find in files over a latency-bound disk, as a network share
// is: the DLL's import of FindFirstFileExW replaced by one that waits 2 ms first (a sleep, which needs no
// processor, so the model holds on a machine of two cores), over 2,000 folders of 10 files, beside the same
// tree listed one call at a time with the same wait and no work between, the bound of a walk that lists one
// folder after another:
//
//   latencywalk arch=x86 folders=2000 files=20000 plugin_ms=... serial_bound_ms=... plugin_over_serial=...
//        goal=0.30 met=yes
//
//   tools/wine-run.sh build/windows/bin/bench_find_in_files.exe [files...]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/Clock.h"
#include "dllkit/DebugWindowProbe.h"
#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "expected/HostSequences.h"
#include "expected/SettingsCatalogue.h"
#include "host/HostMessages.h"
#include "models/HostLog.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace {

namespace keys = wordpluck::dllkit::keys;
using wordpluck::bench::Seconds;
using wordpluck::dllkit::MockEditor;
using wordpluck::testing::ExpectedRow;
using wordpluck::testing::Sequence;
using wordpluck::testing::SequenceMatches;
using OnEventsFn = wordpluck::dllkit::PluginLibrary::OnEventsFn;

constexpr int kFanOut = 10;  // subfolders per folder, three levels below the top
constexpr int kLargeFiles = 5;
constexpr int kRuns = 3;
// The project's walk lasts about 0.4 s, where a shared machine's pauses weigh more: more runs, the best
// kept.
constexpr int kProjectRuns = 5;
constexpr double kGoal = 1.10;           // the plug-in's time over the lower bound's, at most
constexpr double kDebugWalkGoal = 1.50;  // with the debug window shown over hidden, at most
constexpr int kDebugWalkMaxFiles = 20000;
constexpr int kProjectFiles = 20000;     // below src, in the walk
constexpr int kNodeModulesFiles = 5000;  // ignored
constexpr int kBuildFiles = 1000;        // ignored
constexpr double kLatencyGoal = 0.30;    // the plug-in's time over the serial bound's, at most
constexpr DWORD kLatencyMs = 2;          // the wait of every directory search on the latency-bound disk
constexpr int kLatencyTopFolders = 20;
constexpr int kLatencySubfolders = 99;  // in each of the top's: 20 + 20 x 99 = 2,000 folders
constexpr int kLatencyFilesPerFolder = 10;
constexpr wordpluck::host::Point kWordStart = {0, 0};
constexpr std::uintptr_t kWordWidth = 5;  // "alpha"

// Files 1, 1 + files / 5, ...: five of them, sparse and 3 MiB each; the rest are empty.
bool IsLarge(int file, int files) { return file % (files / kLargeFiles) == 1; }

// The names of the large files, in file order.
std::vector<std::string> LargeFileNames(int files) {
  std::vector<std::string> names;
  for (int i = 1; i < files; ++i) {
    if (IsLarge(i, files)) names.push_back("f" + std::to_string(i) + ".txt");
  }
  return names;
}

// An empty file, or a sparse one of size bytes; the benchmark stops when one cannot be made.
void MakeFile(const std::wstring& path, std::uint64_t size) {
  const bool made = size > 0 ? wordpluck::testing::MakeSparseFile(path, size)
                             : wordpluck::testing::WriteFileBytes(path, "");
  if (!made) {
    std::fprintf(stderr, "cannot make a file (error %lu)\n", GetLastError());
    std::exit(1);
  }
}

// The folders of the tree: the top and three levels below it.
std::vector<std::wstring> MakeFolders(const std::wstring& top) {
  std::vector<std::wstring> folders{top};
  CreateDirectoryW(top.c_str(), nullptr);
  std::size_t levelStart = 0;
  for (int level = 1; level <= 3; ++level) {
    const std::size_t levelEnd = folders.size();
    for (std::size_t i = levelStart; i < levelEnd; ++i) {
      for (int k = 0; k < kFanOut; ++k) {
        folders.push_back(folders[i] + L"\\d" + std::to_wstring(k));
        CreateDirectoryW(folders.back().c_str(), nullptr);
      }
    }
    levelStart = levelEnd;
  }
  return folders;
}

void MakeTree(const std::wstring& top, int files) {
  const std::vector<std::wstring> folders = MakeFolders(top);
  MakeFile(top + L"\\document.txt", 0);
  for (int i = 1; i < files; ++i) {
    const std::wstring& folder = folders[static_cast<std::size_t>(i) % folders.size()];
    MakeFile(folder + L"\\f" + std::to_wstring(i) + L".txt",
             IsLarge(i, files) ? (std::uint64_t{3} << 20) : 0);
  }
}

void TraceSize(const std::wstring& path, DWORD size) {
  wchar_t line[600];
  _snwprintf(line, 600, L"%s:%dbytes\n", path.c_str(), static_cast<int>(size));
  line[599] = L'\0';
  OutputDebugStringW(line);
}

// How a reference walk learns a file's size: by opening the file, as the plug-in once did, or from the
// directory search with nothing opened, the lower bound.
enum class SizeFrom { OpenedFile, Listing };

HANDLE FirstEntry(const std::wstring& folder, SizeFrom from, WIN32_FIND_DATAW& data) {
  const std::wstring pattern = folder + L"\\*.*";
  if (from == SizeFrom::OpenedFile) return FindFirstFileW(pattern.c_str(), &data);
  return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

DWORD SizeOf(const std::wstring& path, const WIN32_FIND_DATAW& data, SizeFrom from) {
  if (from == SizeFrom::Listing) return data.nFileSizeHigh != 0 ? 0xFFFFFFFFu : data.nFileSizeLow;
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  CloseHandle(file);
  return size;
}

// How deep a reference walk goes, and the names of the folders it does not enter.
struct WalkReach {
  int levels = 3;  // below the top; -1: every level
  std::vector<std::wstring> skipped;

  bool Enters(const wchar_t* name) const {
    return std::wcscmp(name, L".") != 0 && std::wcscmp(name, L"..") != 0 &&
           std::find(skipped.begin(), skipped.end(), name) == skipped.end();
  }
};

// The plug-in's walk with nothing of the plug-in's: as deep, each file's size traced as it traces it.
void ReferenceWalk(const std::wstring& folder, int depth, SizeFrom from, const WalkReach& reach = {}) {
  WIN32_FIND_DATAW data;
  HANDLE search = FirstEntry(folder, from, data);
  if (search == INVALID_HANDLE_VALUE) return;
  if (reach.levels >= 0 && depth > reach.levels) {
    FindClose(search);
    return;
  }
  do {
    const std::wstring path = folder + L"\\" + data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      TraceSize(path, SizeOf(path, data, from));
    } else if (reach.Enters(data.cFileName)) {
      ReferenceWalk(path, depth + 1, from, reach);
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

// The names of the files in the ignore list of the request (the text after its last "||"), in its
// order: what the plug-in left out besides the default extensions and the document itself.
std::vector<std::string> FilesLeftOut(const std::string& request) {
  const std::string ignore = request.substr(request.rfind("||") + 2);
  std::vector<std::string> names;
  for (std::size_t at = ignore.find(";f"); at != std::string::npos; at = ignore.find(";f", at + 1)) {
    names.push_back(ignore.substr(at + 1, ignore.find(';', at + 1) - at - 1));
  }
  return names;
}

// One Ctrl+double-click on a word of the document, the button let go at the first selection-state
// query; the benchmark stops unless the plug-in sent the find in files, with the large files named
// left out by name (those of the folders it must not walk are named "f..." too, so that one listed
// would show), and put the selection back.
double PluginFindInFiles(OnEventsFn onEvents, const std::wstring& document, std::vector<std::string> large) {
  MockEditor editor;
  editor.model.lines = {L"alpha beta"};
  editor.model.SelectWord(0, 0, 5);
  editor.model.path = document;
  editor.model.At(wordpluck::host::kGetSelectionType, 1, [] { keys::Release(VK_LBUTTON); });
  keys::Press(VK_LBUTTON);
  keys::Press(VK_CONTROL);
  const double start = Seconds();
  onEvents(editor.hwnd(), wordpluck::host::kEventSelectionChanged, 0);
  const double elapsed = Seconds() - start;
  keys::Release(VK_CONTROL);

  // The request's fields vary with the tree's path: its own check follows.
  const std::vector<ExpectedRow> expected =
      Sequence({wordpluck::testing::FirstPass(), wordpluck::testing::ReadWord(),
                wordpluck::testing::FindInFilesAfterWalk("", wordpluck::testing::kWithWParam),
                wordpluck::testing::AfterAcceptedRequest(kWordStart, kWordWidth)});
  // A long walk writes its progress on the status bar as it goes, as many times as it lasts.
  std::vector<wordpluck::testing::HostRow> sent;
  for (const auto& row : editor.log())
    if (row.message != wordpluck::host::kSetStatusText) sent.push_back(row);
  if (const auto matches = SequenceMatches(expected, sent); !matches) {
    std::fprintf(stderr, "the plug-in's find in files sent another sequence:\n%s\n", matches.message());
    std::exit(1);
  }
  for (const auto& row : editor.log()) {
    if (row.message != wordpluck::host::kFindInFiles) continue;
    std::vector<std::string> leftOut = FilesLeftOut(row.detail);
    std::sort(leftOut.begin(), leftOut.end());
    std::sort(large.begin(), large.end());
    if (leftOut != large) {
      std::fprintf(stderr, "the plug-in left out %d files, not the %d large ones: %s\n",
                   static_cast<int>(leftOut.size()), static_cast<int>(large.size()), row.detail.c_str());
      std::exit(1);
    }
  }
  return elapsed;
}

// Chooses settings in the plug-in's menu, as the user does: DebugDisplay until the debug window is
// shown or hidden as asked, "Search Project" to switch it; the benchmark stops when the window does not
// follow.
class SettingsMenu {
 public:
  explicit SettingsMenu(const wordpluck::dllkit::PluginLibrary& plugin) : plugin_(plugin) {
    keys::ReleaseAll();
    plugin_.OnEvents(editor_.hwnd(), wordpluck::host::kEventStoreValue, 3);  // builds the menu
  }
  void Choose(const char* key) {
    keys::ReleaseAll();
    driver_.Next(wordpluck::dllkit::PopupMenuDriver::Choose(wordpluck::testing::MenuPlace(key)));
    plugin_.OnCommand(editor_.hwnd());
  }
  void ShowDebugWindow(bool shown) {
    const HWND window = wordpluck::dllkit::FindDebugWindow();
    if (window != nullptr && (IsWindowVisible(window) != FALSE) == shown) return;
    Choose("DebugDisplay");
    const HWND now = wordpluck::dllkit::FindDebugWindow();
    if (now == nullptr || (IsWindowVisible(now) != FALSE) != shown) {
      std::fprintf(stderr, "DebugDisplay did not %s the debug window\n", shown ? "show" : "hide");
      std::exit(1);
    }
  }

 private:
  const wordpluck::dllkit::PluginLibrary& plugin_;
  MockEditor editor_;
  wordpluck::dllkit::PopupMenuDriver driver_{editor_.hwnd(), {}};
};

// The latency-bound disk: every directory search the DLL starts waits kLatencyMs first.
HANDLE WINAPI LateFindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                                   FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  Sleep(kLatencyMs);
  return FindFirstFileExW(pattern, level, data, search, filter, flags);
}

// The latency tree under top: kLatencyTopFolders folders of kLatencySubfolders each, every one of them
// holding kLatencyFilesPerFolder empty files, the top none (the document need not be there). Answers
// the folders made.
int MakeLatencyTree(const std::wstring& top) {
  CreateDirectoryW(top.c_str(), nullptr);
  int folders = 0;
  const auto fill = [&folders](const std::wstring& folder) {
    CreateDirectoryW(folder.c_str(), nullptr);
    ++folders;
    for (int f = 0; f < kLatencyFilesPerFolder; ++f)
      MakeFile(folder + L"\\f" + std::to_wstring(f) + L".txt", 0);
  };
  for (int i = 0; i < kLatencyTopFolders; ++i) {
    const std::wstring middle = top + L"\\m" + std::to_wstring(i);
    fill(middle);
    for (int j = 0; j < kLatencySubfolders; ++j) fill(middle + L"\\s" + std::to_wstring(j));
  }
  return folders;
}

// The tree listed one directory call after another, each waiting as the latency-bound disk does, and
// nothing else done.
void SerialLatencyWalk(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  Sleep(kLatencyMs);
  HANDLE search = FirstEntry(folder, SizeFrom::Listing, data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && std::wcscmp(data.cFileName, L".") != 0 &&
        std::wcscmp(data.cFileName, L"..") != 0)
      SerialLatencyWalk(folder + L"\\" + data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

double TimeWalk(SizeFrom from, const std::wstring& top, const WalkReach& reach = {}) {
  const double start = Seconds();
  ReferenceWalk(top + L"\\", 0, from, reach);
  return Seconds() - start;
}

// count files named prefix<i><suffix> in folder, one of them (the first) large so that a walk that
// listed it would leave it out by name.
void MakeFlatFolder(const std::wstring& folder, int count, const std::wstring& prefix,
                    const wchar_t* suffix) {
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < count; ++i)
    MakeFile(folder + L"\\" + prefix + std::to_wstring(i) + suffix, i == 0 ? (std::uint64_t{3} << 20) : 0);
}

// A repository at top: .git, a .gitignore naming node_modules and build, the tree of files below src
// with the document three levels down, and the two ignored folders. Answers the tree's files.
int MakeProject(const std::wstring& top) {
  CreateDirectoryW(top.c_str(), nullptr);
  CreateDirectoryW((top + L"\\.git").c_str(), nullptr);
  if (!wordpluck::testing::WriteFileBytes(top + L"\\.git\\HEAD", "ref: refs/heads/main\n") ||
      !wordpluck::testing::WriteFileBytes(top + L"\\.gitignore", "node_modules/\nbuild\n")) {
    std::fprintf(stderr, "cannot make the repository (error %lu)\n", GetLastError());
    std::exit(1);
  }
  MakeTree(top + L"\\src", kProjectFiles);
  MakeFile(top + L"\\src\\d0\\d0\\document.txt", 0);
  MakeFlatFolder(top + L"\\node_modules", kNodeModulesFiles, L"fnode", L".js");
  MakeFlatFolder(top + L"\\build", kBuildFiles, L"fbuild", L".o");
  return 2 + kProjectFiles + 1 + kNodeModulesFiles + kBuildFiles;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(_wtoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 100000};

  const wordpluck::dllkit::PluginLibrary& plugin = wordpluck::dllkit::PluginLibrary::Get();
  const OnEventsFn onEvents = plugin.OnEvents;
  if (onEvents == nullptr || plugin.OnCommand == nullptr) {
    std::fprintf(stderr, "cannot load Wordpluck.dll beside the benchmark\n");
    return 1;
  }
  wordpluck::testing::TraceCapture trace(wordpluck::testing::TraceCapture::Keep::kCount);

  // The trees go in a folder of the benchmark's own, which is the current directory too, where the
  // plug-in reads, or creates, ignoreext.txt; at the end the folder goes with everything in it.
  const wordpluck::testing::TempFolder work;
  if (!work.made()) {
    std::fprintf(stderr, "cannot make a temporary folder (error %lu)\n", GetLastError());
    return 1;
  }
  const wordpluck::testing::CurrentDirectoryIn inWork(work.path());

  const char* arch = sizeof(void*) == 8 ? "x64" : "x86";
  std::printf("%9s %12s %12s %12s %14s %6s\n", "files", "plug-in s", "bare walk s", "bound s",
              "plug-in/bound", "goal");
  struct Result {
    int files;
    double plugin, bare, bound;
  };
  std::vector<Result> results;
  struct DebugResult {
    int files;
    double shown, hidden;
    std::size_t windowLines;  // what the window held after a shown walk
  };
  std::vector<DebugResult> debugResults;
  SettingsMenu menu(plugin);
  for (int files : sizes) {
    const std::wstring top = work / (L"tree" + std::to_wstring(files));
    MakeTree(top, files);
    Result best{files, 1e9, 1e9, 1e9};
    long lines = 0;
    for (int run = 0; run < kRuns; ++run) {
      best.bare = std::min(best.bare, TimeWalk(SizeFrom::OpenedFile, top));
      best.bound = std::min(best.bound, TimeWalk(SizeFrom::Listing, top));
      trace.Clear();
      best.plugin =
          std::min(best.plugin, PluginFindInFiles(onEvents, top + L"\\document.txt", LargeFileNames(files)));
      lines = trace.count();
    }
    std::printf("%9d %12.3f %12.3f %12.3f %14.3f %6.2f   (%ld plug-in trace lines)\n", files, best.plugin,
                best.bare, best.bound, best.plugin / best.bound, kGoal, lines);
    if (!results.empty()) {
      // The tree has as many folders whatever its files, and each folder costs a search: linear is a
      // constant cost for each file added.
      const Result& first = results.front();
      const double added = files - first.files;
      std::printf(
          "growth: %.2fx the time for %.2fx the files; each file added: %.1f us in the plug-in, %.1f us "
          "in the bound\n",
          best.plugin / first.plugin, static_cast<double>(files) / first.files,
          (best.plugin - first.plugin) / added * 1e6, (best.bound - first.bound) / added * 1e6);
    }
    results.push_back(best);
    if (files <= kDebugWalkMaxFiles) {
      DebugResult debug{files, 1e9, 1e9, 0};
      for (int run = 0; run < kRuns; ++run) {
        menu.ShowDebugWindow(true);
        debug.shown = std::min(debug.shown,
                               PluginFindInFiles(onEvents, top + L"\\document.txt", LargeFileNames(files)));
        debug.windowLines = wordpluck::dllkit::DebugWindowRowCount(wordpluck::dllkit::FindDebugWindow());
        menu.ShowDebugWindow(false);
        debug.hidden = std::min(debug.hidden,
                                PluginFindInFiles(onEvents, top + L"\\document.txt", LargeFileNames(files)));
      }
      std::printf("%9d %12.3f s with the debug window shown, %.3f s hidden   (%zu lines in the window)\n",
                  files, debug.shown, debug.hidden, debug.windowLines);
      debugResults.push_back(debug);
    }
    wordpluck::testing::RemoveTree(top);
  }

  // The project, with "Search Project" on from here.
  const std::wstring project = work / L"project";
  const int projectFiles = MakeProject(project);
  const WalkReach unignored{-1, {L".git", L"node_modules", L"build"}};
  menu.Choose("SearchProject");
  Result projectBest{projectFiles, 1e9, 1e9, 1e9};
  for (int run = 0; run < kProjectRuns; ++run) {
    projectBest.bound = std::min(projectBest.bound, TimeWalk(SizeFrom::Listing, project, unignored));
    projectBest.plugin = std::min(
        projectBest.plugin,
        PluginFindInFiles(onEvents, project + L"\\src\\d0\\d0\\document.txt", LargeFileNames(kProjectFiles)));
  }
  menu.Choose("SearchProject");
  std::printf("%9d %12.3f %12s %12.3f %14.3f %6.2f   (a project; %d files in ignored folders)\n",
              projectFiles, projectBest.plugin, "-", projectBest.bound,
              projectBest.plugin / projectBest.bound, kGoal, kNodeModulesFiles + kBuildFiles);
  wordpluck::testing::RemoveTree(project);
  // The latency-bound disk, for the DLL alone: its import patched for these runs only.
  const std::wstring latencyTop = work / L"latency";
  const int latencyFolders = MakeLatencyTree(latencyTop);
  const int latencyFiles = latencyFolders * kLatencyFilesPerFolder;
  double latencyPlugin = 1e9;
  double latencySerial = 1e9;
  {
    const wordpluck::dllkit::ImportPatch late(plugin.module, "kernel32.dll", "FindFirstFileExW",
                                              reinterpret_cast<void*>(&LateFindFirstFileExW));
    if (!late.installed()) {
      std::fprintf(stderr, "the DLL imports no FindFirstFileExW from KERNEL32\n");
      return 1;
    }
    for (int run = 0; run < kRuns; ++run) {
      const double start = Seconds();
      SerialLatencyWalk(latencyTop);
      latencySerial = std::min(latencySerial, Seconds() - start);
      trace.Clear();
      latencyPlugin =
          std::min(latencyPlugin, PluginFindInFiles(onEvents, latencyTop + L"\\document.txt", {}));
    }
  }
  std::printf("%9d %12.3f s over the latency-bound disk, %.3f s listed one call at a time\n", latencyFiles,
              latencyPlugin, latencySerial);
  wordpluck::testing::RemoveTree(latencyTop);

  for (const Result& r : results) {
    const double ratio = r.plugin / r.bound;
    std::printf(
        "walk arch=%s files=%d plugin_ms=%.0f bare_ms=%.0f bound_ms=%.0f plugin_over_bound=%.2f goal=%.2f "
        "met=%s\n",
        arch, r.files, r.plugin * 1000, r.bare * 1000, r.bound * 1000, ratio, kGoal,
        ratio <= kGoal ? "yes" : "no");
  }
  for (const DebugResult& r : debugResults) {
    const double ratio = r.shown / r.hidden;
    std::printf(
        "debugwalk arch=%s files=%d shown_ms=%.0f hidden_ms=%.0f shown_over_hidden=%.2f goal=%.2f met=%s\n",
        arch, r.files, r.shown * 1000, r.hidden * 1000, ratio, kDebugWalkGoal,
        ratio <= kDebugWalkGoal ? "yes" : "no");
  }
  const double projectRatio = projectBest.plugin / projectBest.bound;
  std::printf(
      "projectwalk arch=%s files=%d plugin_ms=%.0f bound_ms=%.0f plugin_over_bound=%.2f goal=%.2f met=%s\n",
      arch, projectBest.files, projectBest.plugin * 1000, projectBest.bound * 1000, projectRatio, kGoal,
      projectRatio <= kGoal ? "yes" : "no");
  const double latencyRatio = latencyPlugin / latencySerial;
  std::printf(
      "latencywalk arch=%s folders=%d files=%d plugin_ms=%.0f serial_bound_ms=%.0f plugin_over_serial=%.2f "
      "goal=%.2f met=%s\n",
      arch, latencyFolders, latencyFiles, latencyPlugin * 1000, latencySerial * 1000, latencyRatio,
      kLatencyGoal, latencyRatio <= kLatencyGoal ? "yes" : "no");
  return 0;
}
