// The debug window's own part: made when first shown, fed while shown, kept over a close, the lines it
// keeps counted as the window holds them, and destroyed with the plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostLog.h"
#include "fake/FakeDebugWindow.h"
#include "fake/FaultLayer.h"
#include "support/DebugWindow.h"

namespace wordpluck::testing {
namespace {

struct WindowHarness {
  SeamRecorder seam;
  Faulted<FakeDebugWindow> fake{seam};
  DebugWindow window{fake};

  std::string Text() const {
    const FakeDebugWindow::Window* made = fake.OnlyDebugWindow();
    return made != nullptr ? Utf8(made->text) : "(no window)";
  }
};

std::wstring Line(std::size_t n) { return L"line " + std::to_wstring(n) + L"\n"; }

TEST(DebugWindow, NothingIsMadeUntilItIsShownAndTracesBeforeAreNotKept) {
  WindowHarness h;
  h.window.Write(L"before\n");
  EXPECT_FALSE(h.window.IsShown());
  EXPECT_EQ(h.seam.calls, std::vector<SeamCall>{}) << "no window, no call";

  ASSERT_TRUE(h.window.Show());
  h.window.Write(L"after\n");

  EXPECT_EQ(h.Text(), "after\r\n");
  EXPECT_EQ(Utf8(h.fake.OnlyDebugWindow()->title), "Wordpluck DebugWindow");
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
      {"a line not ended yet counts", {L"a\nb"}, "a\r\nb", 2},
      {"CR LF stays one line break", {L"a\r\nb\n"}, "a\r\nb\r\n", 2},
      {"empty lines", {L"\n\n"}, "\r\n\r\n", 2},
      {"an empty text adds nothing", {L""}, "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    for (const std::wstring& text : row.writes) h.window.Write(text.c_str());
    EXPECT_EQ(h.Text(), row.text);
    EXPECT_EQ(h.window.lines(), row.lines);
  }
}

// Hidden by the plug-in or closed by the user, the window takes nothing and keeps what it had; shown
// again, it is the same window.
TEST(DebugWindow, HiddenOrClosedWindowKeepsItsLinesAndTakesNoneUntilShownAgain) {
  for (const bool byUser : {false, true}) {
    SCOPED_TRACE(byUser ? "closed by the user" : "hidden");
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.window.Write(L"kept\n");
    if (byUser) {
      h.fake.CloseEveryDebugWindow();
    } else {
      h.window.Hide();
    }
    EXPECT_FALSE(h.window.IsShown());
    h.window.Write(L"lost\n");
    EXPECT_EQ(h.Text(), "kept\r\n");

    ASSERT_TRUE(h.window.Show());
    h.window.Write(L"again\n");
    EXPECT_EQ(h.Text(), "kept\r\nagain\r\n");
    EXPECT_EQ(h.seam.Count(SeamCall::CreateDebugWindow), 1);
  }
}

// At least the last 10,000 lines stay: the oldest go a thousand at a time, at line boundaries, the
// line not yet ended always kept.
TEST(DebugWindow, KeepsTheLastTenThousandLinesDroppingTheOldestTogether) {
  WindowHarness h;
  ASSERT_TRUE(h.window.Show());
  const std::size_t limit = DebugWindow::kKeptLines + DebugWindow::kDroppedAtOnce;
  for (std::size_t n = 0; n + 1 < limit; ++n) h.window.Write(Line(n).c_str());
  EXPECT_EQ(h.window.lines(), limit - 1);
  EXPECT_EQ(h.seam.Count(SeamCall::RemoveLeadingDebugText), 0) << "nothing dropped yet";

  h.window.Write(L"half");
  h.window.Write(Line(limit - 1).c_str());
  h.window.Write(L"open");

  EXPECT_EQ(h.seam.Count(SeamCall::RemoveLeadingDebugText), 1);
  EXPECT_EQ(h.window.lines(), DebugWindow::kKeptLines + 1);
  const std::string text = h.Text();
  EXPECT_EQ(text.substr(0, 11), "line 1000\r\n") << "the oldest whole lines went";
  EXPECT_EQ(text.substr(text.size() - 20), "halfline 10999\r\nopen");
}

// What the window did not take is not counted, so that later drops end at its line boundaries; a drop
// the window refused is tried again at the next line.
TEST(DebugWindow, DropsCountOnlyWhatTheWindowHolds) {
  const struct {
    const char* name;
    SeamCall failing;
    int skip;
    int removals;
  } rows[] = {
      {"an append refused", SeamCall::AppendDebugText, 3, 1},
      {"the first drop refused", SeamCall::RemoveLeadingDebugText, 0, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowHarness h;
    ASSERT_TRUE(h.window.Show());
    h.seam.Fail(row.failing, row.skip);
    const std::size_t limit = DebugWindow::kKeptLines + DebugWindow::kDroppedAtOnce;
    for (std::size_t n = 0; n <= limit; ++n) h.window.Write(Line(n).c_str());

    EXPECT_EQ(h.seam.Count(SeamCall::RemoveLeadingDebugText), row.removals);
    EXPECT_EQ(h.window.lines(), DebugWindow::kKeptLines);
    EXPECT_EQ(h.Text().substr(0, 11), "line 1001\r\n");
  }
}

TEST(DebugWindow, WindowThatCannotBeMadeIsTriedAgainAtTheNextShow) {
  WindowHarness h;
  h.seam.Fail(SeamCall::CreateDebugWindow);
  EXPECT_FALSE(h.window.Show());
  h.window.Write(L"lost\n");
  EXPECT_EQ(h.fake.LiveDebugWindows(), 0);

  EXPECT_TRUE(h.window.Show());
  EXPECT_EQ(h.fake.LiveDebugWindows(), 1);
}

TEST(DebugWindow, WindowGoesWithTheObjectShownOrHidden) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    SeamRecorder seam;
    Faulted<FakeDebugWindow> fake{seam};
    {
      DebugWindow window(fake);
      ASSERT_TRUE(window.Show());
      if (hidden) window.Hide();
    }
    EXPECT_EQ(fake.LiveDebugWindows(), 0);
    EXPECT_EQ(seam.calls.back(), SeamCall::DestroyDebugWindow);
  }
}

}  // namespace
}  // namespace wordpluck::testing
