// Bad input at every entry point of the real DLL, and a host that lies in its answers. Every case is
// one call: it must come back, within a bound measured here, without writing outside the buffers the
// host hands over (guard bytes on both sides), and with the trace the plug-in gives where it refuses.
//
// The cases build the settings menu and change the plug-in's last word, so each test loads a private
// copy of the DLL, with an application object of its own, and unloads it at the end.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dllkit/CallWatchdog.h"
#include "dllkit/DocumentFixture.h"
#include "dllkit/KeyState.h"
#include "dllkit/LoadedPlugin.h"
#include "dllkit/MessageBoxDriver.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "dllkit/PopupMenuDriver.h"
#include "expected/SettingsCatalogue.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "winshared/TempFolder.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {
namespace {

using testing::ExpectedRow;
using testing::Join;
using testing::SequenceMatches;
using Trace = std::vector<std::wstring>;

// A buffer the host hands to the plug-in, with guard bytes on both sides.
template <std::size_t Size>
struct alignas(16) Guarded {
  static constexpr unsigned char kGuard = 0xA5;
  unsigned char before[16];
  unsigned char data[Size];
  unsigned char after[16];

  Guarded() { std::memset(this, kGuard, sizeof *this); }
  // Whether every guard byte is as it was.
  bool intact() const {
    for (unsigned char b : before)
      if (b != kGuard) return false;
    for (unsigned char b : after)
      if (b != kGuard) return false;
    return true;
  }
  // How many bytes of data, from the start, the plug-in changed (the last changed one counts).
  std::size_t written() const {
    std::size_t n = Size;
    while (n > 0 && data[n - 1] == kGuard) --n;
    return n;
  }
};

// A window that existed and is gone: its handle names nothing.
HWND DestroyedWindow() {
  HWND window = CreateWindowExW(0, L"Static", L"gone", 0, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  DestroyWindow(window);
  return window;
}

// The settings menu's trace at the command, with every setting at its default.
const Trace kDefaultMenuTrace = testing::MenuTrace(testing::DefaultFlags());

class BadInputE2ETest : public DocumentFixture {
 protected:
  BadInputE2ETest() : DocumentFixture(L"WordpluckBadInput.dll") {}

  PopupMenuDriver menu_{editor_.hwnd(), PopupMenuDriver::Dismiss()};
};

// Window handles that name no window: the host messages sent to them are lost. The broadcast values
// (0xFFFF, and -1, the largest) reach no other window either, since the system broadcasts none of
// the host's messages, which lie in the range of a window class's private messages.
struct NoWindow {
  const char* name;
  HWND window;
  // The system answers a message sent to the broadcast values with 1: 2052 then counts a line, and
  // the tracker gives up at the selection points nobody wrote.
  bool broadcast;
};
std::vector<NoWindow> NoWindows() {
  return {
      {"null window", nullptr, false},
      {"destroyed window", DestroyedWindow(), false},
      {"most negative handle", reinterpret_cast<HWND>(static_cast<std::uintptr_t>(INTPTR_MIN)), false},
      {"broadcast handle", reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFFFF)), true},
      {"largest handle", reinterpret_cast<HWND>(UINTPTR_MAX), true},
  };
}

