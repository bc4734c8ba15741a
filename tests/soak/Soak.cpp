// The soak: loads the Wordpluck.dll beside this program into a mock editor, drives one of each thing
// the plug-in does, and unloads it, cycle after cycle in one process, watching whether the process's
// handles, memory and GDI and USER objects grow.
//
//   soak.exe [CYCLES] [--load-only]      (1000 cycles by default)
//
// One cycle: load; the first event (the settings loaded from the editor's profile, the menu built);
// the settings menu with "To Clipboard" chosen, then the menu dismissed; a double-click with find (the
// word found further on, put back and copied to the clipboard); a Ctrl+double-click with find in files
// over a small tree; the debug window shown from the menu and written to, closed as the user closes
// it, and shown again; an F3 command; unload, with the window shown, which destroys it. Every step is checked
// by what reached the mock editor, so a soak that stopped doing its work would fail rather than pass on an
// idle process.
//
// With --load-only a cycle loads and unloads the DLL and drives nothing: what grows then is what a
// load itself leaves behind.
//
// Prints the figures before the first cycle, after cycles 1, 100, 500 and 1000 (those there are) and
// after the last, and fails when, after cycle 100, the handles or the GDI or USER objects grow at all,
// private bytes or heap bytes grow by more than 64 KiB, or a thread-local storage slot is lost.
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "dllkit/ProcessCounts.h"
#include "expected/SettingsCatalogue.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "winshared/TempFolder.h"

namespace wordpluck::soak {

namespace {

using dllkit::PopupMenuDriver;

constexpr int kDefaultCycles = 1000;
constexpr int kBaselineCycle = 100;  // what the process holds once everything has been used
constexpr std::uint64_t kMemoryAllowance = 64 * 1024;
const int kToClipboardItem = testing::MenuPlace("ToClipboard");
const int kDebugDisplayItem = testing::MenuPlace("DebugDisplay");

// Where the soak writes: a handle of its own on what standard output was at the start.
HANDLE g_out = INVALID_HANDLE_VALUE;

void Print(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n <= 0) return;
  DWORD written = 0;
  WriteFile(g_out, line,
            static_cast<DWORD>(std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1)), &written,
            nullptr);
}

// The cycle under way, for the report of a process that is being ended.
volatile int g_cycle = 0;

// The C runtime's abort, called by the DLL's runtime when it cannot go on (when no thread-local
// storage slot is left for it, say), raises SIGABRT before it ends the process.
void ReportAbort(int) {
  Print("FAIL at cycle %d: the process is being ended by abort()\n", g_cycle);
  std::_Exit(3);
}

// The editor the plug-in is loaded into, and what it finds in files, for the whole run.
class Host {
 public:
  Host() {
    project_.MakeFile(L"document.cpp", "int counter = 0;\r\n");
    project_.MakeFile(L"notes.txt", "counter\r\n");
    project_.MakeFolder(L"sub");
    project_.MakeFile(L"sub\\more.h", "extern int counter;\r\n");
    project_.MakeSparseFile(L"sub\\large.bin", 2 << 20);
  }

  bool ready() const {
    return frame_.hwnd() != nullptr && editor_.hwnd() != nullptr && project_.made() && work_.made() &&
           inWork_.switched();
  }

