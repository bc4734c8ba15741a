// The settings through the real DLL: loaded from the mock editor's profile at the first event 0x400,
// shown in the real popup menu at the command (driven from the test, its items read back), switched
// and saved into the profile, acted on by a double-click; the debug console opened through the menu.
//
// The settings load once per load of the library, and the test program keeps the shared library
// loaded for every test. So each test here loads a private copy of the DLL, a library of its own
// with its own application object, and unloads it at the end: the order of the tests does not matter.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/EditorModel.h"
#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "e2e/ConsoleSession.h"
#include "e2e/KeyState.h"
#include "e2e/LoadedPlugin.h"
#include "e2e/MockEditor.h"
#include "e2e/PluginLibrary.h"
#include "e2e/PopupMenuDriver.h"
#include "host/HostMessages.h"
#include "winkit/HandleCount.h"
#include "winkit/TempFolder.h"
#include "winkit/TraceCapture.h"

namespace wordpluck::e2e {
namespace {

using testing::ExpectedRow;
using testing::SequenceMatches;

// A copy of Wordpluck.dll under a name of its own, loaded for the length of a scope.
class FreshPlugin {
 public:
  FreshPlugin() {
    path_ = folder_ / L"WordpluckFresh.dll";
    if (!CopyFileW(PluginLibrary::Path(), path_.c_str(), FALSE)) return;
    module_ = LoadLibraryW(path_.c_str());
    if (module_ == nullptr) return;
    OnEvents = reinterpret_cast<PluginLibrary::OnEventsFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, "OnEvents")));
    OnCommand = reinterpret_cast<PluginLibrary::OnCommandFn>(
        reinterpret_cast<void*>(GetProcAddress(module_, "OnCommand")));
  }
  ~FreshPlugin() { Unload(); }
  FreshPlugin(const FreshPlugin&) = delete;
  FreshPlugin& operator=(const FreshPlugin&) = delete;

  bool loaded() const { return module_ != nullptr && OnEvents != nullptr && OnCommand != nullptr; }
  // The library goes as the host would unload it: its application object is destroyed.
  void Unload() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

  PluginLibrary::OnEventsFn OnEvents = nullptr;
  PluginLibrary::OnCommandFn OnCommand = nullptr;

 private:
  testing::TempFolder folder_;  // declared first: the file goes after the library is unloaded
  std::wstring path_;
  HMODULE module_ = nullptr;
};

const std::vector<ExpectedRow> kLoadWithNothingStored = testing::LoadDefaults();

// Which of the six settings' items carry a check mark, in menu order.
std::vector<bool> CheckMarks(const std::vector<PopupMenuDriver::Item>& items) {
  std::vector<bool> marks;
  for (const auto& item : items)
    if (!item.separator) marks.push_back(item.checked);
  return marks;
}

class SettingsE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.loaded());
    ASSERT_NE(editor_.hwnd(), nullptr);
    keys::ReleaseAll();  // F3 up: the command opens the menu
    DiscardQueuedMessages();
  }
  void TearDown() override {
    keys::ReleaseAll();
    DiscardQueuedMessages();
  }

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

  FreshPlugin plugin_;
  FrameWindow frame_;
  MockEditor editor_{frame_.hwnd()};
  testing::TraceCapture trace_;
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
  const struct {
    UINT id;
    const char* text;
    bool separator;
  } expected[] = {
      {1, "To Clipboard", false},    {2, "Ctrl or Alt", false},      {3, "Save History", false},
      {4, "Ignore SelfFile", false}, {5, "Ignore LargeFile", false}, {0, "", true},
      {6, "DebugDisplay", false},
  };
  const std::vector<PopupMenuDriver::Item>& items = driver_.items();
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].separator, expected[i].separator);
    if (expected[i].separator) continue;
    EXPECT_EQ(items[i].id, expected[i].id);
    EXPECT_EQ(items[i].text, expected[i].text);
  }
  EXPECT_EQ(CheckMarks(items), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(trace_.lines(),
            (std::vector<std::wstring>{L"1:ToClipboard:CHECKED\n", L"2:CtrlorAlt:CHECKED\n",
                                       L"3:SaveHistory:CHECKED\n", L"4:IgnoreSelf:CHECKED\n",
                                       L"5:IgnoreLarge:UNCHECKED\n", L"6:DebugDisplay:UNCHECKED\n"}));
  EXPECT_TRUE(editor_.log().empty()) << "a dismissed menu saves nothing";
}

