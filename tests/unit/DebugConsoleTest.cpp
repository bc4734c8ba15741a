// The debug console: opened once, for the life of the object; it shows text while open, leads the
// standard streams to the console and styles it black on light grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake/FakePlatform.h"
#include "support/DebugConsole.h"

namespace wordpluck::testing {
namespace {

constexpr std::uint16_t kBlackOnLightGrey = 0x70;

class DebugConsoleTest : public ::testing::Test {
 protected:
  bool AllCells(std::uint16_t attribute) const {
    return std::all_of(platform.cells.begin(), platform.cells.end(),
                       [attribute](std::uint16_t cell) { return cell == attribute; });
  }
  std::vector<std::wstring> WrittenTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& write : platform.written) texts.push_back(write.text);
    return texts;
  }
  // The seam calls made since the calls log held from entries.
  std::vector<SeamCall> CallsSince(std::size_t from) const {
    return {platform.calls.begin() + static_cast<std::ptrdiff_t>(from), platform.calls.end()};
  }

  FakePlatform platform;
  std::unique_ptr<DebugConsole> console = std::make_unique<DebugConsole>(platform);
};

TEST_F(DebugConsoleTest, WriteBeforeOpenShowsNothing) {
  console->Write(L"lost\n");

  EXPECT_TRUE(platform.written.empty());
  EXPECT_FALSE(console->IsOpen());
  ASSERT_EQ(platform.locks.size(), 1u);
  EXPECT_EQ(platform.locks.begin()->second.entered, 1) << "Write takes the lock, open or not";
  EXPECT_EQ(platform.locks.begin()->second.left, 1);
}

TEST_F(DebugConsoleTest, OpenTakesAConsoleAndLeadsTheStandardStreamsToIt) {
  EXPECT_TRUE(console->Open("Wordpluck DebugWindow"));

  EXPECT_TRUE(console->IsOpen());
  EXPECT_EQ(platform.title, "Wordpluck DebugWindow");
  struct Stream {
    StandardStream which;
    const char* device;
    const char* mode;
  };
  const Stream expected[] = {
      {StandardStream::Output, "CONOUT$", "a"},
      {StandardStream::Input, "CONIN$", "r"},
      {StandardStream::Error, "CONOUT$", "a"},
  };
  ASSERT_EQ(platform.reopened.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform.reopened[i].which, expected[i].which);
    EXPECT_EQ(platform.reopened[i].device, expected[i].device);
    EXPECT_EQ(platform.reopened[i].mode, expected[i].mode);
  }
  // Closing the console window must not end the editor, nor must Ctrl+C in it.
  EXPECT_TRUE(platform.closeCommandRemoved);
  EXPECT_TRUE(platform.breaksIgnored);

  console->Write(L"first line\n");
  console->Write(L"");
  console->Write(L"second");
  EXPECT_EQ(WrittenTexts(), (std::vector<std::wstring>{L"first line\n", L"", L"second"}));
  EXPECT_EQ(platform.written[0].attribute, kBlackOnLightGrey);
}

TEST_F(DebugConsoleTest, SecondOpenAnswersTrueAndChangesNothing) {
  ASSERT_TRUE(console->Open("first"));
  platform.title = "renamed by the user";
  const std::size_t before = platform.calls.size();

  EXPECT_TRUE(console->Open("second"));

  EXPECT_EQ(CallsSince(before), std::vector<SeamCall>{SeamCall::AllocConsole});
  EXPECT_EQ(platform.title, "renamed by the user");
  EXPECT_EQ(platform.reopened.size(), 3u);
}

