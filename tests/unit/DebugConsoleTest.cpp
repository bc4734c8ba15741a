// The debug console: opened once, for the life of the object; it shows text while open, leads the
// standard streams to the console and styles it black on light grey; closed, it gives back the
// streams, the standard handles the console made (and none of the editor's) and then the console.
#include <gtest/gtest-spi.h>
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

  // What the slots hold is read and probed, the console refused, and nothing else.
  EXPECT_EQ(CallsSince(before),
            (std::vector<SeamCall>{SeamCall::GetStdHandle, SeamCall::GetStdHandle, SeamCall::GetStdHandle,
                                   SeamCall::IsHandleOpen, SeamCall::IsHandleOpen, SeamCall::IsHandleOpen,
                                   SeamCall::AllocConsole}));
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

// The place of each call in the log from entries on; -1 when it was not made.
std::vector<std::ptrdiff_t> PlacesOf(const std::vector<SeamCall>& calls, SeamCall call) {
  std::vector<std::ptrdiff_t> places;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i] == call) places.push_back(static_cast<std::ptrdiff_t>(i));
  return places;
}

// The streams and the console's handles go while the console exists; FreeConsole comes after all of
// them. Under Wine, FreeConsole closes what the standard slots hold, which after the reopening are the
// runtime's handles: an fclose after it would close those values a second time.
void ExpectGivenBackBeforeTheConsole(const std::vector<SeamCall>& calls) {
  const std::vector<std::ptrdiff_t> freed = PlacesOf(calls, SeamCall::FreeConsole);
  ASSERT_EQ(freed.size(), 1u);
  for (const SeamCall closing : {SeamCall::CloseStandardStream, SeamCall::CloseConsoleHandle}) {
    for (const std::ptrdiff_t place : PlacesOf(calls, closing))
      EXPECT_LT(place, freed[0]) << Name(closing) << " after FreeConsole";
  }
}

TEST_F(DebugConsoleTest, DestructorClosesTheStreamsAndTheConsolesHandlesThenFreesIt) {
  ASSERT_TRUE(console->Open("Wordpluck DebugWindow"));
  const std::size_t before = platform.calls.size();

  console.reset();

  const std::vector<SeamCall> calls = CallsSince(before);
  ExpectGivenBackBeforeTheConsole(calls);
  EXPECT_EQ(calls.back(), SeamCall::DeleteLock) << "the lock goes last";
  EXPECT_FALSE(platform.allocated);
  EXPECT_EQ(platform.closes, (std::vector<StandardStream>{StandardStream::Output, StandardStream::Input,
                                                          StandardStream::Error}));
  EXPECT_EQ(platform.Count(SeamCall::CloseConsoleHandle), 3);
  EXPECT_EQ(platform.OpenConsoleHandles(), 0);
}

