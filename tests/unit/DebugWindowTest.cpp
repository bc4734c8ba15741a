// The debug window's own part: made when first shown, fed while shown, kept over a close, the lines it
// keeps (the newest 10,000) told to the window in batches, read by it row by row, with the user's
// selection left on its rows, copied as the user selected them, and destroyed with the plug-in on its own
// thread or left harmless from another.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "expected/SettingsCatalogue.h"
#include "expected/TraceLines.h"
#include "host/HostMessages.h"
#include "models/FakePlatform.h"
#include "models/HostLog.h"
#include "plugin/PluginMain.h"
#include "support/DebugWindow.h"

namespace wordpluck::testing {
namespace {

struct WindowHarness {
  FakePlatform platform;
  DebugWindow window{platform, platform, platform, platform};

  const FakeDebugWindow::Window* made() const { return platform.OnlyDebugWindow(); }
  std::string Text() const { return made() != nullptr ? Utf8(made()->Text()) : "(no window)"; }
  int Updates() const { return made() != nullptr ? made()->updates : 0; }
};

std::wstring Line(std::size_t n) { return L"line " + std::to_wstring(n) + L"\n"; }
std::string Shown(std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t n = from; n < to; ++n) text += "line " + std::to_string(n) + "\r\n";
  return text;
}

TEST(DebugWindow, NothingIsMadeUntilItIsShownAndTracesBeforeAreNotKept) {
  WindowHarness h;
  h.window.Write(L"before\n");
  h.window.Flush();
  EXPECT_FALSE(h.window.IsShown());
  EXPECT_EQ(WithoutLockCalls(h.platform.calls), std::vector<SeamCall>{}) << "no window, no call";

  ASSERT_TRUE(h.window.Show());
  h.window.Write(L"after\n");
  h.window.Flush();

  EXPECT_EQ(h.Text(), "after\r\n");
  EXPECT_EQ(Utf8(h.made()->title), "Wordpluck DebugWindow");
}

TEST(DebugWindow, LineFeedsBecomeTheWindowsLineBreaksAndPiecesShareALine) {
  const struct {
    const char* name;
    std::vector<std::wstring> writes;
    std::string text;
    std::size_t lines;
  } rows[] = {
      {"one line", {L"a\n"}, "a\r\n", 1},
      {"pieces of one line", {L"sel(0x01)", L"[7:0]", L"\n"}, "sel(0x01)[7:0]\r\n", 1},
      {"a line not ended yet counts", {L"a\nb"}, "a\r\nb\r\n", 2},
      {"CR LF stays one line break", {L"a\r\nb\n"}, "a\r\nb\r\n", 2},
      {"CR LF split over two writes", {L"a\r", L"\nb\n"}, "a\r\nb\r\n", 2},
      {"empty lines", {L"\n\n"}, "\r\n\r\n", 2},
      {"an empty text adds nothing", {L""}, "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    for (const std::wstring& text : row.writes) h.window.Write(text.c_str());
    h.window.Flush();
    EXPECT_EQ(h.Text(), row.text);
    EXPECT_EQ(h.window.lines(), row.lines);
  }
}

// However fast the lines come, the window is updated at most every 250 ms of the clock while they
// come, and once more at the flush; what it shows at the end is every line, in order. The first line
// after a quiet spell shows at once.
TEST(DebugWindow, LinesReachTheWindowInBatchesAFewTimesASecond) {
  const struct {
    const char* name;
    std::size_t lines;
    std::uint64_t msPerTick;  // the clock's step at each reading: how long the work takes a line
    int maxUpdates;
  } rows[] = {
      {"one line", 1, 0, 1},
      {"a thousand lines in no time: the first, then the rest at the flush", 1000, 0, 2},
      {"a thousand lines over a second", 1000, 1, 1000 / 250 + 2},
      {"5,000 lines over 10 s", 5000, 2, 10000 / 250 + 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.platform.tickStepMs = row.msPerTick;
    for (std::size_t n = 0; n < row.lines; ++n) h.window.Write(Line(n).c_str());
    h.window.Flush();

    EXPECT_EQ(h.Text(), Shown(0, row.lines)) << "a line lost or out of order";
    EXPECT_LE(h.Updates(), row.maxUpdates);
    EXPECT_GE(h.Updates(), row.lines > 1 && row.msPerTick > 0 ? row.maxUpdates - 2 : 1)
        << "lines that keep coming must reach the window while they come";
    const int updates = h.Updates();
    h.window.Flush();
    EXPECT_EQ(h.Updates(), updates) << "a flush with nothing new updates nothing";
  }
}

// The newest 10,000 lines stay: the oldest go a thousand at a time, at line boundaries, the line not
// yet ended always kept, whether the window got the lines in one batch or in many, and lines dropped
// before the window showed them never reach it.
TEST(DebugWindow, KeepsTheNewestTenThousandLinesDroppingTheOldestTogether) {
  for (const std::uint64_t msPerTick : {0, 1}) {
    SCOPED_TRACE(msPerTick == 0 ? "one batch" : "many batches");
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.platform.tickStepMs = msPerTick;
    const std::size_t limit = DebugWindow::kKeptLines + DebugWindow::kDroppedAtOnce;
    for (std::size_t n = 0; n + 1 < limit; ++n) h.window.Write(Line(n).c_str());
    h.window.Flush();
    EXPECT_EQ(h.window.lines(), limit - 1);
    EXPECT_EQ(h.Text(), Shown(0, limit - 1)) << "nothing dropped yet";

    h.window.Write(L"half");
    h.window.Write(Line(limit - 1).c_str());
    h.window.Write(L"open");
    h.window.Flush();

    EXPECT_EQ(h.window.lines(), DebugWindow::kKeptLines + 1);
    EXPECT_EQ(h.Text(), Shown(1000, limit - 1) + "halfline 10999\r\nopen\r\n");
  }
  // 25,000 lines in no time: the window never gets the 15,000 that went before it could show them.
  WindowHarness h;
  ASSERT_TRUE(h.window.Show());
  for (std::size_t n = 0; n < 25000; ++n) h.window.Write(Line(n).c_str());
  h.window.Flush();
  EXPECT_EQ(h.Text(), Shown(15000, 25000));
  EXPECT_EQ(h.Updates(), 2);
}

// Lines arriving while the user reads: selected rows stay on their lines as old lines go before
// them, and selected lines that went are no longer selected.
TEST(DebugWindow, UsersSelectionStaysOnItsLinesAcrossBatchesAndDrops) {
  WindowHarness h;
  ASSERT_TRUE(h.window.Show());
  for (std::size_t n = 0; n < 10500; ++n) h.window.Write(Line(n).c_str());
  h.window.Flush();
  h.platform.SelectByUser(h.platform.LatestDebugWindowHandle(), {100, 5000, 5001});

  for (std::size_t n = 10500; n < 12000; ++n) h.window.Write(Line(n).c_str());
  h.window.Flush();

  ASSERT_EQ(h.Text(), Shown(2000, 12000));
  EXPECT_EQ(h.made()->selected, (std::set<std::size_t>{3000, 3001}));
  h.platform.CopyByUser(h.platform.LatestDebugWindowHandle());
  EXPECT_EQ(h.platform.clipboardText, L"line 5000\r\nline 5001");
}

// The rows the user copies are joined by CR LF, with no line break after the last (the line not ended
// yet included); rows dropped since the window asked are left out; the clipboard the window opens is
// waited for while another program holds it, as for the plug-in's other copy.
TEST(DebugWindow, CopiedRowsAreJoinedByCrLfThroughTheClipboardWriter) {
  const struct {
    const char* name;
    std::vector<std::size_t> rows;
    int refusedOpens;
    const wchar_t* clipboard;
  } rows[] = {
      {"one row", {1}, 0, L"b"},
      {"rows far apart", {0, 2}, 0, L"a\r\nc"},
      {"the line not ended yet", {2, 3}, 0, L"c\r\nopen"},
      {"rows dropped meanwhile are left out", {3, 4, 9}, 0, L"open"},
      {"rows all gone copy nothing", {7}, 0, L"before"},
      {"a clipboard busy for a moment", {0}, 5, L"a"},
      {"a clipboard busy throughout", {0}, 6, L"before"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.window.Write(L"a\nb\r\nc\nopen");
    h.platform.clipboardText = L"before";
    h.platform.Fail(SeamCall::OpenClipboard, 0, row.refusedOpens);

    h.window.CopyRows(h.platform.LatestDebugWindowHandle(), row.rows);

    EXPECT_EQ(h.platform.clipboardText, row.clipboard);
    EXPECT_EQ(h.platform.LiveBlocks(), 0);
    EXPECT_FALSE(h.platform.clipboardOpen);
  }
}

// A row's text as the window asks for it: cut to the window's buffer, and empty for a row no longer
// kept (the window asks for a row between the drop and the update that tells it).
TEST(DebugWindow, RowTextIsCutToTheBufferAndEmptyPastTheRowsKept) {
  const struct {
    std::size_t row;
    std::size_t size;
    const char* text;
  } rows[] = {
      {0, 16, "first"}, {0, 6, "first"}, {0, 3, "fi"},       {0, 1, ""},
      {1, 16, "open"},  {2, 16, ""},     {SIZE_MAX, 16, ""},
  };
  WindowHarness h;
  ASSERT_TRUE(h.window.Show());
  h.window.Write(L"first\nopen");
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.row << " in " << row.size);
    std::wstring buffer(17, L'#');
    h.window.CopyRowText(row.row, &buffer[0], row.size);
    EXPECT_EQ(Utf8(buffer.c_str()), row.text);
    EXPECT_EQ(buffer[row.size], L'#') << "wrote past the buffer";
  }
}

// An update the window refused is told again, with what changed since, at the next: nothing is lost
// or doubled.
TEST(DebugWindow, UpdateRefusedIsMadeGoodByTheNext) {
  const struct {
    const char* name;
    int skip;
    int times;
  } rows[] = {
      {"the first update refused", 0, 1},
      {"an update in the middle refused", 1, 1},
      {"three refused in a row", 1, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.platform.tickStepMs = 100;
    h.platform.Fail(SeamCall::UpdateDebugRows, row.skip, row.times);
    for (std::size_t n = 0; n < 40; ++n) h.window.Write(Line(n).c_str());
    h.window.Flush();
    EXPECT_EQ(h.Text(), Shown(0, 40));
  }
}

// Hidden by the plug-in or closed by the user, the window takes nothing and keeps what it had; shown
// again, it is the same window. Lines written before the hide reach it first.
TEST(DebugWindow, HiddenOrClosedWindowKeepsItsLinesAndTakesNoneUntilShownAgain) {
  for (const bool byUser : {false, true}) {
    SCOPED_TRACE(byUser ? "closed by the user" : "hidden");
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.window.Write(L"kept\n");
    h.window.Write(L"kept too\n");
    if (byUser) {
      h.window.Flush();
      h.platform.CloseEveryDebugWindow();
    } else {
      h.window.Hide();
    }
    EXPECT_FALSE(h.window.IsShown());
    h.window.Write(L"lost\n");
    h.window.Flush();
    EXPECT_EQ(h.Text(), "kept\r\nkept too\r\n");

    ASSERT_TRUE(h.window.Show());
    h.window.Write(L"again\n");
    h.window.Flush();
    EXPECT_EQ(h.Text(), "kept\r\nkept too\r\nagain\r\n");
    EXPECT_EQ(h.platform.Count(SeamCall::CreateDebugWindow), 1);
  }
}

TEST(DebugWindow, WindowThatCannotBeMadeIsTriedAgainAtTheNextShow) {
  WindowHarness h;
  h.platform.Fail(SeamCall::CreateDebugWindow);
  EXPECT_FALSE(h.window.Show());
  h.window.Write(L"lost\n");
  EXPECT_EQ(h.platform.LiveDebugWindows(), 0);

  EXPECT_TRUE(h.window.Show());
  EXPECT_EQ(h.platform.LiveDebugWindows(), 1);
}

// At unload the window goes, shown or hidden: destroyed on its own thread; from another thread, which
// cannot destroy it, it is left with nothing of the plug-in to call.
TEST(DebugWindow, WindowGoesWithTheObjectShownOrHiddenOnAnyThread) {
  for (const bool hidden : {false, true}) {
    for (const bool otherThread : {false, true}) {
      SCOPED_TRACE(std::string(hidden ? "hidden" : "shown") + (otherThread ? ", another thread" : ""));
      FakePlatform platform;
      {
        DebugWindow window(platform, platform, platform, platform);
        ASSERT_TRUE(window.Show());
        if (hidden) window.Hide();
        platform.callsFromAnotherThread = otherThread;
      }
      EXPECT_EQ(platform.LiveDebugWindows(), 0);
      EXPECT_EQ(WithoutLockCalls(platform.calls).back(),
                otherThread ? SeamCall::AbandonDebugWindow : SeamCall::DestroyDebugWindow);
      EXPECT_EQ(platform.OnlyDebugWindow()->destroyed, !otherThread);
    }
  }
}

// Loads the settings (event 0x400) and shows the debug window from the settings menu, as the user does.
void ShowFromTheMenu(FakePlatform& platform, PluginMain& app) {
  app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
  platform.choice = testing::SettingCommand("DebugDisplay");
  app.OnCommand(FakePlatform::kHostWindow);
}

// The editor's frame closing (event 0x20000) destroys the window on the editor's thread; the menu
// then shows DebugDisplay off, and choosing it makes a new window with the lines kept.
TEST(DebugWindow, FrameClosingDestroysTheWindowAndDebugDisplayGoesOff) {
  FakePlatform platform;
  PluginMain app(platform);
  ShowFromTheMenu(platform, app);
  ASSERT_TRUE(app.debugWindow().IsShown());
  app.OnEvents(FakePlatform::kHostWindow, host::kEventOtherDocumentActive, 0);

  app.OnEvents(FakePlatform::kHostWindow, host::kEventFrameClosing, 0);

  EXPECT_EQ(platform.LiveDebugWindows(), 0);
  EXPECT_TRUE(platform.OnlyDebugWindow()->destroyed);
  platform.choice = 0;
  app.OnCommand(FakePlatform::kHostWindow);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_EQ(platform.traces.back(), testing::MenuTrace(testing::DefaultFlags()).back());

  platform.choice = testing::SettingCommand("DebugDisplay");
  app.OnCommand(FakePlatform::kHostWindow);
  ASSERT_EQ(platform.LiveDebugWindows(), 1);
  EXPECT_EQ(Utf8(platform.LatestDebugWindow()->Text()), Utf8(testing::Shown(testing::DocumentChangeLine())));
}

// A frame closes: the window goes only with a frame of its own thread, asked on that thread; a frame
// of another thread leaves it shown, and the window then goes at the editor's close or the unload.
TEST(DebugWindow, FrameClosingDestroysTheWindowOnlyWithAFrameOfItsThread) {
  constexpr WindowHandle kOtherFrame = static_cast<WindowHandle>(0x6F00);
  const struct {
    const char* name;
    WindowHandle frame;
    bool callsFromAnotherThread;
    bool destroyed;
  } rows[] = {
      {"a frame of its thread", FakePlatform::kHostWindow, false, true},
      {"a frame of another thread", kOtherFrame, false, false},
      {"a frame of its thread, asked from another", FakePlatform::kHostWindow, true, false},
      {"no frame", WindowHandle::None, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakePlatform platform;
    platform.windowsOfAnotherThread.insert(kOtherFrame);
    PluginMain app(platform);
    ShowFromTheMenu(platform, app);
    ASSERT_TRUE(app.debugWindow().IsShown());

    platform.callsFromAnotherThread = row.callsFromAnotherThread;
    app.OnEvents(row.frame, host::kEventFrameClosing, 0);
    platform.callsFromAnotherThread = false;

    EXPECT_EQ(platform.OnlyDebugWindow()->destroyed, row.destroyed);
    EXPECT_EQ(app.debugWindow().IsShown(), !row.destroyed);
  }
}

// The editor's close (event 0x800, with no window) destroys the window with its font and classes on
// its own thread, and the menu: the unload then has nothing of the system's to give back. From another
// thread the window is left with nothing of the plug-in to call. A plug-in the editor keeps afterwards
// makes both again when they are next needed, the settings as they were.
TEST(DebugWindow, EditorsCloseReleasesTheWindowAndTheMenuAndTheUnloadHasNothingLeft) {
  for (const bool otherThread : {false, true}) {
    SCOPED_TRACE(otherThread ? "from another thread" : "on the window's thread");
    FakePlatform platform;
    {
      PluginMain app(platform);
      ShowFromTheMenu(platform, app);
      ASSERT_TRUE(app.debugWindow().IsShown());
      platform.calls.clear();
      platform.editor.ClearLog();

      platform.callsFromAnotherThread = otherThread;
      app.OnEvents(WindowHandle::None, host::kEventClose, 0);
      platform.callsFromAnotherThread = false;

      EXPECT_EQ(
          WithoutLockCalls(platform.calls),
          (std::vector<SeamCall>{SeamCall::IsDebugWindowOfThisThread,
                                 otherThread ? SeamCall::AbandonDebugWindow : SeamCall::DestroyDebugWindow,
                                 SeamCall::DestroyMenu}));
      EXPECT_EQ(platform.OnlyDebugWindow()->destroyed, !otherThread);
      EXPECT_EQ(platform.LiveDebugWindows(), 0);
      EXPECT_EQ(platform.LiveMenus(), 0);
      EXPECT_TRUE(platform.editor.log().empty()) << "nothing is asked of the editor";

      app.OnEvents(FakePlatform::kHostWindow, host::kEventStoreValue, 0);
      EXPECT_TRUE(platform.editor.log().empty()) << "the settings are not loaded again";
      app.OnCommand(FakePlatform::kHostWindow);  // DebugDisplay again: a new menu and a new window
      EXPECT_EQ(platform.LiveMenus(), 1);
      EXPECT_EQ(platform.LiveDebugWindows(), 1);
      app.OnEvents(WindowHandle::None, host::kEventClose, 0);
      platform.calls.clear();
    }
    EXPECT_EQ(WithoutLockCalls(platform.calls), std::vector<SeamCall>{}) << "the unload finds nothing made";
  }
}

// Each call of the host that traced leaves the window showing all it traced, however long the walk's
// batches wait.
TEST(DebugWindow, EveryCallOfTheHostEndsWithTheWindowUpToDate) {
  FakePlatform platform;
  PluginMain app(platform);
  ShowFromTheMenu(platform, app);
  for (int i = 0; i < 3; ++i) app.OnEvents(FakePlatform::kHostWindow, host::kEventOtherDocumentActive, 0);
  const std::wstring line = testing::Shown(testing::DocumentChangeLine());
  EXPECT_EQ(Utf8(platform.LatestDebugWindow()->Text()), Utf8(line + line + line));
}

}  // namespace
}  // namespace wordpluck::testing