// Every entry point with window handles that name no window, null pointers and the extreme values of
// its other parameters. The first case builds the settings menu, so the commands without F3 show it.
TEST_F(BadInputE2ETest, EntryPointsTakeHandlesOfNoWindowNullPointersAndExtremeValues) {
  MockEditor bystander;  // a top-level window that would hear what is broadcast
  ASSERT_NE(bystander.hwnd(), nullptr);
  for (const NoWindow& w : NoWindows()) {
    const HWND window = w.window;
    const Trace selection = w.broadcast ? Trace{L"sel(0x01)", L"[0:0]", L" < 0:0 >", L"\n"} : Trace{L"\n"};
    const struct {
      const char* name;
      std::function<void()> call;
      Trace trace;
    } rows[] = {
        {"OnEvents with every handled bit and the largest value",
         [&] { plugin_.OnEvents(window, 0x400 | 0x40 | 0x10 | 0x40000, INTPTR_MAX); },
         Join(selection, {testing::DocumentChangeLine()})},
        {"OnEvents with a selection change and the most negative value",
         [&] { plugin_.OnEvents(window, 0x10, INTPTR_MIN); }, selection},
        // The menu is built, its owner is no window: it cannot show, and nothing is switched.
        {"OnCommand without F3", [&] { plugin_.OnCommand(window); }, kDefaultMenuTrace},
        {"QueryStatus",
         [&] {
           Guarded<sizeof(BOOL)> checked;
           EXPECT_EQ(plugin_.QueryStatus(window, reinterpret_cast<BOOL*>(checked.data)), 1);
           BOOL value = 1;
           std::memcpy(&value, checked.data, sizeof value);
           EXPECT_EQ(value, 0);
           EXPECT_TRUE(checked.intact());
         },
         {}},
        {"QueryStatus with a null BOOL*", [&] { EXPECT_EQ(plugin_.QueryStatus(window, nullptr), 1); }, {}},
        {"PlugInProc name with the largest size",
         [&] {
           Guarded<128> text;
           EXPECT_EQ(plugin_.PlugInProc(window, 2306, UINTPTR_MAX, reinterpret_cast<LPARAM>(text.data)), 10);
           EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data), 10), std::string("Wordpluck", 10));
           EXPECT_EQ(text.written(), 10u);
           EXPECT_TRUE(text.intact());
         },
         {}},
        {"PlugInProc version with the largest size and no buffer",
         [&] { EXPECT_EQ(plugin_.PlugInProc(window, 2308, UINTPTR_MAX, 0), 22); },
         {}},
        // lParam is no buffer for these: any value, however wild, is never touched.
        {"PlugInProc bitmap id with extreme parameters",
         [&] {
           EXPECT_EQ(plugin_.PlugInProc(window, 2312, UINTPTR_MAX, INTPTR_MIN), 104);
           EXPECT_EQ(plugin_.PlugInProc(window, 2312, UINTPTR_MAX - 1, INTPTR_MAX), 109);
           EXPECT_EQ(plugin_.PlugInProc(window, 2310, UINTPTR_MAX, -1), 1);
         },
         {}},
        {"PlugInProc unknown requests with extreme parameters",
         [&] {
           for (const UINT request :
                {0u, 2303u, 2304u, 2313u, 2314u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
             EXPECT_EQ(plugin_.PlugInProc(window, request, UINTPTR_MAX, INTPTR_MIN), 0) << request;
             EXPECT_EQ(plugin_.PlugInProc(window, request, 0, INTPTR_MAX), 0) << request;
           }
         },
         {}},
        {"PlugInProc uninstall, the prompt answered No",
         [&] {
           const MessageBoxDriver answerer(IDNO);
           EXPECT_EQ(plugin_.PlugInProc(window, 2311, UINTPTR_MAX, INTPTR_MIN), 0);
         },
         {}},
        {"resource ids",
         [&] {
           EXPECT_EQ(plugin_.GetMenuTextID(), 1u);
           EXPECT_EQ(plugin_.GetStatusMessageID(), 2u);
           EXPECT_EQ(plugin_.GetBitmapID(), 109u);
         },
         {}},
    };
    for (const auto& row : rows) {
      const std::string name = std::string(w.name) + ": " + row.name;
      SCOPED_TRACE(name);
      keys::ReleaseAll();
      trace_.Clear();
      Bounded(name, row.call);
      EXPECT_EQ(trace_.lines(), row.trace);
      EXPECT_EQ(menu_.menusSeen(), 0) << "a menu showed over no window";
      EXPECT_TRUE(bystander.log().empty()) << testing::DescribeSequence(bystander.log());
    }
  }
}

