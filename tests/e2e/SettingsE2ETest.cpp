// The settings through the real DLL: loaded from the mock editor's profile at the first event 0x400,
// shown in the real popup menu at the command (driven from the test, its items read back), switched
// and saved into the profile, acted on by a double-click; the debug window shown through the menu,
// closed by the user's means and shown again.
//
// The settings load once per load of the library, and the test program keeps the shared library
// loaded for every test. So each test here loads a private copy of the DLL, a library of its own
// with its own application object, and unloads it at the end: the order of the tests does not matter.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/DocumentFixture.h"
#include "dllkit/ImportPatch.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "dllkit/ProcessCounts.h"
#include "expected/HostSequences.h"
#include "expected/SettingsCatalogue.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "winshared/HandleCount.h"
#include "winshared/ListLook.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {
namespace {

using testing::DefaultFlags;
using testing::ExpectedRow;
using testing::MenuPlace;
using testing::SequenceMatches;

const std::vector<ExpectedRow> kLoadWithNothingStored = testing::LoadDefaults();

// Which of the settings' items carry a check mark, in menu order.
std::vector<bool> CheckMarks(const std::vector<PopupMenuDriver::Item>& items) {
  std::vector<bool> marks;
  for (const auto& item : items)
    if (!item.separator) marks.push_back(item.checked);
  return marks;
}

// Each test over a copy of the DLL of its own, whose settings start from the editor's profile. The
// keys are up: without F3 the command opens the menu.
class SettingsE2ETest : public DocumentFixture {
 protected:
  SettingsE2ETest() : DocumentFixture(L"WordpluckFresh.dll") {}

  void Store(const wchar_t* key, std::vector<std::uint8_t> bytes) {
    editor_.model.profile[{L"Wordpluck", key}] = {4, std::move(bytes)};
  }
  std::optional<std::vector<std::uint8_t>> Stored(const wchar_t* key) const {
    const auto it = editor_.model.profile.find({L"Wordpluck", key});
    if (it == editor_.model.profile.end()) return std::nullopt;
    EXPECT_EQ(it->second.type, 4u) << "stored as REG_DWORD";
    return it->second.bytes;
  }

  void Load() { plugin_.OnEvents(editor_.hwnd(), host::kEventStoreValue, 3); }

  // Invokes the plug-in's command, which opens the menu; the keys choose or dismiss. Forgets the host
  // messages and traces that came before.
  void Command(const std::vector<WPARAM>& keys) {
    editor_.model.ClearLog();
    trace_.Clear();
    driver_.Next(keys);
    plugin_.OnCommand(editor_.hwnd());
  }

  PopupMenuDriver driver_{editor_.hwnd(), {}};
};

TEST_F(SettingsE2ETest, FirstEventLoadsTheProfileOnceAndTheMenuShowsIt) {
  Store(L"ToClipboard", {1});
  Store(L"IgnoreLarge", {0, 0, 0, 0});

  Load();
  EXPECT_TRUE(SequenceMatches(kLoadWithNothingStored, editor_.log()));
  editor_.model.ClearLog();
  Store(L"ToClipboard", {0});
  Load();
  EXPECT_TRUE(editor_.log().empty()) << "the second event reads nothing";

  Command(PopupMenuDriver::Dismiss());

  ASSERT_EQ(driver_.menusSeen(), 1);
  const std::vector<testing::MenuEntry> expected = testing::MenuItems();
  const std::vector<PopupMenuDriver::Item>& items = driver_.items();
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].separator, expected[i].separator);
    if (expected[i].separator) continue;
    EXPECT_EQ(items[i].id, expected[i].command);
    EXPECT_EQ(items[i].text, expected[i].text);
  }
  const testing::SettingFlags shown = DefaultFlags({{"ToClipboard", 1}, {"IgnoreLarge", 0}});
  EXPECT_EQ(CheckMarks(items), testing::CheckMarks(shown));
  EXPECT_EQ(trace_.lines(), testing::MenuTrace(shown));
  EXPECT_TRUE(editor_.log().empty()) << "a dismissed menu saves nothing";
}

TEST_F(SettingsE2ETest, ChoosingCtrlOrAltSavesItsOneByte) {
  Load();

  Command(PopupMenuDriver::Choose(MenuPlace("CtrlorAlt")));

  EXPECT_EQ(Stored(L"CtrlorAlt"), std::vector<std::uint8_t>{0});
  EXPECT_TRUE(SequenceMatches(testing::SaveSetting("CtrlorAlt", 1, 0), editor_.log()));
  Command(PopupMenuDriver::Dismiss());
  EXPECT_EQ(CheckMarks(driver_.items()), testing::CheckMarks(DefaultFlags({{"CtrlorAlt", 0}})));
}

