// CopyToClipboard: the found word goes to the clipboard as Unicode text, opened with the host's window
// as its owner, and whatever step fails, no global block is left behind and the clipboard is closed
// (the fake checks both when it goes). The clipboard starts as another program's, holding its text.
#include <gtest/gtest.h>

#include <string>

#include "models/PluginHarness.h"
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
    int times;                 // in a row
    const wchar_t* clipboard;  // null: emptied
    int frees;
    int closes;
    int sets;  // SetClipboardData calls
  } rows[] = {
      {SeamCall::GlobalAlloc, 1, L"before", 0, 0, 0},  // no block to free
      {SeamCall::GlobalLock, 1, L"before", 1, 0, 0},
      {SeamCall::OpenClipboard, 6, L"before", 1, 0, 0},  // every try
      // The other program still owns the clipboard: the word must not go in beside its text.
      {SeamCall::EmptyClipboard, 1, L"before", 1, 1, 0},
      {SeamCall::SetClipboardData, 1, nullptr, 1, 1, 1},  // the clipboard was emptied before the set failed
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Name(row.failing));
    PluginHarness h;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    h.platform.clipboardText = L"before";
    h.platform.Fail(row.failing, 0, row.times);
    CopyToClipboard(h.app.searchContext(), h.hostWindow, L"words");

    EXPECT_EQ(h.platform.fired().size(), static_cast<std::size_t>(row.times));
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

// Another program holds the clipboard open for a moment: the open is tried six times, 10 ms apart,
// before the copy counts as failed; the word is copied as soon as one try succeeds.
TEST(ClipboardFailures, OpenIsTriedAgainOverAbout50MsBeforeTheCopyFails) {
  const struct {
    int refusals;  // opens refused in a row
    bool copied;
    std::uint32_t sleptMs;
  } rows[] = {{1, true, 10}, {3, true, 30}, {5, true, 50}, {6, false, 50}, {kPersistent, false, 50}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.refusals);
    PluginHarness h;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    h.platform.clipboardText = L"before";
    h.platform.Fail(SeamCall::OpenClipboard, 0, row.refusals);
    CopyToClipboard(h.app.searchContext(), h.hostWindow, L"words");

    EXPECT_EQ(h.platform.clipboardText, row.copied ? L"words" : L"before");
    EXPECT_EQ(h.platform.sleptMs, row.sleptMs);
    EXPECT_EQ(h.Calls(SeamCall::OpenClipboard), row.copied ? row.refusals + 1 : 6);
    EXPECT_EQ(h.platform.TraceText(), row.copied ? L"" : L"clipboard busy: not copied\n");
    EXPECT_EQ(h.platform.LiveBlocks(), 0);
    EXPECT_FALSE(h.platform.clipboardOpen);
  }
}

}  // namespace
}  // namespace wordpluck::testing