// However the process's standard handles stand, every handle AllocConsole made is closed exactly once
// (the fake fails the test on a second close, FreeConsole's included, and on one left open), a handle
// the editor had before is never closed, and a slot the close empties gets the editor's handle back.
TEST_F(DebugConsoleTest, EveryHandleTheConsoleMadeIsClosedOnceAndNoneOfTheEditors) {
  enum Pipes { NoPipes, PipesPutAside, PipesKept };
  const struct {
    const char* name;
    Pipes pipes;  // the editor's pipe in output and error, before the console
    bool runtimeLeavesSlots;
    bool errorSharesOutput;
    bool slotsCannotBeSet;
    int closedByThePlugin;  // the console's handles the plug-in closes; FreeConsole closes the rest
  } rows[] = {
      {"a windowed editor without standard handles", NoPipes, false, false, false, 3},
      {"the editor's pipes, put aside by AllocConsole", PipesPutAside, false, false, false, 3},
      {"the editor started with its pipes, which AllocConsole keeps", PipesKept, false, false, false, 1},
      {"a runtime that leaves the console's handles in the slots", NoPipes, true, false, false, 3},
      {"one handle for output and error", NoPipes, false, true, false, 2},
      {"one handle for output and error, left in the slots", NoPipes, true, true, false, 2},
      {"slots that cannot be emptied: their handles go with the console", NoPipes, true, false, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakePlatform editor;
    ConsoleHandle pipe = ConsoleHandle::None;
    if (row.pipes != NoPipes) {
      pipe = editor.AddProcessHandle();  // must stay open: the fake fails the test when it is closed
      editor.Slot(StandardStream::Output) = editor.Slot(StandardStream::Error) = pipe;
    }
    editor.keepsStartupHandles = row.pipes == PipesKept;
    editor.runtimeLeavesSlots = row.runtimeLeavesSlots;
    editor.errorSharesOutput = row.errorSharesOutput;
    {
      DebugConsole debug(editor);
      ASSERT_TRUE(debug.Open("Wordpluck DebugWindow"));
      if (row.slotsCannotBeSet) editor.Fail(SeamCall::SetStdHandle, 0, kPersistent);
      editor.calls.clear();
    }
    editor.ExpectPlannedFaultsFired();

    ExpectGivenBackBeforeTheConsole(editor.calls);
    EXPECT_EQ(editor.Count(SeamCall::CloseConsoleHandle), row.closedByThePlugin);
    EXPECT_EQ(editor.OpenConsoleHandles(), 0);
    if (row.pipes != NoPipes) {
      EXPECT_TRUE(editor.HandleOpen(pipe));
      EXPECT_EQ(editor.Slot(StandardStream::Output), pipe) << "the editor has its output back";
      EXPECT_EQ(editor.Slot(StandardStream::Error), pipe);
    }
  }
}

// The C runtime closes the handle under a stream it reopens, whoever's it was: a slot is not given back
// a handle of the editor's that is closed by then, which would name a value the system may hand on.
TEST_F(DebugConsoleTest, EditorsHandleClosedMeanwhileIsNotPutBack) {
  const ConsoleHandle pipe = platform.AddProcessHandle(/*mustStayOpen=*/false);
  platform.Slot(StandardStream::Output) = platform.Slot(StandardStream::Error) = pipe;
  ASSERT_TRUE(console->Open("Wordpluck DebugWindow"));
  platform.handles.at(static_cast<std::uintptr_t>(pipe)).open = false;

  console.reset();

  EXPECT_EQ(platform.Slot(StandardStream::Output), ConsoleHandle::None);
  EXPECT_EQ(platform.Slot(StandardStream::Error), ConsoleHandle::None);
}

// A console that cannot be used is given back at once, with the streams already led to it and every
// handle it made; nothing is titled or styled, and a later Open starts afresh.
TEST_F(DebugConsoleTest, StepFailingAfterTheConsoleIsGrantedGivesEverythingBack) {
  const struct {
    SeamCall failing;
    int skip;  // the slots are read three times before the console is asked for
    const wchar_t* step;
    std::vector<StandardStream> closed;
  } rows[] = {
      {SeamCall::GetStdHandle, 3, L"GetStdHandle(STD_OUTPUT_HANDLE)", {}},
      {SeamCall::GetStdHandle, 5, L"GetStdHandle(STD_ERROR_HANDLE)", {}},
      {SeamCall::ReopenStandardStream, 0, L"freopen(stdout)", {}},
      {SeamCall::ReopenStandardStream, 1, L"freopen(stdin)", {StandardStream::Output}},
      {SeamCall::ReopenStandardStream,
       2,
       L"freopen(stderr)",
       {StandardStream::Output, StandardStream::Input}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Name(row.failing) + std::string(" ") + std::to_string(row.skip));
    FakePlatform other;
    DebugConsole failing(other);
    other.Fail(row.failing, row.skip);

    EXPECT_FALSE(failing.Open("Wordpluck DebugWindow"));

    EXPECT_FALSE(failing.IsOpen());
    EXPECT_STREQ(failing.failedStep(), row.step);
    EXPECT_FALSE(other.allocated) << "the console was given back";
    EXPECT_EQ(other.closes, row.closed);
    ExpectGivenBackBeforeTheConsole(other.calls);
    EXPECT_EQ(other.OpenConsoleHandles(), 0);
    EXPECT_EQ(other.title, FakeConsole::kDefaultTitle) << "not titled";
    failing.Write(L"lost\n");
    EXPECT_TRUE(other.written.empty());

    EXPECT_TRUE(failing.Open("Wordpluck DebugWindow"));
    EXPECT_EQ(failing.failedStep(), nullptr);
    EXPECT_EQ(other.consolesMade, 2);
    EXPECT_EQ(other.title, "Wordpluck DebugWindow");
  }
}

// The fake's checks that the tests above rely on: each way a close can go wrong fails the test once.
TEST(FakeConsoleChecks, EachWayTheCloseCanGoWrongFailsTheTest) {
  const struct {
    const char* name;
    void (*misuse)(FakePlatform&);
    const char* failure;
  } rows[] = {
      {"a stream closed after FreeConsole",
       [](FakePlatform& p) {
         p.AllocConsole();
         const StreamHandle stream = p.ReopenStandardStream(StandardStream::Output, "CONOUT$", "a");
         p.CloseConsoleHandle(FakeConsole::kOutputHandle);
         p.FreeConsole();
         EXPECT_FALSE(p.CloseStandardStream(stream)) << "the fclose fails";
       },
       "closes a handle that FreeConsole closed already"},
      {"a console's handle never closed",
       [](FakePlatform& p) {
         p.AllocConsole();
         p.CloseStandardStream(p.ReopenStandardStream(StandardStream::Output, "CONOUT$", "a"));
         p.FreeConsole();
       },
       "of a console left open"},
      {"a handle closed and left in its slot",
       [](FakePlatform& p) {
         p.AllocConsole();
         p.CloseConsoleHandle(FakeConsole::kOutputHandle);
         p.FreeConsole();
       },
       "a second time"},
      {"the editor's handle given back before FreeConsole",
       [](FakePlatform& p) {
         const ConsoleHandle pipe = p.AddProcessHandle();
         p.AllocConsole();
         p.SetStdHandle(StandardStream::Output, pipe);
         p.CloseConsoleHandle(FakeConsole::kOutputHandle);
         p.FreeConsole();
       },
       "the process's own handle"},
      {"a handle no console made closed", [](FakePlatform& p) { p.CloseConsoleHandle(p.AddProcessHandle()); },
       "which no console made"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NONFATAL_FAILURE(
        {
          FakePlatform fake;
          row.misuse(fake);
        },
        row.failure);
  }
}

}  // namespace
}  // namespace wordpluck::testing