// The settings menu answering a command the plug-in does not know: items of ids it never made, put
// into its menu, are chosen. Nothing is switched or saved, and the next menu shows the same marks.
TEST_F(BadInputE2ETest, SettingsMenuAnsweringUnknownCommands) {
  plugin_.OnEvents(editor_.hwnd(), host::kEventStoreValue, 0);
  Bounded("the settings menu, dismissed", [&] { plugin_.OnCommand(editor_.hwnd()); });
  ASSERT_EQ(menu_.menusSeen(), 1);
  const HMENU menu = menu_.menu();
  const UINT kUnknown[] = {testing::UnusedCommand(), 0x7FFF, 0xFFFF};
  for (const UINT id : kUnknown) ASSERT_TRUE(AppendMenuW(menu, MF_STRING, id, L"not the plug-in's"));
  for (int i = 0; i < static_cast<int>(std::size(kUnknown)); ++i) {
    const std::string name = "unknown command " + std::to_string(kUnknown[i]);
    SCOPED_TRACE(name);
    editor_.model.ClearLog();
    trace_.Clear();
    menu_.Next(PopupMenuDriver::Choose(testing::kSettingsInCatalogue + 1 + i));  // after the plug-in's items
    Bounded(name, [&] { plugin_.OnCommand(editor_.hwnd()); });
    EXPECT_EQ(menu_.menusSeen(), 2 + i);
    EXPECT_EQ(trace_.lines(), kDefaultMenuTrace);
    EXPECT_TRUE(editor_.log().empty()) << testing::DescribeSequence(editor_.log());
  }
  trace_.Clear();
  menu_.Next(PopupMenuDriver::Dismiss());
  Bounded("the settings menu, dismissed again", [&] { plugin_.OnCommand(editor_.hwnd()); });
  EXPECT_EQ(trace_.lines(), kDefaultMenuTrace) << "a setting was switched";
  for (const UINT id : kUnknown) DeleteMenu(menu, id, MF_BYCOMMAND);
}

// With F3 held the command walks the windows below the host window's parent. A handle of no window
// has no parent, so the walk covers every window of the desktop, and the command goes to no window.
TEST_F(BadInputE2ETest, F3CommandOverHandlesOfNoWindow) {
  for (const NoWindow& w : NoWindows()) {
    const HWND window = w.window;
    SCOPED_TRACE(w.name);
    trace_.Clear();
    keys::Press(VK_F3);
    Bounded("the F3 command", [&] { plugin_.OnCommand(window); });
    keys::Release(VK_F3);
    ASSERT_FALSE(trace_.lines().empty());
    EXPECT_EQ(trace_.lines().back(), L"N:0,0\n") << "no last word, no find toolbar";
    EXPECT_TRUE(editor_.log().empty());
  }
}

// Each event bit alone and all of them, on the mock editor with no key held: 0x400 loads the settings
// once, 0x40 sends the stored value back, 0x10 follows a selection (no button down, so nothing is
// searched), 0x40000 forgets the last word; every other bit is ignored.
TEST_F(BadInputE2ETest, EveryEventBitAloneAndAllOfThem) {
  const std::vector<ExpectedRow> kSettingsRead(testing::kSettingsInCatalogue,
                                               ExpectedRow{host::kReadProfile, 0, "", testing::kMessageOnly});
  const std::vector<ExpectedRow> kSelectionFollowed = {
      {host::kGetLineCount, 0, ""},     {host::kGetSelectionStart, 2, ""}, {host::kGetSelectionEnd, 2, ""},
      {host::kGetSelectionType, 0, ""}, {host::kGetSelectionStart, 2, ""}, {host::kGetSelectionEnd, 2, ""},
  };
  const Trace kSelectionTrace = {L"sel(0x01)", L"[5:0]", L"\n"};
  struct Row {
    std::uint32_t bits;
    std::intptr_t value;
    std::vector<ExpectedRow> sent;
    Trace trace;
  };
  std::vector<Row> rows;
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t bits = 1u << bit;
    Row row{bits, INTPTR_MIN, {}, {}};
    if (bits == 0x40) row.sent = {{host::kUpdateToolbarButton, 0, ""}};  // nothing stored yet
    if (bits == 0x10) {
      row.sent = kSelectionFollowed;
      row.trace = kSelectionTrace;
    }
    if (bits == 0x400) row.sent = kSettingsRead;
    if (bits == 0x40000) row.trace = {testing::DocumentChangeLine()};
    rows.push_back(row);
  }
  // The settings are loaded already; the value just stored goes back whole.
  rows.push_back(
      {0xFFFFFFFFu, INTPTR_MAX,
       Join({{host::kUpdateToolbarButton, static_cast<std::uintptr_t>(INTPTR_MAX), ""}}, kSelectionFollowed),
       Join(kSelectionTrace, {testing::DocumentChangeLine()})});
  rows.push_back({0x40, 0, {{host::kUpdateToolbarButton, static_cast<std::uintptr_t>(INTPTR_MAX), ""}}, {}});

  for (const Row& row : rows) {
    char name[64];
    std::snprintf(name, sizeof name, "events 0x%08X", static_cast<unsigned>(row.bits));
    SCOPED_TRACE(name);
    Begin();
    Bounded(name, [&] { plugin_.OnEvents(editor_.hwnd(), row.bits, row.value); });
    EXPECT_TRUE(SequenceMatches(row.sent, editor_.log()));
    EXPECT_EQ(trace_.lines(), row.trace);
  }
}

