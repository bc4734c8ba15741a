// Shows the real Wordpluck.dll as a user meets it, for tools/screenshots.sh to photograph: a visible
// document window with the settings popup menu open over it, then the debug window with the trace of a
// double-click and of a Ctrl+double-click find in files, then the document window's status bar during
// the long walk of a find in files over a slow disk. The DLL talks to the end-to-end tests' mock
// editor, which answers its host messages; the window a user looks at is drawn here.
//
//   readme_shots.exe FOLDER
//
// The program and the script take turns through files in FOLDER. When a picture is ready the program
// writes NAME.txt with the screen rectangle worth keeping ("left top width height") and waits, still
// pumping messages, until the script has taken the picture and made NAME.done. NAME is "menu", then
// "window", then "status". The program gives up after a minute without an answer.
#include <windows.h>
// The status bar's class, after the types it is declared with.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "dllkit/ProcedureInFront.h"
#include "dllkit/SlowDisk.h"
#include "expected/SettingsCatalogue.h"
#include "host/HostMessages.h"
#include "winshared/TempFolder.h"
#include "winshared/TestWindow.h"

namespace wordpluck::shots {
namespace {

using dllkit::MockEditor;
using dllkit::PluginLibrary;
using dllkit::PopupMenuDriver;

constexpr DWORD kPatienceMs = 60000;
constexpr int kWindowWidth = 720;  // the debug window as the picture shows it
constexpr int kWindowHeight = 330;

// The document: the word on line 2, columns 4 to 11, and again on line 5, where find next goes.
const std::vector<std::wstring> kLines = {
    L"#include \"counter.h\"", L"", L"int counter = 0;", L"", L"void tick() {", L"  counter += 1;", L"}",
};
constexpr host::SelectionPoints kWord = {{4, 2}, {11, 2}};

// The project the document lives in, with two files larger than 1 MiB for the find in files to leave out.
const wchar_t kProject[] = L"C:\\projects\\hello";
struct ProjectFile {
  const wchar_t* path;
  const char* text;    // nullptr: the document
  std::uint64_t size;  // not 0: a sparse file of this size
};
const ProjectFile kProjectFiles[] = {
    {L"main.cpp", nullptr, 0},  // the document's lines
    {L"counter.h", "extern int counter;\r\nvoid tick();\r\n", 0},
    {L"notes.txt", "count the ticks\r\n", 0},
    {L"build\\hello.exe", "", 2u << 20},
    {L"build\\hello.pdb", "", 5u << 20},
    {L"build\\hello.map", "", 0},
};

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The document's lines, each ended by CR LF, as the edit control and the file hold them.
std::wstring DocumentText() {
  std::wstring text;
  for (const std::wstring& line : kLines) text += line + L"\r\n";
  return text;
}

// The two sides of the handshake with the script.
class Handshake {
 public:
  explicit Handshake(std::wstring folder) : folder_(std::move(folder)) {}

