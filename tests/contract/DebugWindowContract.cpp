// The seam's contract, held alike against the fake and the system. The debug window: what the plug-in's own
// window of traces relies on.
#include <cstdint>
#include <string>
#include <utility>

#include "contract/SeamContract.h"

namespace wordpluck::testing {

WORDPLUCK_CONTRACT_NAME(DebugWindowContract)

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A debug window for the length of a scope.
class DebugWindowOf {
 public:
  explicit DebugWindowOf(PlatformUnderTest& under)
      : windows_(under.platform()), window_(windows_.CreateDebugWindow(L"Wordpluck DebugWindow")) {}
  ~DebugWindowOf() {
    if (window_ != WindowHandle::None) windows_.DestroyDebugWindow(window_);
  }
  WindowHandle get() const { return window_; }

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

// One update takes characters away at the start and adds text at the end; the text grows past the
// 30,000 characters an edit control holds by default; dropping more than there is empties it.
TEST_P(DebugWindowContract, OneUpdateDropsTheStartAndAddsAtTheEnd) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  platform().ShowDebugWindow(window.get());

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, L"first\r\nsel(0x01)"));
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, L"[7:0]\r\n"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "first\r\nsel(0x01)[7:0]\r\n");

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 7, L"x\r\n"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "sel(0x01)[7:0]\r\nx\r\n");
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 16, L""));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "x\r\n");

  const std::wstring line(99, L'x');
  std::wstring many;
  for (int i = 0; i < 400; ++i) many += line + L"\r\n";
  EXPECT_TRUE(platform().UpdateDebugText(window.get(), 0, many.c_str()));
  EXPECT_EQ(under().DebugWindowText(window.get()).size(), 3 + many.size());

  EXPECT_TRUE(platform().UpdateDebugText(window.get(), SIZE_MAX, L"new"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "new");
}

// Where the user's selection and caret are after an update: a selection on its text, a caret at the
// end at the new end, a caret elsewhere on its character.
TEST_P(DebugWindowContract, UpdateKeepsTheUsersSelectionOnItsText) {
  const struct {
    const char* name;
    std::size_t start, end;  // in "old\r\nsel\r\n"
    std::size_t dropped;
    std::size_t wantStart, wantEnd;  // in the text after, "sel\r\nnew\r\n" or "old\r\nsel\r\nnew\r\n"
  } rows[] = {
      {"caret at the end follows it", 10, 10, 0, 15, 15},
      {"caret at the end follows it past a drop", 10, 10, 5, 10, 10},
      {"caret elsewhere stays on its character", 6, 6, 5, 1, 1},
      {"selection after the dropped lines moves with its text", 5, 8, 5, 0, 3},
      {"selection with nothing dropped stays", 0, 3, 0, 0, 3},
      {"selection that all went leaves the caret at the end", 0, 3, 5, 10, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(platform().UpdateDebugText(window.get(), 0, L"old\r\nsel\r\n"));
    under().SelectInDebugWindow(window.get(), row.start, row.end);

    ASSERT_TRUE(platform().UpdateDebugText(window.get(), row.dropped, L"new\r\n"));

    EXPECT_EQ(under().DebugWindowSelection(window.get()), std::make_pair(row.wantStart, row.wantEnd));
  }
}

// Only the thread that made the window can destroy it. Another thread, an unload on a thread of the
// editor's other than its user-interface thread, leaves it with the system's procedure and asks the
// window's own thread to destroy it, which it does when it next reads its queue.
TEST_P(DebugWindowContract, AnotherThreadLeavesTheWindowToItsOwnThread) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow");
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
    ASSERT_TRUE(platform().UpdateDebugText(window.get(), 0, L"kept\r\n"));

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
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow");
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    platform().DestroyDebugWindow(window);
    EXPECT_FALSE(under().DebugWindowExists(window));
  }
}

}  // namespace

}  // namespace wordpluck::testing
