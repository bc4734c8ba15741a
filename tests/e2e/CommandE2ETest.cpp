// The plug-in's command with F3 held, through the real DLL: a visible frame holds the mock editor, a
// common controls rebar and a combo box in a bar inside a band, placed at chosen screen positions.
// The plug-in walks the frame's windows, tests the combo box by the left edges of its bar and band,
// and sends the mock editor the find command that the combo box's text and its last word choose.
#include <windows.h>
// <commctrl.h> needs what <windows.h> declares.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dllkit/DocumentFixture.h"
#include "dllkit/KeyState.h"
#include "dllkit/MockEditor.h"
#include "dllkit/PluginLibrary.h"
#include "expected/FindCommandCases.h"
#include "host/HostMessages.h"
#include "models/EditorModel.h"
#include "models/HostLog.h"
#include "winshared/TestWindow.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {

namespace {

using testing::SequenceMatches;

std::wstring Hex(HWND window) {
  std::wostringstream text;
  text << L"0x" << std::hex << static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window));
  return text.str();
}

// "%08X" of a window handle.
std::wstring Handle8(HWND window) {
  std::wostringstream text;
  text << std::hex << std::uppercase << std::setw(8) << std::setfill(L'0')
       << static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window));
  return text.str();
}

std::wstring Padded(const std::wstring& text) { return text + std::wstring(50 - text.size(), L' '); }

// A window's line: "%4d: 0x..." .
bool IsWindowLine(const std::wstring& line) {
  const std::size_t number = line.find_first_not_of(L' ');
  const std::size_t colon = line.find_first_not_of(L"0123456789", number);
  return number != std::wstring::npos && colon != number && line.compare(colon, 4, L": 0x") == 0;
}

HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, int x, int y) {
  return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, 300, 28, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The find toolbar: a rebar, then a band whose left edge is at screen x bandLeft holding a bar at
// screen x barLeft holding the combo box. The band lies beside the rebar, in the frame.
struct FindBar {
  FindBar(HWND frame, int bandLeft, int barLeft, const wchar_t* text) {
    rebar = Child(REBARCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, frame, 0, 0);
    POINT at{bandLeft, 0};
    ScreenToClient(frame, &at);
    band = Child(L"Static", L"band", 0, frame, at.x, 100);
    bar = Child(L"Static", L"bar", 0, band, barLeft - bandLeft, 0);
    combo = Child(L"ComboBox", L"", CBS_DROPDOWN, bar, 0, 0);
    SetWindowTextW(combo, text);
  }
  ~FindBar() {
    DestroyWindow(band);
    DestroyWindow(rebar);
  }
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  HWND rebar;
  HWND band;
  HWND bar;
  HWND combo;
};

// The editor's frame: a popup, which Wine shows and hides at once, where a window with a caption
// waits seconds for a window manager that Xvfb does not have.
testing::WindowSpec PopupFrame() {
  testing::WindowSpec wanted(L"WordpluckCommandFrame", &DefWindowProcW);
  wanted.text = L"frame";
  wanted.style = WS_POPUP | WS_CLIPCHILDREN;
  wanted.width = 800;
  wanted.height = 600;
  return wanted;
}

int ScreenLeft(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.left;
}

class CommandE2ETest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
  }

  void SetUp() override {
    ASSERT_NE(plugin_.OnCommand, nullptr);
    ASSERT_NE(frame_.get(), nullptr);
    ASSERT_NE(editor_.hwnd(), nullptr);
    // Shown without activation: Wine waits some seconds for an active window to go away. A child is
    // visible only while its frame is.
    ShowWindow(frame_.get(), SW_SHOWNA);
    keys::ReleaseAll();
    Paint();
    DiscardQueuedMessages();
    ForgetLastWord();
  }

  void TearDown() override {
    keys::ReleaseAll();
    ShowWindow(frame_.get(), SW_HIDE);
    Paint();
    DiscardQueuedMessages();
    ForgetLastWord();
  }

  // Dispatches what is waiting: a visible window keeps a paint message pending until it has painted,
  // and a queue that still holds one is never empty.
  static void Paint() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  void ForgetLastWord() { plugin_.OnEvents(editor_.hwnd(), host::kEventOtherDocumentActive, 0); }

  // A double-click on "hello", found again further on the line: the plug-in's last word.
  void FindHello() {
    editor_.model = testing::EditorModel{};
    HelloOnLine2().SelectIn(editor_.model);
    DoubleClickIn(editor_, plugin_.OnEvents);
    ASSERT_EQ(editor_.model.Count(host::kFindText), 1);
  }

  void CommandWithF3() {
    Paint();
    editor_.model = testing::EditorModel{};
    trace_.Clear();
    keys::Press(VK_F3);
    // Without F3 the command would open the settings menu and wait for a choice.
    ASSERT_NE(GetKeyState(VK_F3) & 0x80, 0);
    plugin_.OnCommand(editor_.hwnd());
  }

  std::vector<std::wstring> Lines(bool windowLines) const {
    std::vector<std::wstring> lines;
    for (const auto& line : trace_.lines())
      if (IsWindowLine(line) == windowLines) lines.push_back(line);
    return lines;
  }

  PluginLibrary& plugin_ = PluginLibrary::Get();
  testing::TestWindow frame_{PopupFrame()};
  MockEditor editor_{frame_.get()};
  testing::TraceCapture trace_;
};

