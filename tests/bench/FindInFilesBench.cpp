// Times a find in files with the large-file scan on, through the real Wordpluck.dll, against a bare
// walk that makes the same system calls the scan must make (directory search; open, size and close
// of each file; one debugger-output line per file) and nothing else. Not a test: it prints the times
// and their ratios, for a tree of 20,000 files and one of 100,000, four levels deep.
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

#include "common/EditorModel.h"
#include "host/HostMessages.h"
#include "winkit/TempFolder.h"

namespace {

using wordpluck::testing::EditorModel;

constexpr int kFanOut = 10;  // subfolders per folder, three levels below the top
constexpr int kLargeFiles = 5;
constexpr int kRuns = 3;

long g_debugLines = 0;

// With no debugger attached, each debugger-output line raises an exception; count it and go on.
LONG CALLBACK CountDebugLine(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (code != 0x40010006 && code != 0x4001000A) return EXCEPTION_CONTINUE_SEARCH;
  ++g_debugLines;
  return EXCEPTION_CONTINUE_EXECUTION;
}

double Seconds() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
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
    const bool large = i % (files / kLargeFiles) == 0;
    MakeFile(folder + L"\\f" + std::to_wstring(i) + L".txt", large ? (std::uint64_t{3} << 20) : 0);
  }
}

// The same system calls as the scan, and nothing else.
void BareWalk(const std::wstring& folder, int depth) {
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  if (depth > 3) {
    FindClose(search);
    return;
  }
  do {
    const std::wstring path = folder + L"\\" + data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      HANDLE file =
          CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD size = 1;
      if (file != INVALID_HANDLE_VALUE) {
        DWORD high = 0;
        size = GetFileSize(file, &high);
        CloseHandle(file);
      }
      wchar_t line[600];
      _snwprintf(line, 600, L"%s:%dbytes\n", path.c_str(), static_cast<int>(size));
      line[599] = L'\0';
      OutputDebugStringW(line);
    } else if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0) {
      BareWalk(path, depth + 1);
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

struct MockHost {
  EditorModel model;
  HWND window = nullptr;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MockHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message >= 2050 && message <= 2140)
      return self->model.Handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }

  MockHost() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WordpluckBenchHost";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"WordpluckBenchHost", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~MockHost() { DestroyWindow(window); }
};

void SetKey(int key, bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[key] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

using OnEventsFn = void(WINAPI*)(HWND, UINT, LPARAM);

// One Ctrl+double-click on a word of the document in the tree's top folder.
double PluginFindInFiles(OnEventsFn onEvents, const std::wstring& top) {
  MockHost host;
  host.model.lines = {L"alpha beta"};
  host.model.SelectWord(0, 0, 5);
  host.model.path = top + L"\\document.txt";
  host.model.At(wordpluck::host::kGetSelectionState, 1, [] { SetKey(VK_LBUTTON, false); });
  SetKey(VK_LBUTTON, true);
  SetKey(VK_CONTROL, true);
  const double start = Seconds();
  onEvents(host.window, wordpluck::host::kEventSelectionChanged, 0);
  const double elapsed = Seconds() - start;
  SetKey(VK_CONTROL, false);
  if (host.model.Count(wordpluck::host::kFindInFiles) != 1) {
    std::fprintf(stderr, "the plug-in sent no find-in-files request\n");
    std::exit(1);
  }
  return elapsed;
}

double TimeBareWalk(const std::wstring& top) {
  const double start = Seconds();
  BareWalk(top + L"\\", 0);
  return Seconds() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(_wtoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 100000};

  HMODULE plugin = LoadLibraryW(L"Wordpluck.dll");
  auto onEvents =
      plugin ? reinterpret_cast<OnEventsFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "OnEvents")))
             : nullptr;
  if (onEvents == nullptr) {
    std::fprintf(stderr, "cannot load Wordpluck.dll beside the benchmark\n");
    return 1;
  }
  AddVectoredExceptionHandler(1, &CountDebugLine);

  // The trees go in a folder of the benchmark's own, which is the current directory too, where the
  // plug-in reads, or creates, ignoreext.txt; at the end the folder goes with everything in it.
  const wordpluck::testing::TempFolder work;
  if (!work.made()) {
    std::fprintf(stderr, "cannot make a temporary folder (error %lu)\n", GetLastError());
    return 1;
  }
  const wordpluck::testing::CurrentDirectoryIn inWork(work.path());

  std::printf("%9s %12s %12s %8s\n", "files", "plug-in s", "bare walk s", "ratio");
  double firstPlugin = 0;
  int firstFiles = 0;
  for (int files : sizes) {
    const std::wstring top = work / (L"tree" + std::to_wstring(files));
    MakeTree(top, files);
    double pluginBest = 1e9;
    double bareBest = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      bareBest = std::min(bareBest, TimeBareWalk(top));
      g_debugLines = 0;
      pluginBest = std::min(pluginBest, PluginFindInFiles(onEvents, top));
    }
    std::printf("%9d %12.3f %12.3f %8.3f   (%ld plug-in trace lines)\n", files, pluginBest, bareBest,
                pluginBest / bareBest, g_debugLines);
    if (firstFiles == 0) {
      firstFiles = files;
      firstPlugin = pluginBest;
    } else {
      std::printf("growth: %.2fx the time for %.2fx the files\n", pluginBest / firstPlugin,
                  static_cast<double>(files) / firstFiles);
    }
    wordpluck::testing::RemoveTree(top);
  }
  return 0;
}