  // One cycle; "" when every step did its work, else what went wrong.
  std::string Cycle(const std::wstring& dll, bool loadOnly) {
    dllkit::LoadedPlugin plugin(dll);
    if (!plugin.loaded()) return "the DLL did not load, or lacks an entry point";
    if (loadOnly) {
      plugin.Unload();
      return GetModuleHandleW(dll.c_str()) != nullptr ? "the DLL stayed loaded" : "";
    }
    const HWND host = editor_.hwnd();
    testing::EditorModel& model = editor_.model;
    Begin();

    plugin.OnEvents(host, host::kEventStoreValue, 0);
    if (model.Count(host::kReadProfile) != testing::kSettingsInCatalogue)
      return "the first event did not read every setting";

    const int menus = menu_.menusSeen();
    menu_.Next(PopupMenuDriver::Choose(kToClipboardItem));
    plugin.OnCommand(host);
    menu_.Next(PopupMenuDriver::Dismiss());
    plugin.OnCommand(host);
    if (menu_.menusSeen() != menus + 2 || model.Count(host::kWriteProfile) != 1)
      return "the settings menu did not show twice and save the one setting chosen";

    Begin();
    dllkit::DoubleClickIn(editor_, plugin.OnEvents);
    if (model.Count(host::kFindText) != 1 || model.Count(host::kExtendSelection) != 1)
      return "the double-click did not find the word and put the selection back";

    Begin();
    model.path = project_ / L"document.cpp";
    dllkit::keys::Press(VK_CONTROL);
    dllkit::DoubleClickIn(editor_, plugin.OnEvents);
    dllkit::keys::Release(VK_CONTROL);
    if (model.Count(host::kFindInFiles) != 1) return "the Ctrl+double-click did not ask for a find in files";

    menu_.Next(PopupMenuDriver::Choose(kDebugDisplayItem));
    plugin.OnCommand(host);
    const HWND window = dllkit::FindDebugWindow();
    if (window == nullptr || !IsWindowVisible(window)) return "DebugDisplay did not show the debug window";
    plugin.OnEvents(host, host::kEventOtherDocumentActive, 0);
    const std::wstring shown = dllkit::DebugWindowText(window);
    if (!testing::EndsWith(shown, testing::Shown(testing::DocumentChangeLine())))
      return "the debug window did not show the trace";
    dllkit::CloseAsTheUserDoes(window, WM_CLOSE, 0);
    if (IsWindowVisible(window)) return "WM_CLOSE did not hide the debug window";
    menu_.Next(PopupMenuDriver::Choose(kDebugDisplayItem));
    plugin.OnCommand(host);
    if (!IsWindowVisible(window)) return "DebugDisplay did not show the debug window again";

    Begin();
    dllkit::keys::Press(VK_F3);
    plugin.OnCommand(host);
    dllkit::keys::Release(VK_F3);
    if (model.Count(host::kRunCommand) != 1) return "the F3 command ran no find command";

    plugin.Unload();
    if (GetModuleHandleW(dll.c_str()) != nullptr) return "the DLL stayed loaded";
    if (dllkit::FindDebugWindow() != nullptr) return "the debug window stayed after unload";
    if (GetConsoleWindow() != nullptr) return "the process has a console";
    return "";
  }

 private:
  // Keys up, the queue empty, a fresh document with "counter" selected on line 1; the editor's
  // profile and its log start afresh.
  void Begin() {
    dllkit::keys::ReleaseAll();
    dllkit::DiscardQueuedMessages();
    testing::EditorModel& model = editor_.model;
    model = testing::EditorModel{};
    model.lines = {L"", L"int counter = counter + 1;"};
    model.selection = {{4, 1}, {11, 1}};
  }

  dllkit::FrameWindow frame_;
  dllkit::MockEditor editor_{frame_.hwnd()};
  PopupMenuDriver menu_{editor_.hwnd(), {}};
  testing::TempFolder project_;  // the document's folder, where the find in files looks
  testing::TempFolder work_;     // the current directory, where ignoreext.txt is made
  testing::CurrentDirectoryIn inWork_{work_.path()};
};

long long Growth(std::uint64_t later, std::uint64_t base) {
  return static_cast<long long>(later) - static_cast<long long>(base);
}

struct Checkpoint {
  int cycle;
  ProcessCounts counts;
};

void PrintMethods(const ProcessCounts& counts) {
  Print("handles: %s\n", counts.handles.how.c_str());
  Print("private: %s\n", counts.privateBytes.how.c_str());
  Print("heap:    %s\n", counts.heapBytes.how.c_str());
  Print("gdi:     %s\n", counts.gdiObjects.how.c_str());
  Print("user:    %s\n", counts.userObjects.how.c_str());
  Print("tls:     %s\n", counts.freeTlsSlots.how.c_str());
  Print("%8s %8s %12s %9s %6s %6s %9s\n", "cycle", "handles", "private KiB", "heap KiB", "gdi", "user",
        "free tls");
}

void PrintRow(const Checkpoint& point) {
  const ProcessCounts& c = point.counts;
  Print("%8d %8llu %12.1f %9.1f %6llu %6llu %9llu\n", point.cycle,
        static_cast<unsigned long long>(c.handles.value), static_cast<double>(c.privateBytes.value) / 1024.0,
        static_cast<double>(c.heapBytes.value) / 1024.0, static_cast<unsigned long long>(c.gdiObjects.value),
        static_cast<unsigned long long>(c.userObjects.value),
        static_cast<unsigned long long>(c.freeTlsSlots.value));
}