TEST_F(DebugConsoleTest, RefusedOpenLeavesTheConsoleClosed) {
  struct Case {
    const char* name;
    bool heldElsewhere;
    bool allocFails;
  };
  const Case cases[] = {
      {"another part of the process holds a console", true, false},
      {"no console can be made", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform other;
    other.heldElsewhere = c.heldElsewhere;
    if (c.allocFails) other.Fail(SeamCall::AllocConsole);
    {
      DebugConsole refused(other);

      EXPECT_FALSE(refused.Open("Wordpluck DebugWindow"));

      EXPECT_FALSE(refused.IsOpen());
      refused.Write(L"lost\n");
      EXPECT_TRUE(other.written.empty());
      EXPECT_TRUE(other.reopened.empty());
      EXPECT_FALSE(other.breaksIgnored);
    }
    EXPECT_EQ(other.Count(SeamCall::FreeConsole), 0)
        << "a console the object did not take is not its to free";
  }
}

TEST_F(DebugConsoleTest, EmptyTitleKeepsTheConsolesOwn) {
  EXPECT_TRUE(console->Open(""));

  EXPECT_EQ(platform.title, FakeConsole::kDefaultTitle);
  EXPECT_EQ(platform.Count(SeamCall::SetConsoleTitleA), 0);
}

TEST_F(DebugConsoleTest, StylePaintsTheWholeBufferAndHidesTheCursor) {
  struct Case {
    const char* name;
    ConsoleSize buffer;
  };
  // 80 x 300 is 24000 cells; 120 x 9001 is more than a 16-bit count could hold.
  const Case cases[] = {{"80 x 300", {80, 300}}, {"120 x 9001", {120, 9001}}, {"1 x 1", {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform other;
    other.bufferSize = c.buffer;
    DebugConsole styled(other);
    ASSERT_TRUE(other.AllocConsole());

    EXPECT_TRUE(styled.ApplyStyle(FakeConsole::kOutputHandle));

    EXPECT_EQ(other.cursorSize, 100u);
    EXPECT_FALSE(other.cursorVisible);
    EXPECT_EQ(std::count(other.cells.begin(), other.cells.end(), kBlackOnLightGrey),
              static_cast<std::ptrdiff_t>(c.buffer.width) * c.buffer.height);
    EXPECT_EQ(other.textAttribute, kBlackOnLightGrey);
    other.FreeConsole();
  }
}

TEST_F(DebugConsoleTest, StyleGoesOnWhenTheBufferSizeCannotBeRead) {
  ASSERT_TRUE(platform.AllocConsole());
  platform.Fail(SeamCall::GetConsoleScreenBufferSize);

  EXPECT_TRUE(console->ApplyStyle(FakeConsole::kOutputHandle));

  EXPECT_TRUE(AllCells(FakeConsole::kDefaultAttribute)) << "no size, nothing painted";
  EXPECT_EQ(platform.textAttribute, kBlackOnLightGrey);
  EXPECT_FALSE(platform.cursorVisible);
  platform.FreeConsole();
}

TEST_F(DebugConsoleTest, OpenStylesTheConsole) {
  ASSERT_TRUE(console->Open("Wordpluck DebugWindow"));

  EXPECT_TRUE(AllCells(kBlackOnLightGrey));
  EXPECT_FALSE(platform.cursorVisible);
  EXPECT_EQ(platform.textAttribute, kBlackOnLightGrey);
}

TEST_F(DebugConsoleTest, DestructorOfAConsoleNeverOpenedOnlyDeletesTheLock) {
  const std::size_t before = platform.calls.size();

  console.reset();

  EXPECT_EQ(CallsSince(before), std::vector<SeamCall>{SeamCall::DeleteLock});
}

TEST_F(DebugConsoleTest, DestructorOfAnOpenConsoleFreesItThenClosesTheStreams) {
  ASSERT_TRUE(console->Open("Wordpluck DebugWindow"));
  const std::size_t before = platform.calls.size();

  console.reset();

  EXPECT_EQ(CallsSince(before), (std::vector<SeamCall>{SeamCall::FreeConsole, SeamCall::CloseStandardStream,
                                                       SeamCall::CloseStandardStream,
                                                       SeamCall::CloseStandardStream, SeamCall::DeleteLock}));
  EXPECT_FALSE(platform.allocated);
  EXPECT_EQ(platform.closes, (std::vector<StandardStream>{StandardStream::Output, StandardStream::Input,
                                                          StandardStream::Error}));
}

// A console that cannot be used is given back at once, with the streams already led to it; nothing is
// titled or styled, and a later Open starts afresh.
TEST_F(DebugConsoleTest, StepFailingAfterTheConsoleIsGrantedGivesItBack) {
  platform.Fail(SeamCall::ReopenStandardStream, 1);  // standard input

  EXPECT_FALSE(console->Open("Wordpluck DebugWindow"));

  EXPECT_FALSE(console->IsOpen());
  EXPECT_STREQ(console->failedStep(), L"freopen(stdin)");
  EXPECT_FALSE(platform.allocated) << "the console was given back";
  EXPECT_EQ(platform.closes, std::vector<StandardStream>{StandardStream::Output});
  const auto given = std::find(platform.calls.begin(), platform.calls.end(), SeamCall::FreeConsole);
  ASSERT_NE(given, platform.calls.end());
  EXPECT_EQ(std::vector<SeamCall>(given, platform.calls.end()),
            (std::vector<SeamCall>{SeamCall::FreeConsole, SeamCall::CloseStandardStream}));
  console->Write(L"lost\n");
  EXPECT_TRUE(platform.written.empty());

  EXPECT_TRUE(console->Open("Wordpluck DebugWindow"));
  EXPECT_EQ(console->failedStep(), nullptr);
  EXPECT_EQ(platform.consolesMade, 2);
  EXPECT_EQ(platform.title, "Wordpluck DebugWindow");
}

}  // namespace
}  // namespace wordpluck::testing