TEST_F(SettingsE2ETest, ChoosingCtrlOrAltSavesItsOneByte) {
  Load();

  Command(PopupMenuDriver::Choose(2));

  EXPECT_EQ(Stored(L"CtrlorAlt"), std::vector<std::uint8_t>{0});
  EXPECT_TRUE(SequenceMatches(testing::SaveSetting("CtrlorAlt", 1, 0), editor_.log()));
  Command(PopupMenuDriver::Dismiss());
  EXPECT_EQ(CheckMarks(driver_.items()), (std::vector<bool>{false, false, true, true, true, false}));
}

TEST_F(SettingsE2ETest, StoredToClipboardCopiesTheWordOfADoubleClick) {
  Store(L"ToClipboard", {1});
  Load();
  ASSERT_TRUE(PutClipboardText(L"before"));
  editor_.model.lines = {L"", L"", L"abcdhello world hello"};
  editor_.model.selection = {{4, 2}, {9, 2}};

  DoubleClickIn(editor_, plugin_.OnEvents);

  ASSERT_EQ(editor_.model.Count(host::kFindText), 1);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"hello"));
  // Opened for the host's window, the clipboard belongs to it: Windows takes no data for no owner.
  EXPECT_EQ(GetClipboardOwner(), editor_.hwnd());
}

TEST_F(SettingsE2ETest, UnloadDestroysTheMenu) {
  Load();
  Command(PopupMenuDriver::Dismiss());
  ASSERT_TRUE(IsMenu(driver_.menu()));

  plugin_.Unload();

  EXPECT_FALSE(IsMenu(driver_.menu()));
}

TEST_F(SettingsE2ETest, DebugDisplayOpensTheConsoleThatShowsTheTraces) {
  ConsoleSession session;
  Load();

  Command(PopupMenuDriver::Choose(6));
  // Any trace from now on shows in the console: the document-change trace, say.
  plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0);

  const HANDLE screen = ConsoleSession::OpenScreen();
  ASSERT_NE(screen, INVALID_HANDLE_VALUE) << "no console";
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  const std::wstring shown = ConsoleSession::Characters(screen, 0, 0, 18);
  const std::vector<WORD> written = ConsoleSession::Attributes(screen, 0, 0, 18);
  const std::vector<WORD> lastCell = ConsoleSession::Attributes(screen, static_cast<SHORT>(info.dwSize.X - 1),
                                                                static_cast<SHORT>(info.dwSize.Y - 1), 1);
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(screen, &cursor);
  char title[64] = {};
  GetConsoleTitleA(title, sizeof title);
  const HWND window = GetConsoleWindow();
  const HMENU system = window != nullptr ? GetSystemMenu(window, FALSE) : nullptr;
  const UINT close = system != nullptr ? GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) : 0;
  CloseHandle(screen);
  plugin_.Unload();  // releases the console
  const HWND afterUnload = GetConsoleWindow();
  session.Restore();  // so that what the checks report reaches the test's runner

  EXPECT_EQ(shown, L"document change(0)");
  EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](WORD a) { return a == 0x70; }));
  EXPECT_EQ(lastCell, std::vector<WORD>{0x70}) << "the whole buffer is painted";
  EXPECT_FALSE(cursor.bVisible);
  EXPECT_STREQ(title, "Wordpluck DebugWindow");
  EXPECT_NE(window, nullptr);
  // Wine keeps the console's window in a process of its own and gives no other process its menu.
  if (system != nullptr) {
    EXPECT_EQ(close, static_cast<UINT>(-1)) << "Close is still on the system menu";
  }
  EXPECT_EQ(Stored(L"DebugDisplay"), std::nullopt) << "DebugDisplay is never saved";
  EXPECT_EQ(afterUnload, nullptr) << "the unloaded plug-in still holds the console";
}