// Compares every checkpoint after the baseline with it; true when nothing grew beyond what is allowed.
bool Judge(const std::vector<Checkpoint>& points) {
  const Checkpoint* base = nullptr;
  for (const Checkpoint& point : points)
    if (point.cycle == kBaselineCycle) base = &point;
  if (base == nullptr || points.back().cycle == kBaselineCycle) {
    Print("too few cycles to judge growth: the baseline is cycle %d\n", kBaselineCycle);
    return true;
  }
  long long handles = 0, privateBytes = 0, heapBytes = 0, gdi = 0, user = 0, tlsTaken = 0;
  for (const Checkpoint& point : points) {
    if (point.cycle <= kBaselineCycle) continue;
    const ProcessCounts& c = point.counts;
    const ProcessCounts& b = base->counts;
    handles = std::max(handles, Growth(c.handles.value, b.handles.value));
    privateBytes = std::max(privateBytes, Growth(c.privateBytes.value, b.privateBytes.value));
    heapBytes = std::max(heapBytes, Growth(c.heapBytes.value, b.heapBytes.value));
    gdi = std::max(gdi, Growth(c.gdiObjects.value, b.gdiObjects.value));
    user = std::max(user, Growth(c.userObjects.value, b.userObjects.value));
    tlsTaken = std::max(tlsTaken, Growth(b.freeTlsSlots.value, c.freeTlsSlots.value));
  }
  Print(
      "largest growth after cycle %d: handles %+lld, private %+.1f KiB, heap %+.1f KiB, gdi %+lld, "
      "user %+lld, tls slots taken %+lld\n",
      kBaselineCycle, handles, static_cast<double>(privateBytes) / 1024.0,
      static_cast<double>(heapBytes) / 1024.0, gdi, user, tlsTaken);
  const auto allowance = static_cast<long long>(kMemoryAllowance);
  bool passed = true;
  const auto require = [&passed](bool held, const char* what) {
    if (held) return;
    Print("FAIL: %s\n", what);
    passed = false;
  };
  require(handles <= 0, "handles grew");
  require(gdi <= 0, "GDI objects grew");
  require(user <= 0, "USER objects grew");
  require(tlsTaken <= 0, "thread-local storage slots ran down");
  require(privateBytes <= allowance, "private bytes grew by more than 64 KiB");
  require(heapBytes <= allowance, "heap bytes grew by more than 64 KiB");
  return passed;
}

bool IsCheckpoint(int cycle, int cycles) {
  return cycle == 1 || cycle == 100 || cycle == 500 || cycle == 1000 || cycle == cycles;
}

int Run(int cycles, bool loadOnly) {
  const std::wstring dll = dllkit::PluginLibrary::Path();
  Host host;
  if (!host.ready()) {
    Print("FAIL: the mock editor or the soak's folders could not be made\n");
    return 1;
  }
  Print("soak %s: %d cycles of %s\n", sizeof(void*) == 8 ? "x64" : "x86", cycles,
        loadOnly
            ? "load and unload"
            : "load, settings menu chosen and dismissed, double-click with find, find in files, debug "
              "window shown, written to, closed and shown again, F3 command, unload with the window shown");
  std::vector<Checkpoint> points;
  points.push_back({0, MeasureProcess()});
  PrintMethods(points.back().counts);
  PrintRow(points.back());
  const ULONGLONG started = GetTickCount64();
  std::signal(SIGABRT, &ReportAbort);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    g_cycle = cycle;
    const std::string fault = host.Cycle(dll, loadOnly);
    if (!fault.empty()) {
      Print("FAIL at cycle %d: %s\n", cycle, fault.c_str());
      return 1;
    }
    if (IsCheckpoint(cycle, cycles)) {
      points.push_back({cycle, MeasureProcess()});
      PrintRow(points.back());
    }
  }
  const double seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
  const bool passed = Judge(points);
  Print("soak %s: %d cycles in %.1f s (%.1f ms a cycle)\n", passed ? "passed" : "FAILED", cycles, seconds,
        seconds * 1000.0 / cycles);
  return passed ? 0 : 1;
}

}  // namespace

}  // namespace wordpluck::soak

int wmain(int argc, wchar_t** argv) {
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_OUTPUT_HANDLE), GetCurrentProcess(),
                  &wordpluck::soak::g_out, 0, FALSE, DUPLICATE_SAME_ACCESS);
  int cycles = wordpluck::soak::kDefaultCycles;
  bool loadOnly = false;
  bool understood = true;
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--load-only") == 0) {
      loadOnly = true;
    } else {
      wchar_t* end = nullptr;
      cycles = static_cast<int>(std::wcstol(argv[i], &end, 10));
      understood = understood && *end == L'\0' && cycles >= 1;
    }
  }
  if (!understood) {
    wordpluck::soak::Print("usage: soak.exe [CYCLES] [--load-only]\n");
    return 2;
  }
  return wordpluck::soak::Run(cycles, loadOnly);
}