// The seventh setting, after "Ignore LargeFile", off until the user chooses it, and then saved.
TEST_F(SettingsE2ETest, ChoosingSearchProjectSavesItsOneByte) {
  Load();

  Command(PopupMenuDriver::Choose(MenuPlace("SearchProject")));

  const std::vector<PopupMenuDriver::Item>& items = driver_.items();
  const auto item = std::find_if(items.begin(), items.end(),
                                 [](const PopupMenuDriver::Item& i) { return i.text == "Search Project"; });
  ASSERT_NE(item, items.end());
  EXPECT_EQ(item->id, 7u);
  EXPECT_FALSE(item->checked) << "off by default";
  ASSERT_NE(item, items.begin());
  EXPECT_EQ(std::prev(item)->text, "Ignore LargeFile");
  EXPECT_EQ(Stored(L"SearchProject"), std::vector<std::uint8_t>{1});
  EXPECT_TRUE(SequenceMatches(testing::SaveSetting("SearchProject", 0, 1), editor_.log()));
  Command(PopupMenuDriver::Dismiss());
  EXPECT_EQ(CheckMarks(driver_.items()), testing::CheckMarks(DefaultFlags({{"SearchProject", 1}})));
}

TEST_F(SettingsE2ETest, StoredToClipboardCopiesTheWordOfADoubleClick) {
  Store(L"ToClipboard", {1});
  Load();
  ASSERT_TRUE(PutClipboardText(L"before"));
  HelloOnLine2().SelectIn(editor_.model);

  DoubleClick();

  ASSERT_EQ(editor_.model.Count(host::kFindText), 1);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"hello"));
  // Opened for the host's window, the clipboard belongs to it: Windows takes no data for no owner.
  EXPECT_EQ(GetClipboardOwner(), editor_.hwnd());
}

TEST_F(SettingsE2ETest, UnloadDestroysTheMenu) {
  Load();
  Command(PopupMenuDriver::Dismiss());
  ASSERT_TRUE(IsMenu(driver_.menu()));

  UnloadCopy();

  EXPECT_FALSE(IsMenu(driver_.menu()));
}

// DebugDisplay shows a window of the plug-in's own, made on the editor's thread, that shows the traces
// written from then on, black on light grey in a fixed-pitch font, read-only; the process gets no
// console and keeps its standard handles; the window goes with the plug-in.
TEST_F(SettingsE2ETest, DebugDisplayShowsTheWindowThatShowsTheTraces) {
  const StandardHandles before;
  Load();

  Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
  plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);

  const HWND window = FindDebugWindow();
  ASSERT_NE(window, nullptr) << "no debug window";
  const HWND list = DebugWindowList(window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId()) << "made on the editor's thread";
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow()) << "a top-level window";
  EXPECT_EQ(WindowText(window), L"Wordpluck DebugWindow");
  const std::wstring shown = testing::Shown(testing::DocumentChangeLine());
  EXPECT_EQ(DebugWindowText(window), shown);
  // The user selects the row and copies it (Ctrl+C reaches the window as LVN_KEYDOWN), and typing
  // changes nothing.
  SelectDebugWindowRows(window, {0});
  SendMessageW(list, WM_CHAR, L'x', 1);
  EXPECT_EQ(DebugWindowText(window), shown) << "the rows changed";
  NMLVKEYDOWN key{{list, 1, LVN_KEYDOWN}, 'C', 0};
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(window, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&key));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  // One row is copied as it shows, without a line break after it.
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(shown.substr(0, shown.size() - 2)))
      << "nothing copied";
  // The list view's colours, the system's, and its font.
  const testing::ListLook look = testing::ReadListLook(list);
  EXPECT_TRUE(look.SystemColours()) << std::hex << look.ink << " on " << look.paper;
  EXPECT_TRUE(look.fixedPitch);
  EXPECT_EQ(GetConsoleWindow(), nullptr) << "a console was made";
  EXPECT_TRUE(StandardHandles() == before) << "the standard handles changed";
  EXPECT_EQ(Stored(L"DebugDisplay"), std::nullopt) << "DebugDisplay is never saved";

  UnloadCopy();

  EXPECT_FALSE(IsWindow(window)) << "the window stayed after unload";
  EXPECT_EQ(FindDebugWindow(), nullptr);
  EXPECT_TRUE(StandardHandles() == before);
}