// A double-click (the button down at the start, released at the second state query) on a host that
// lies in its answers.
TEST_F(BadInputE2ETest, DoubleClickOnAHostThatLies) {
  constexpr std::int32_t kMin = INT32_MIN;
  constexpr std::int32_t kMax = INT32_MAX;
  const Trace kTwoPasses = {L"sel(0x01)", L"[5:0]", L"\n", L"sel(0x01)", L"[5:0]"};
  const std::wstring kFound = L"\n b S[X:5,Y:3] E[X:10,Y:3] (:hello)";
  const std::string kLongWord(1024, 'x');
  struct Row {
    const char* name;
    std::function<void(testing::EditorModel&)> lie;
    Trace trace;
    std::optional<std::string> searched;  // the word sent with 2101, if one is
  };
  std::vector<Row> rows = {
      {"2052 answers the largest value", [](auto& m) { m.lineCountAnswer = INTPTR_MAX; },
       Join(kTwoPasses, {kFound, L"\n"}), "hello"},
      {"2052 answers the most negative value",
       [](auto& m) { m.lineCountAnswer = INTPTR_MIN; },
       {L"\n"},
       std::nullopt},
      {"2052 answers -1", [](auto& m) { m.lineCountAnswer = -1; }, {L"\n"}, std::nullopt},
      {"2093 answers every bit",
       [](auto& m) { m.selectionStates = {0xFFFFFFFFu}; },
       {L"sel(0xffffffff)", L"\n"},
       std::nullopt},
      {"2093 reports a keyboard change at the second query",
       [](auto& m) {
         m.selectionStates = {1, 0x11};
       },
       {L"sel(0x01)", L"[5:0]", L"\n", L"sel(0x11)", L"KeyBoard Changed!\n", L"\n"},
       std::nullopt},
      {"points at both ends of the 32-bit range",
       [](auto& m) {
         m.selection = {{kMin, 2}, {kMax, 2}};
       },
       {L"sel(0x01)", L"[1:0]", L" < 1:0 >", L"\n"},
       std::nullopt},
      {"lines at both ends of the 32-bit range",
       [](auto& m) {
         m.selection = {{4, kMin}, {9, kMax}};
       },
       {L"sel(0x01)", L"[5:1]", L" < 5:1 >", L"\n"},
       std::nullopt},
      {"the largest width",
       [](auto& m) {
         m.selection = {{0, 2}, {kMax, 2}};
       },
       {L"sel(0x01)", L"[2147483647:0]", L" < 2147483647:0 >", L"\n"},
       std::nullopt},
      {"a width that does not fit 32 bits",
       [](auto& m) {
         m.selection = {{kMin, 2}, {0, 2}};
       },
       {L"sel(0x01)", L"[-2147483648:0]", L" < -2147483648:0 >", L"\n"},
       std::nullopt},
      // Negative columns make a width of 5; the host's text there is empty, and nothing is searched.
      {"negative columns",
       [](auto& m) {
         m.selection = {{-5, 2}, {-10, 2}};
       },
       Join(kTwoPasses, {L"\n"}), std::nullopt},
      {"the end moves to another line between two reads",
       [](auto& m) { m.At(host::kGetSelectionEnd, 2, [&m] {
                       m.selection.end = {9, 3};
                     }); },
       {L"sel(0x01)", L"[5:1]", L" < 5:1 >", L"\n"},
       std::nullopt},
      {"the width changes between two passes",
       [](auto& m) { m.At(host::kGetSelectionEnd, 3, [&m] { m.selection.end.x = 10; }); },
       {L"sel(0x01)", L"[5:0]", L"\n", L"sel(0x01)", L"[6:0]", L"State Changed!!!!!!!!!!!!\n", L"\n"},
       std::nullopt},
      {"2094 answers one more than the buffer holds", [](auto& m) { m.selectedTextAnswer = 1026; },
       Join(kTwoPasses, {L"\n"}), std::nullopt},
      {"2094 answers the largest value", [](auto& m) { m.selectedTextAnswer = -1; },
       Join(kTwoPasses, {L"\n"}), std::nullopt},
      // The host fills all 1025 characters of the buffer and leaves no terminator.
      {"2094 writes a text longer than the buffer",
       [](auto& m) {
         m.selectedTextOverride = std::wstring(5000, L'x');
         m.selectedTextAnswer = 1025;
       },
       Join(kTwoPasses, {L"\n b S[X:5,Y:3] E[X:10,Y:3] (:" + std::wstring(1024, L'x') + L")", L"\n"}),
       kLongWord},
      {"2094 writes control characters only", [](auto& m) { m.selectedTextOverride = L"\t\r\n\x01"; },
       Join(kTwoPasses, {L"\n"}), std::nullopt},
  };
  if (sizeof(std::intptr_t) == 8) {
    // The 64-bit host writes pointer-sized points: columns beyond 32 bits whose low halves are 4 and 9.
    const auto wide = static_cast<std::intptr_t>(static_cast<std::int64_t>(1) << 32);
    rows.push_back({"columns beyond 32 bits",
                    [wide](auto& m) {
                      m.selection = {{wide + 4, 2}, {wide + 9, 2}};
                    },
                    {L"sel(0x01)", L"[5:0]", L" < 5:0 >", L"\n"},
                    std::nullopt});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin();
    row.lie(editor_.model);
    Bounded(row.name, [&] { DoubleClickIn(editor_, plugin_.OnEvents); });
    EXPECT_EQ(trace_.lines(), row.trace);
    EXPECT_EQ(editor_.model.Count(host::kFindText), row.searched ? 1 : 0);
    if (row.searched) {
      for (const auto& sent : editor_.log())
        if (sent.message == host::kFindText) {
          EXPECT_EQ(sent.detail, *row.searched);
        }
    }
    for (const auto& sent : editor_.log())
      if (sent.message == host::kGetSelectedText) {
        EXPECT_EQ(sent.wParam, 1025u) << "the buffer's size, its terminator included";
      }
  }
}

