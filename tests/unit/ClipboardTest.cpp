// CopyToClipboard: the found word goes to the clipboard as Unicode text, opened with the host's window
// as its owner, and whatever step fails, no global block is left behind and the clipboard is closed
// (the fake checks both when it goes). The clipboard starts as another program's, holding its text.
#include <gtest/gtest.h>

#include <string>

#include "common/PluginHarness.h"
#include "search/ClipboardCopy.h"

namespace wordpluck::testing {
namespace {

class ClipboardTest : public ::testing::Test, public PluginHarness {
 protected:
  ClipboardTest() {
    app.settings().flag(Setting::ToClipboard) = 1;
    platform.clipboardText = L"before";
  }
};

TEST_F(ClipboardTest, CopiesTheTextAndItsTerminatorInAZeroedMoveableBlock) {
  CopyToClipboard(app.searchContext(), hostWindow, L"words");

  EXPECT_EQ(platform.clipboardText, L"words");
  EXPECT_EQ(platform.clipboardOwner, FakePlatform::kHostWindow);
  ASSERT_EQ(platform.allocations.size(), 1u);
  EXPECT_EQ(platform.allocations[0].flags, 0x42u);
  EXPECT_EQ(platform.allocations[0].bytes, 6 * sizeof(wchar_t));
  EXPECT_EQ(Calls(SeamCall::GlobalFree), 0) << "the clipboard owns the block it took";
  EXPECT_FALSE(platform.clipboardOpen);
}

TEST_F(ClipboardTest, EmptyTextIsCopiedAsAnEmptyText) {
  CopyToClipboard(app.searchContext(), hostWindow, L"");
  EXPECT_EQ(platform.clipboardText, L"");
  ASSERT_EQ(platform.allocations.size(), 1u);
  EXPECT_EQ(platform.allocations[0].bytes, sizeof(wchar_t));
}

TEST_F(ClipboardTest, OffTouchesNothing) {
  app.settings().flag(Setting::ToClipboard) = 0;
  platform.calls.clear();
  CopyToClipboard(app.searchContext(), hostWindow, L"words");
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_EQ(platform.clipboardText, L"before");
}

TEST(ClipboardFailures, EachFailureFreesTheBlockAndLeavesTheClipboardClosed) {
  const struct {
    SeamCall failing;
    const wchar_t* clipboard;  // null: emptied
    int frees;
    int closes;
    int sets;  // SetClipboardData calls
  } rows[] = {
      {SeamCall::GlobalAlloc, L"before", 0, 0, 0},  // no block to free
      {SeamCall::GlobalLock, L"before", 1, 0, 0},
      {SeamCall::OpenClipboard, L"before", 1, 0, 0},
      // The other program still owns the clipboard: the word must not go in beside its text.
      {SeamCall::EmptyClipboard, L"before", 1, 1, 0},
      {SeamCall::SetClipboardData, nullptr, 1, 1, 1},  // the clipboard was emptied before the set failed
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Name(row.failing));
    PluginHarness h;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    h.platform.clipboardText = L"before";
    h.platform.Fail(row.failing);
    CopyToClipboard(h.app.searchContext(), h.hostWindow, L"words");

    EXPECT_EQ(h.platform.fired().size(), 1u);
    if (row.clipboard == nullptr) {
      EXPECT_FALSE(h.platform.clipboardText.has_value());
    } else {
      EXPECT_EQ(h.platform.clipboardText, row.clipboard);
    }
    EXPECT_EQ(h.Calls(SeamCall::GlobalFree), row.frees);
    EXPECT_EQ(h.Calls(SeamCall::CloseClipboard), row.closes);
    EXPECT_EQ(h.Calls(SeamCall::SetClipboardData), row.sets);
    if (row.clipboard != nullptr) {
      EXPECT_EQ(h.platform.clipboardOwner, FakePlatform::kOtherProgramWindow)
          << "the clipboard changed hands";
    }
    EXPECT_EQ(h.platform.LiveBlocks(), 0);
    EXPECT_FALSE(h.platform.clipboardOpen);
  }
}

}  // namespace
}  // namespace wordpluck::testing