// WM_CLOSE (the close box, Alt+F4) and SC_CLOSE (the system menu, the taskbar) only hide the window:
// the editor goes on, no quit is posted, the next gesture works and finds DebugDisplay unchecked,
// and choosing it shows the window again with the lines it kept.
TEST_F(SettingsE2ETest, ClosingTheWindowHidesItAndTheEditorGoesOn) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
  } rows[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
  Load();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
    const HWND window = FindDebugWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsWindowVisible(window));
    plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);
    const std::wstring kept = DebugWindowText(window);

    CloseAsTheUserDoes(window, row.message, row.wParam);

    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(editor_.hwnd()));
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a quit was posted";
    plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);
    EXPECT_EQ(trace_.lines().back(), testing::DocumentChangeLine()) << "the debugger still gets the traces";
    EXPECT_EQ(DebugWindowText(window), kept) << "a closed window takes no trace";

    Command(PopupMenuDriver::Dismiss());
    ASSERT_EQ(driver_.menusSeen() > 0, true);
    EXPECT_FALSE(CheckMarks(driver_.items()).at(MenuPlace("DebugDisplay") - 1))
        << "DebugDisplay still checked";
    EXPECT_EQ(trace_.lines(), testing::MenuTrace(DefaultFlags())) << "DebugDisplay still checked";

    Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
    EXPECT_EQ(FindDebugWindow(), window) << "the same window again";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(DebugWindowText(window), kept);
    Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));  // hidden again for the next row
    EXPECT_FALSE(IsWindowVisible(window));
  }
}

// The editor's frame closing (event 0x20000) destroys the window on the editor's thread, before any
// unload; the menu then shows DebugDisplay off, and choosing it shows a new window with the lines kept.
TEST_F(SettingsE2ETest, FrameClosingDestroysTheWindowAndTakesTheCheckMarkOff) {
  Load();
  Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
  const HWND window = FindDebugWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowVisible(window));
  plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);

  plugin_.OnEvents(editor_.hwnd(), host::kEventFrameClosing, 0);

  EXPECT_FALSE(IsWindow(window)) << "the window stayed after the frame closed";
  EXPECT_EQ(FindDebugWindow(), nullptr);
  Command(PopupMenuDriver::Dismiss());
  ASSERT_GT(driver_.menusSeen(), 0);
  EXPECT_FALSE(CheckMarks(driver_.items()).at(MenuPlace("DebugDisplay") - 1)) << "DebugDisplay still checked";
  EXPECT_EQ(trace_.lines(), testing::MenuTrace(DefaultFlags())) << "DebugDisplay still checked";

  Command(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
  const HWND again = FindDebugWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindowVisible(again));
  EXPECT_TRUE(testing::StartsWith(DebugWindowText(again), testing::Shown(testing::DocumentChangeLine())))
      << "the lines kept";
}

// The font and the size follow the DPI that GetDpiForWindow answers for the window's monitor, where
// user32 has it; where it has not (before Windows 10 1607), the system's DPI.
UINT WINAPI DpiOf120(HWND) { return 120; }
using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn g_realGetProcAddress = nullptr;
FARPROC WINAPI GetProcAddressWithDpiOf120(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && std::strcmp(name, "GetDpiForWindow") == 0)
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&DpiOf120));
  return g_realGetProcAddress(module, name);
}
FARPROC WINAPI GetProcAddressOfAnOlderWindows(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && std::strcmp(name, "GetDpiForWindow") == 0)
    return nullptr;
  return g_realGetProcAddress(module, name);
}

TEST(DebugWindowDpiE2ETest, FontAndSizeFollowTheWindowsDpi) {
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const struct {
    const char* name;
    void* getProcAddress;
    int dpi;
  } rows[] = {
      {"GetDpiForWindow answers 120", reinterpret_cast<void*>(&GetProcAddressWithDpiOf120), 120},
      {"no GetDpiForWindow: the system's DPI", reinterpret_cast<void*>(&GetProcAddressOfAnOlderWindows),
       systemDpi},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::TempFolder folder;
    LoadedPlugin plugin(CopyOfTheDll(folder, L"WordpluckDpi.dll"));
    ASSERT_TRUE(plugin.loaded());
    FrameWindow frame;
    MockEditor editor{frame.hwnd()};
    PopupMenuDriver driver{editor.hwnd(), PopupMenuDriver::Choose(MenuPlace("DebugDisplay"))};
    keys::ReleaseAll();
    DiscardQueuedMessages();
    ImportPatch patch(plugin.module(), "kernel32.dll", "GetProcAddress", row.getProcAddress);
    ASSERT_TRUE(patch.installed());
    g_realGetProcAddress = reinterpret_cast<GetProcAddressFn>(patch.original());
    plugin.OnEvents(editor.hwnd(), host::kEventStoreValue, 3);
    plugin.OnCommand(editor.hwnd());

    const HWND window = FindDebugWindow();
    ASSERT_NE(window, nullptr);
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(DebugWindowList(window), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(10, row.dpi, 72));
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, MulDiv(760, row.dpi, 96));
    EXPECT_EQ(rect.bottom - rect.top, MulDiv(480, row.dpi, 96));
  }
}