// A Ctrl+double-click whose document path, from 2106, is as long as a path can be, or longer than the
// plug-in's buffer of 32,768 characters: a host that fills all of it leaves no terminator, and names
// no path that is known.
TEST_F(BadInputE2ETest, FindInFilesWithAPathOf32767CharactersOrMore) {
  const testing::TempFolder work;
  const testing::CurrentDirectoryIn inFolder(work.path());  // where ignoreext.txt is made
  ASSERT_TRUE(inFolder.switched());
  const std::wstring folder = L"C:\\" + std::wstring(200, L'd') + L"\\";  // no such folder: nothing walked
  const struct {
    const char* name;
    std::wstring path;
    bool sent;
  } rows[] = {
      {"32,767 characters and the terminator", folder + std::wstring(32767 - folder.size(), L'n'), true},
      {"past the buffer, no terminator in it", folder + std::wstring(40000, L'n'), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Begin();
    editor_.model.path = row.path;
    editor_.model.fileNameRoom = 32768;  // a host that fills the plug-in's whole buffer
    keys::Press(VK_CONTROL);
    Bounded(row.name, [&] { DoubleClickIn(editor_, plugin_.OnEvents); });
    keys::Release(VK_CONTROL);
    EXPECT_EQ(editor_.model.Count(host::kFindInFiles), row.sent ? 1 : 0);
    for (const auto& sent : editor_.log())
      if (sent.message == host::kGetInformation) {
        EXPECT_EQ(sent.wParam, 280u) << "the file name of the current document";
      }
    if (!row.sent) {
      EXPECT_EQ(trace_.lines().size(), 7u);
      EXPECT_EQ(trace_.lines().at(5), L"no path for find in files\n");
    }
  }
}

}  // namespace
}  // namespace wordpluck::dllkit