  // Writes NAME.txt whole (written aside, then renamed), so the script never reads half of it.
  bool Ready(const wchar_t* name, const RECT& keep) const {
    const std::wstring path = folder_ + L"\\" + name + L".txt";
    const std::string text = std::to_string(keep.left) + " " + std::to_string(keep.top) + " " +
                             std::to_string(keep.right - keep.left) + " " +
                             std::to_string(keep.bottom - keep.top) + "\n";
    const std::wstring aside = path + L".part";
    return testing::WriteFileBytes(aside, text) &&
           MoveFileExW(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  bool Done(const wchar_t* name) const { return Exists(folder_ + L"\\" + name + L".done"); }

 private:
  std::wstring folder_;
};

// Dispatches messages until NAME.done appears or the patience runs out; false on the latter.
bool PumpUntilDone(const Handshake& handshake, const wchar_t* name) {
  const DWORD start = GetTickCount();
  while (!handshake.Done(name)) {
    if (GetTickCount() - start > kPatienceMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

// The window a user looks at: a title bar and the document in a read-only edit control, the word
// selected. The mock editor that the DLL talks to is a hidden child of it.
class DocumentWindow {
 public:
  DocumentWindow() {
    testing::WindowSpec wanted(L"WordpluckShotsDocument", &DefWindowProcW);
    wanted.cursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wanted.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wanted.text = L"main.cpp - editor";
    wanted.style = WS_OVERLAPPEDWINDOW;
    wanted.x = 16;
    wanted.y = 16;
    wanted.width = 460;
    wanted.height = 260;
    frame_.emplace(wanted);
    window_ = frame_->get();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                 window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    RECT client{};
    GetClientRect(window_, &client);
    RECT bar{};
    GetWindowRect(statusBar_, &bar);
    std::wstring text;
    for (const std::wstring& line : kLines) text += line + L"\r\n";
    edit_ = CreateWindowExW(0, L"EDIT", text.c_str(),
                            WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_NOHIDESEL, 4, 4,
                            client.right - 8, client.bottom - 8 - (bar.bottom - bar.top), window_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
  }
  DocumentWindow(const DocumentWindow&) = delete;
  DocumentWindow& operator=(const DocumentWindow&) = delete;

  HWND hwnd() const { return window_; }
  HWND statusBar() const { return statusBar_; }

  // Shows the window without taking the keyboard's focus, whose arrival would make the system read
  // the real keyboard's state over the one the program sets, and selects [from, to) of line.
  void Show(int line, int from, int to) {
    int offset = 0;
    for (int i = 0; i < line; ++i) offset += static_cast<int>(kLines[static_cast<std::size_t>(i)].size()) + 2;
    SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(offset + from), static_cast<LPARAM>(offset + to));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
  }

  RECT Bounds() const {
    RECT bounds{};
    GetWindowRect(window_, &bounds);
    return bounds;
  }

 private:
  std::optional<testing::TestWindow> frame_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  HWND statusBar_ = nullptr;
};

// A fresh model with the document open and the word selected: the scripted release of the mouse
// button counts host messages from the model's start.
void OpenDocument(MockEditor& editor) {
  editor.model = testing::EditorModel{};
  editor.model.lines = kLines;
  editor.model.selection = kWord;
  editor.model.path = std::wstring(kProject) + L"\\main.cpp";
}

bool MakeProject() {
  testing::RemoveTree(kProject);
  CreateDirectoryW(L"C:\\projects", nullptr);
  if (!CreateDirectoryW(kProject, nullptr)) return false;
  const std::wstring top = kProject;
  if (!CreateDirectoryW((top + L"\\build").c_str(), nullptr)) return false;
  for (const ProjectFile& file : kProjectFiles) {
    const std::wstring path = top + L"\\" + file.path;
    bool made = false;
    if (file.text == nullptr) {
      const std::wstring document = DocumentText();
      made = testing::WriteFileBytes(path, std::string(document.begin(), document.end()));  // ASCII
    } else if (file.size == 0) {
      made = testing::WriteFileBytes(path, file.text);
    } else {
      made = testing::MakeSparseFile(path, file.size);
    }
    if (!made) return false;
  }
  return true;
}

// The menu's polling, on a thread timer that the menu's own loop dispatches: once the driver has seen
// the menu, announce it, and when the picture is taken dismiss the menu.
struct MenuHold {
  const Handshake* handshake = nullptr;
  PopupMenuDriver* driver = nullptr;
  RECT document{};
  DWORD start = 0;
  bool announced = false;
  bool dismissed = false;
  bool failed = false;
};
MenuHold g_hold;

void CALLBACK PollMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  MenuHold& hold = g_hold;
  if (hold.dismissed || hold.driver->menusSeen() == 0) return;
  if (!hold.announced) {
    RECT menu = hold.driver->menuRect();
    hold.announced = hold.handshake->Ready(L"menu", Union(hold.document, menu));
    hold.failed = !hold.announced;
  }
  const bool timedOut = GetTickCount() - hold.start > kPatienceMs;
  if (hold.failed || timedOut || hold.handshake->Done(L"menu")) {
    hold.failed = hold.failed || timedOut;
    hold.dismissed = true;
    KillTimer(nullptr, timer);
    for (WPARAM key : PopupMenuDriver::Dismiss()) PostMessageW(hold.driver->menuWindow(), WM_KEYDOWN, key, 0);
  }
}

// The slow disk of the last picture: each entry of a directory search comes 1 ms late, over a folder
// of kSlowFiles files, so that the walk takes a few seconds.
constexpr int kSlowFiles = 3000;
constexpr int kStatusTextPictured = 4;  // the fourth text, two seconds into the walk

// The mock editor's status bar: a window procedure in front of the mock editor's puts each text the
// DLL writes with 2104 on the document window's status bar, as the editor does. At the pictured text
// the bar is painted, the picture asked for, and the walk held until it is taken.
struct StatusHold {
  const Handshake* handshake = nullptr;
  HWND statusBar = nullptr;
  RECT document{};
  const dllkit::ProcedureInFront* front = nullptr;
  int texts = 0;
  bool taken = false;
};
StatusHold g_status;

LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusHold& hold = g_status;
  if (message == host::kSetStatusText && lParam != 0) {
    SendMessageW(hold.statusBar, SB_SETTEXTW, 0, lParam);
    if (++hold.texts == kStatusTextPictured && hold.handshake->Ready(L"status", hold.document)) {
      UpdateWindow(hold.statusBar);
      const DWORD start = GetTickCount();
      while (!hold.handshake->Done(L"status") && GetTickCount() - start < kPatienceMs) Sleep(50);
      hold.taken = hold.handshake->Done(L"status");
    }
  }
  return hold.front->CallNext(window, message, wParam, lParam);
}

bool MakeSlowFolder() {
  const std::wstring folder = std::wstring(kProject) + L"\\obj";
  if (!CreateDirectoryW(folder.c_str(), nullptr)) return false;
  for (int i = 0; i < kSlowFiles; ++i) {
    if (!testing::WriteFileBytes(folder + L"\\unit" + std::to_wstring(i) + L".o", "")) return false;
  }
  return true;
}

int Run(const std::wstring& folder, std::wstring& failure) {
  const Handshake handshake(folder);
  if (!MakeProject()) return failure = L"cannot make the project folder", 1;
  testing::TempFolder work;  // the current directory, where the DLL keeps ignoreext.txt
  testing::CurrentDirectoryIn inWork(work.path());

  DocumentWindow document;
  MockEditor editor(document.hwnd());
  OpenDocument(editor);
  document.Show(kWord.start.y, kWord.start.x, kWord.end.x);

  PluginLibrary& plugin = PluginLibrary::Get();
  if (plugin.OnEvents == nullptr || plugin.OnCommand == nullptr) return failure = L"cannot load the DLL", 1;
  dllkit::keys::ReleaseAll();
  plugin.OnEvents(editor.hwnd(), host::kEventStoreValue, 0);  // the settings load: the defaults

  // The settings menu opens at the mouse pointer, over the document.
  const RECT bounds = document.Bounds();
  SetCursorPos(bounds.left + 150, bounds.top + 90);
  PopupMenuDriver driver(editor.hwnd(), {});
  g_hold.handshake = &handshake;
  g_hold.driver = &driver;
  g_hold.document = bounds;
  g_hold.start = GetTickCount();
  SetTimer(nullptr, 0, 50, &PollMenu);
  plugin.OnCommand(editor.hwnd());
  if (!g_hold.announced || g_hold.failed) return failure = L"the menu's picture was not taken", 1;

  // DebugDisplay shows the debug window, put below the document's top-left corner as a user might;
  // then a double-click, and a Ctrl+double-click.
  driver.Next(PopupMenuDriver::Choose(testing::MenuPlace("DebugDisplay")));
  plugin.OnCommand(editor.hwnd());
  const HWND window = dllkit::FindDebugWindow();
  if (window == nullptr || !IsWindowVisible(window)) return failure = L"no debug window shown", 1;
  SetWindowPos(window, HWND_TOP, bounds.left + 40, bounds.top + 60, kWindowWidth, kWindowHeight, 0);
  OpenDocument(editor);
  dllkit::DoubleClickIn(editor, plugin.OnEvents);
  OpenDocument(editor);
  dllkit::keys::Press(VK_CONTROL);
  dllkit::DoubleClickIn(editor, plugin.OnEvents);
  dllkit::keys::Release(VK_CONTROL);

  // Drawn whole, as this thread's messages are pumped, before the picture is asked for.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT shown{};
  GetWindowRect(window, &shown);
  if (!handshake.Ready(L"window", shown)) return failure = L"cannot write window.txt", 1;
  if (!PumpUntilDone(handshake, L"window")) return failure = L"the debug window's picture was not taken", 1;

  // DebugDisplay again hides the debug window; then a Ctrl+double-click over a slow disk, the status
  // bar pictured during the walk.
  driver.Next(PopupMenuDriver::Choose(testing::MenuPlace("DebugDisplay")));
  plugin.OnCommand(editor.hwnd());
  if (!MakeSlowFolder()) return failure = L"cannot make the slow folder", 1;
  const dllkit::SlowDisk slowDisk(plugin.module);
  if (!slowDisk.installed()) return failure = L"the DLL imports no FindNextFileW", 1;
  g_status.handshake = &handshake;
  g_status.statusBar = document.statusBar();
  g_status.document = document.Bounds();
  const dllkit::ProcedureInFront front(editor.hwnd(), &StatusBarProc);
  g_status.front = &front;
  RedrawWindow(document.hwnd(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  OpenDocument(editor);
  dllkit::keys::Press(VK_CONTROL);
  dllkit::DoubleClickIn(editor, plugin.OnEvents);
  dllkit::keys::Release(VK_CONTROL);
  if (!g_status.taken) return failure = L"the status bar's picture was not taken", 1;
  testing::RemoveTree(kProject);
  return 0;
}

}  // namespace
}  // namespace wordpluck::shots

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: readme_shots.exe FOLDER\n");
    return 2;
  }
  std::wstring failure;
  int result = 0;
  result = wordpluck::shots::Run(argv[1], failure);
  if (result != 0) std::fprintf(stderr, "readme_shots: %ls\n", failure.c_str());
  return result;
}