// Loads that show the window, write to it, close it and unload with it shown again leave no window,
// handle, GDI or USER object behind.
TEST(DebugWindowE2ETest, UnloadWithTheWindowOpenLeavesNothingBehind) {
  testing::TempFolder folder;
  const std::wstring dll = folder / L"WordpluckWindow.dll";
  ASSERT_TRUE(CopyFileW(PluginLibrary::Path(), dll.c_str(), FALSE));
  FrameWindow frame;
  MockEditor editor{frame.hwnd()};
  PopupMenuDriver driver{editor.hwnd(), {}};
  std::string fault;  // the first step that did not do its work
  const auto cycle = [&] {
    LoadedPlugin plugin(dll);
    if (!plugin.loaded()) {
      fault = "the DLL did not load";
      return;
    }
    keys::ReleaseAll();
    DiscardQueuedMessages();
    plugin.OnEvents(editor.hwnd(), host::kEventStoreValue, 3);
    driver.Next(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
    plugin.OnCommand(editor.hwnd());
    const HWND window = FindDebugWindow();
    if ((window == nullptr || !IsWindowVisible(window)) && fault.empty())
      fault = "DebugDisplay showed no window";
    plugin.OnEvents(editor.hwnd(), host::kEventOtherDocumentActive, 0);
    CloseAsTheUserDoes(window, WM_CLOSE, 0);
    driver.Next(PopupMenuDriver::Choose(MenuPlace("DebugDisplay")));
    plugin.OnCommand(editor.hwnd());
    if (!IsWindowVisible(window) && fault.empty()) fault = "DebugDisplay did not show the window again";
    plugin.Unload();
    if (FindDebugWindow() != nullptr && fault.empty()) fault = "the window stayed after unload";
  };
  cycle();  // what the system keeps after a first load of any library and a first window
  const soak::ProcessCounts before = soak::MeasureProcess();
  for (int i = 0; i < 10; ++i) cycle();
  const soak::ProcessCounts after = soak::MeasureProcess();

  EXPECT_EQ(fault, "");
  EXPECT_EQ(after.handles.value, before.handles.value) << "handles, " << after.handles.how;
  EXPECT_EQ(after.gdiObjects.value, before.gdiObjects.value) << "GDI objects, " << after.gdiObjects.how;
  EXPECT_EQ(after.userObjects.value, before.userObjects.value) << "USER objects, " << after.userObjects.how;
  EXPECT_EQ(GetConsoleWindow(), nullptr);
}

// The editor ends while the window shows, without unloading the plug-in first: the process ends with
// the code it asked for, not a crash. Run in a child process of this program.
constexpr wchar_t kExitChild[] = L"WORDPLUCK_EXIT_WITH_THE_WINDOW_OPEN";
constexpr int kChildExitCode = 37;

TEST(DebugWindowE2ETest, ProcessExitWithTheWindowOpenEndsCleanly) {
  if (GetEnvironmentVariableW(kExitChild, nullptr, 0) != 0) {
    // The child: the editor with the plug-in loaded and its window shown, then the process's exit.
    const HMODULE module = LoadLibraryW(PluginLibrary::Path());
    ASSERT_NE(module, nullptr);
    const auto onEvents = reinterpret_cast<PluginLibrary::OnEventsFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "OnEvents")));
    const auto onCommand = reinterpret_cast<PluginLibrary::OnCommandFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "OnCommand")));
    FrameWindow frame;
    MockEditor editor{frame.hwnd()};
    PopupMenuDriver driver{editor.hwnd(), PopupMenuDriver::Choose(MenuPlace("DebugDisplay"))};
    keys::ReleaseAll();
    onEvents(editor.hwnd(), host::kEventStoreValue, 3);
    onCommand(editor.hwnd());
    onEvents(editor.hwnd(), host::kEventOtherDocumentActive, 0);
    const HWND window = FindDebugWindow();
    std::exit(window != nullptr && IsWindowVisible(window) ? kChildExitCode : 1);
  }
  wchar_t self[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_filter=DebugWindowE2ETest.ProcessExitWithTheWindowOpenEndsCleanly";
  ASSERT_TRUE(SetEnvironmentVariableW(kExitChild, L"1"));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  const BOOL started =
      CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(kExitChild, nullptr);
  ASSERT_TRUE(started) << GetLastError();
  const DWORD waited = WaitForSingleObject(child.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child did not end";
  EXPECT_EQ(code, static_cast<DWORD>(kChildExitCode)) << "the child ended with 0x" << std::hex << code;
}

}  // namespace
}  // namespace wordpluck::dllkit