// Opening the debug console and closing it at unload leaves no handle of the plug-in's behind and the
// editor's standard handles open and back in their slots. Under Wine a bare AllocConsole and
// FreeConsole keep handles of their own in any program (the console host's process and thread), and
// each load of the DLL may cost its runtime a handle or two: a load that opens the console may cost
// the process what a load that does not costs, plus what a bare console costs, each measured here
// over a few rounds after one that warms up.
TEST(ConsoleHandlesE2ETest, ConsoleOpenedAndClosedLeavesNoHandleOfThePluginsBehind) {
  constexpr int kRounds = 3;
  ConsoleSession session;
  // The editor's standard handles: events, signalled, which no C runtime's stream is on (the runtime
  // closes the handle under a stream it reopens, whoever's it was).
  const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE editors[3] = {};
  for (int slot = 0; slot < 3; ++slot) {
    editors[slot] = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(editors[slot], nullptr);
    SetStdHandle(ids[slot], editors[slot]);
  }
  testing::TempFolder folder;
  const std::wstring dll = folder / L"WordpluckHandles.dll";
  ASSERT_TRUE(CopyFileW(PluginLibrary::Path(), dll.c_str(), FALSE));
  FrameWindow frame;
  MockEditor editor{frame.hwnd()};
  PopupMenuDriver driver{editor.hwnd(), {}};
  std::string fault;  // the first step that did not do its work

  // Frees the console and puts the slots back as the plug-in does, so that every round starts alike.
  const auto bareConsole = [&] {
    if (!AllocConsole() && fault.empty()) fault = "AllocConsole refused";
    FreeConsole();
    for (int slot = 0; slot < 3; ++slot) SetStdHandle(ids[slot], editors[slot]);
  };
  const auto load = [&](bool openConsole) {
    LoadedPlugin plugin(dll);
    if (!plugin.loaded()) {
      fault = "the DLL did not load";
      return;
    }
    keys::ReleaseAll();
    DiscardQueuedMessages();
    plugin.OnEvents(editor.hwnd(), host::kEventStoreValue, 3);
    driver.Next(openConsole ? PopupMenuDriver::Choose(6) : PopupMenuDriver::Dismiss());
    plugin.OnCommand(editor.hwnd());
    if (openConsole && GetConsoleWindow() == nullptr && fault.empty())
      fault = "DebugDisplay opened no console";
    plugin.Unload();
    if (GetConsoleWindow() != nullptr && fault.empty()) fault = "the console stayed after unload";
  };
  const auto growth = [](const std::function<void()>& round) {
    round();
    const std::uint64_t before = testing::ProbeOpenHandles();
    for (int i = 0; i < kRounds; ++i) round();
    return static_cast<long long>(testing::ProbeOpenHandles()) - static_cast<long long>(before);
  };

  const long long bare = growth(bareConsole);
  const long long plain = growth([&] { load(false); });
  const long long withConsole = growth([&] { load(true); });
  // Each slot holds its event again, and the event is still itself: a value closed and handed on
  // would not be a signalled event.
  std::vector<bool> editorsBack;
  for (int slot = 0; slot < 3; ++slot) {
    editorsBack.push_back(GetStdHandle(ids[slot]) == editors[slot] &&
                          WaitForSingleObject(editors[slot], 0) == WAIT_OBJECT_0);
  }
  session.Restore();  // so that what the checks report reaches the test's runner
  for (const HANDLE handle : editors) CloseHandle(handle);

  std::printf("handles over %d rounds: bare console %+lld, load %+lld, load with the console opened %+lld\n",
              kRounds, bare, plain, withConsole);
  EXPECT_EQ(fault, "");
  EXPECT_EQ(withConsole - plain, bare) << "the console costs the process more than a bare one does";
  EXPECT_EQ(editorsBack, std::vector<bool>(3, true))
      << "an editor's standard handle closed or not given back";
}

}  // namespace
}  // namespace wordpluck::e2e
