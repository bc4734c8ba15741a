// The seam's contract, held alike against the fake and the system. The debug window: what the plug-in's own
// window of traces relies on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(DebugWindowContract)

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Rows the window reads, as the plug-in keeps them: a line list the test changes between updates.
class Rows : public DebugWindowRows {
 public:
  std::vector<std::wstring> lines;
  std::vector<std::vector<std::size_t>> copies;  // each CopyRows the window asked for

  std::size_t RowCount() const override { return lines.size(); }
  void CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const override {
    const std::wstring text = row < lines.size() ? lines[row].substr(0, size - 1) : L"";
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
  }
  void CopyRows(WindowHandle, const std::vector<std::size_t>& rows) override { copies.push_back(rows); }
};

// A debug window for the length of a scope, over rows of its own.
class DebugWindowOf {
 public:
  explicit DebugWindowOf(PlatformUnderTest& under)
      : windows_(under.platform()), window_(windows_.CreateDebugWindow(L"Wordpluck DebugWindow", rows)) {}
  ~DebugWindowOf() {
    if (window_ != WindowHandle::None) windows_.DestroyDebugWindow(window_);
  }
  WindowHandle get() const { return window_; }
  // The lines change, and the window is told: the first dropped went, the rest are the lines now.
  bool Update(std::size_t dropped, std::vector<std::wstring> now) {
    rows.lines = std::move(now);
    return windows_.UpdateDebugRows(window_, dropped, rows.lines.size());
  }

  Rows rows;

 private:
  DebugWindowService& windows_;
  WindowHandle window_;
};

TEST_P(DebugWindowContract, MadeHiddenWithItsTitleAndShownAndHiddenOnRequest) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  EXPECT_EQ(Narrow(under().DebugWindowTitle(window.get())), "Wordpluck DebugWindow");
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "");
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get())) << "made hidden";

  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get())) << "shown twice is shown";
  platform().HideDebugWindow(window.get());
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
}

// The window reads its rows from the plug-in's: the last row may grow between updates, rows come at
// the end and go at the start; far more rows than a page holds cost nothing to keep.
TEST_P(DebugWindowContract, ShowsTheRowsItIsToldOfReadFromThePluginsRows) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  platform().ShowDebugWindow(window.get());

  EXPECT_TRUE(window.Update(0, {L"first", L"sel(0x01)"}));
  EXPECT_TRUE(window.Update(0, {L"first", L"sel(0x01)[7:0]"}));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "first\r\nsel(0x01)[7:0]\r\n");

  EXPECT_TRUE(window.Update(1, {L"sel(0x01)[7:0]", L"x"}));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "sel(0x01)[7:0]\r\nx\r\n");

  std::vector<std::wstring> many(4000, std::wstring(99, L'x'));
  EXPECT_TRUE(window.Update(0, many));
  EXPECT_EQ(under().DebugWindowText(window.get()).size(), many.size() * 101);

  EXPECT_TRUE(window.Update(SIZE_MAX, {L"new"}));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "new\r\n");
}

// The user's selection stays on its rows when rows go at the start; selected rows that went are no
// longer selected.
TEST_P(DebugWindowContract, UpdateKeepsTheUsersSelectionOnItsRows) {
  const struct {
    const char* name;
    std::vector<std::size_t> selected;  // among "a", "b", "c", "d"
    std::size_t dropped;
    std::vector<std::size_t> want;  // after, among the rows left and "e"
  } rows[] = {
      {"nothing dropped: the selection stays", {1, 2}, 0, {1, 2}},
      {"rows after the dropped ones move up with their text", {2, 3}, 2, {0, 1}},
      {"selected rows that went are gone", {0, 1, 2}, 2, {0}},
      {"a selection that all went leaves none", {0}, 1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(window.Update(0, {L"a", L"b", L"c", L"d"}));
    under().SelectInDebugWindow(window.get(), row.selected);

    std::vector<std::wstring> after(window.rows.lines.begin() + static_cast<std::ptrdiff_t>(row.dropped),
                                    window.rows.lines.end());
    after.push_back(L"e");
    ASSERT_TRUE(window.Update(row.dropped, after));

    EXPECT_EQ(under().DebugWindowSelection(window.get()), row.want);
  }
}

// Only the thread that made the window can destroy it. Another thread, an unload on a thread of the
// editor's other than its user-interface thread, leaves it with the system's procedure and asks the
// window's own thread to destroy it, which it does when it next reads its queue.
TEST_P(DebugWindowContract, AnotherThreadLeavesTheWindowToItsOwnThread) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    Rows rows;
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow", rows);
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    EXPECT_TRUE(platform().IsDebugWindowOfThisThread(window));
    bool ofThatThread = true;
    under().OnAnotherThread([&] {
      ofThatThread = platform().IsDebugWindowOfThisThread(window);
      platform().AbandonDebugWindow(window);
    });
    EXPECT_FALSE(ofThatThread);
    EXPECT_FALSE(under().DebugWindowExists(window)) << "the window's thread did not destroy it";
  }
}

// A frame of the editor's closes: the window goes with it only when the frame's thread made it too,
// whichever thread asks.
TEST_P(DebugWindowContract, TellsWhetherAnotherWindowsThreadMadeIt) {
  const DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  const WindowHandle here = under().OwnerWindow();
  const WindowHandle there = under().WindowOfAnotherThread();
  EXPECT_TRUE(platform().IsDebugWindowOfThreadOf(window.get(), here));
  EXPECT_FALSE(platform().IsDebugWindowOfThreadOf(window.get(), there));
  EXPECT_FALSE(platform().IsDebugWindowOfThreadOf(window.get(), WindowHandle::None));
  bool fromThere = false;
  under().OnAnotherThread([&] { fromThere = platform().IsDebugWindowOfThreadOf(window.get(), here); });
  EXPECT_TRUE(fromThere) << "the answer is the windows' threads', not the caller's";
}

// Every way the user closes the window only hides it, with its text; it shows again on request.
TEST_P(DebugWindowContract, ClosingOnlyHidesTheWindowWithItsText) {
  for (const auto how : {PlatformUnderTest::Close::Message, PlatformUnderTest::Close::SystemCommand}) {
    SCOPED_TRACE(how == PlatformUnderTest::Close::Message ? "WM_CLOSE" : "SC_CLOSE");
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(window.Update(0, {L"kept"}));

    under().CloseDebugWindow(window.get(), how);

    EXPECT_TRUE(under().DebugWindowExists(window.get()));
    EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
    EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "kept\r\n");
    platform().ShowDebugWindow(window.get());
    EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  }
}

TEST_P(DebugWindowContract, DestroyedWindowIsGoneAndAnotherCanBeMade) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    Rows rows;
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow", rows);
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    platform().DestroyDebugWindow(window);
    EXPECT_FALSE(under().DebugWindowExists(window));
  }
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