TEST_F(CommandE2ETest, TheComboBoxsTextAndTheLastWordChooseTheFindCommand) {
  for (const testing::FindCommandCase& row : testing::FindCommandCases()) {
    SCOPED_TRACE(testing::Utf8(std::wstring(row.comboText ? row.comboText : L"(none)") +
                               (row.lastWord ? L" / a last word" : L" / no last word")));
    ForgetLastWord();
    if (row.lastWord) FindHello();
    std::optional<FindBar> findBar;
    if (row.comboText != nullptr) findBar.emplace(frame_.get(), 140, 100, row.comboText);
    CommandWithF3();

    ASSERT_FALSE(trace_.lines().empty());
    EXPECT_EQ(trace_.lines().back(), row.lengths);
    EXPECT_TRUE(SequenceMatches({{host::kRunCommand, row.command, ""}}, editor_.log()));
  }
}

// The combo box is the find toolbar's when the left edges of its bar and band are less than 60 apart
// on the screen, either way.
TEST_F(CommandE2ETest, TheComboBoxsEdgesDecideWhetherItIsTheFindToolbars) {
  const struct {
    const char* name;
    int bandLeft;  // the combo box's grandparent
    int barLeft;   // its parent
    int gap;
    bool accepted;
    bool lastWord;
    std::uint32_t command;
  } rows[] = {
      {"d = 0, no last word", 100, 100, 0, false, false, host::kCommandFind},
      {"d = 59, no last word", 159, 100, 59, true, false, host::kCommandFindToolbarText},
      {"d = 60, a last word", 160, 100, 60, false, true, host::kCommandFindWord},
      {"d = -300 left of the screen, a last word", -100, 400, -300, true, true,
       host::kCommandFindToolbarWord},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ForgetLastWord();
    if (row.lastWord) FindHello();
    const FindBar findBar(frame_.get(), row.bandLeft, row.barLeft, L"needle");
    ASSERT_EQ(ScreenLeft(findBar.band), row.bandLeft);
    ASSERT_EQ(ScreenLeft(findBar.bar), row.barLeft);
    CommandWithF3();

    const std::wstring kept = row.accepted ? Hex(findBar.combo) + L" ComboBox,needle" : L"0x0 ,";
    EXPECT_EQ(
        Lines(false),
        (std::vector<std::wstring>{
            Hex(findBar.bar) + L" " + Hex(findBar.combo) + L" X:" + std::to_wstring(row.barLeft) + L":" +
                std::to_wstring(row.bandLeft) + L" " + std::to_wstring(row.gap) + L"\n",
            Hex(frame_.get()) + L":" + Hex(findBar.rebar) + L":" + kept + L"\n",
            L"N:" + std::wstring(row.lastWord ? L"5" : L"0") + L"," + (row.accepted ? L"6" : L"0") + L"\n",
        }));
    EXPECT_TRUE(SequenceMatches({{host::kRunCommand, row.command, ""}}, editor_.log()));
  }
}

TEST_F(CommandE2ETest, EveryWindowBelowTheFrameIsTracedWithItsStateFromOne) {
  const FindBar findBar(frame_.get(), 140, 100, L"needle");
  for (int command = 1; command <= 2; ++command) {
    SCOPED_TRACE(command);
    CommandWithF3();

    const std::vector<std::wstring> lines = Lines(true);
    ASSERT_EQ(lines.size(), 6u) << "the editor, the rebar, the band, the bar, the combo box and its edit box";
    // The editor is a hidden child; the others are visible. None has an owner.
    EXPECT_EQ(lines[0], L"   1: 0x" + Handle8(editor_.hwnd()) + L" O U _ E _ _ W [WordpluckMockEditor] [" +
                            Padded(L"Mock editor") + L"]\n");
    EXPECT_EQ(lines[1], L"   2: 0x" + Handle8(findBar.rebar) + L" O U V E _ _ W [ReBarWindow32] [" +
                            Padded(L"") + L"]\n");
    EXPECT_EQ(lines[4], L"   5: 0x" + Handle8(findBar.combo) + L" O U V E _ _ W [ComboBox] [" +
                            Padded(L"needle") + L"]\n");
    EXPECT_EQ(lines[5].substr(0, 6), L"   6: ");
  }
}

TEST_F(CommandE2ETest, AHiddenRebarIsNotRemembered) {
  const FindBar findBar(frame_.get(), 140, 100, L"needle");
  ShowWindow(findBar.rebar, SW_HIDE);
  CommandWithF3();

  EXPECT_EQ(Lines(false), (std::vector<std::wstring>{L"N:0,0\n"}));
  EXPECT_TRUE(SequenceMatches({{host::kRunCommand, host::kCommandFind, ""}}, editor_.log()));
}

}  // namespace
}  // namespace wordpluck::dllkit
