// The seam's contract, held alike against the fake and the system. The thread's message queue and the clock:
// what the held-button tracker's pump and waits rely on.
#include <optional>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(MessageQueueContract)

namespace {

// Takes one message; a quit is described, anything else dispatched. Nothing when none waits.
std::optional<std::string> TakeOne(Platform& platform) {
  ThreadMessage taken;
  if (!platform.PeekMessageW(taken)) return std::nullopt;
  if (taken.message == kQuitMessage) return "quit " + std::to_string(static_cast<int>(taken.wParam));
  platform.TranslateAndDispatchMessageW(taken);
  return "dispatched";
}

TEST_P(MessageQueueContract, EmptyQueueHasNothingToTake) {
  ThreadMessage taken;
  EXPECT_FALSE(platform().PeekMessageW(taken));
}

TEST_P(MessageQueueContract, PostedMessageIsTakenOnceAndRunsWhenItsRecordIsDispatched) {
  int ran = 0;
  under().PostAction([&] { ++ran; });
  ThreadMessage taken;
  ASSERT_TRUE(platform().PeekMessageW(taken));
  EXPECT_NE(taken.message, kQuitMessage);
  EXPECT_EQ(ran, 0) << "taking a message does not dispatch it";
  ThreadMessage again;
  EXPECT_FALSE(platform().PeekMessageW(again)) << "the message was left in the queue";

  platform().TranslateAndDispatchMessageW(taken);
  EXPECT_EQ(ran, 1);
}

TEST_P(MessageQueueContract, MessagesAreTakenInPostingOrder) {
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i) under().PostAction([&order, i] { order.push_back(i); });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("dispatched"));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(TakeOne(platform()), std::nullopt);
}

// A quit is one pending flag, not a queued message: posted again it keeps only the last exit code,
// and it is taken once, as WM_QUIT with the exit code in wParam.
TEST_P(MessageQueueContract, QuitIsTakenOnceWithTheLastExitCode) {
  const struct {
    std::vector<int> posted;
    int exitCode;
  } cases[] = {{{7}, 7}, {{0}, 0}, {{1, 2}, 2}, {{-1}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.posted));
    for (const int code : c.posted) platform().PostQuitMessage(code);
    EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("quit " + std::to_string(c.exitCode)));
    EXPECT_EQ(TakeOne(platform()), std::nullopt) << "no quit is left until one is posted again";
  }
}

// A quit posted as a message keeps its place in the queue; the quit PostQuitMessage requests waits
// behind every posted message, those posted after it and quit messages included.
TEST_P(MessageQueueContract, QuitMessageKeepsItsPlaceAndTheRequestedQuitComesLast) {
  std::vector<std::string> retrieved;
  under().PostAction([&] { retrieved.push_back("m1"); });
  platform().PostQuitMessage(3);
  under().PostAction([&] { retrieved.push_back("m2"); });
  under().PostQuitAsMessage(5);
  under().PostAction([&] { retrieved.push_back("m3"); });

  for (int i = 0; i < 5; ++i) {
    const std::optional<std::string> step = TakeOne(platform());
    ASSERT_TRUE(step.has_value());
    if (*step != "dispatched") retrieved.push_back(*step);
  }
  EXPECT_EQ(retrieved, (std::vector<std::string>{"m1", "m2", "quit 5", "m3", "quit 3"}));
  EXPECT_EQ(TakeOne(platform()), std::nullopt);
}

// The wait ends at once while a message or a quit request waits, and takes nothing from the queue; on
// an empty queue it runs out.
TEST_P(MessageQueueContract, WaitForInputEndsAtOnceWhileSomethingWaitsAndRunsOutOnAnEmptyQueue) {
  EXPECT_FALSE(platform().WaitForInput(10));

  int ran = 0;
  under().PostAction([&] { ++ran; });
  EXPECT_TRUE(platform().WaitForInput(5000));
  EXPECT_TRUE(platform().WaitForInput(5000)) << "a message seen by a wait still counts";
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("dispatched"));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(platform().WaitForInput(10));

  platform().PostQuitMessage(4);
  EXPECT_TRUE(platform().WaitForInput(5000));
  EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("quit 4"));
}

// Answering the sent messages looks at nothing else: the posted message, a quit posted as a message
// and the requested quit are all still taken afterwards, in their order, none dispatched by it.
TEST_P(MessageQueueContract, AnsweringSentMessagesLeavesTheQueueAsItWas) {
  std::vector<std::string> retrieved;
  under().PostAction([&] { retrieved.push_back("m1"); });
  under().PostQuitAsMessage(5);
  platform().PostQuitMessage(3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(platform().AnswerSentMessages()) << "nothing was sent";
  EXPECT_TRUE(retrieved.empty());

  for (int i = 0; i < 3; ++i) {
    const std::optional<std::string> step = TakeOne(platform());
    ASSERT_TRUE(step.has_value());
    if (*step != "dispatched") retrieved.push_back(*step);
  }
  EXPECT_EQ(retrieved, (std::vector<std::string>{"m1", "quit 5", "quit 3"}));
}

// The key messages are seen and taken first to last, one at a time, and a peek takes nothing; a
// message of another kind stays.
TEST_P(MessageQueueContract, KeyMessagesArePeekedAndTakenInTheirOrderAndNothingElse) {
  int ran = 0;
  under().PostAction([&] { ++ran; });
  under().PostKeyMessage(kKeyDownMessage, 0x1B);
  under().PostKeyMessage(kCharMessage, 0x1B);
  under().PostKeyMessage(kKeyUpMessage, 0x41);

  const struct {
    std::uint32_t message;
    std::uintptr_t wParam;
  } expected[] = {{kKeyDownMessage, 0x1B}, {kCharMessage, 0x1B}, {kKeyUpMessage, 0x41}};
  for (const auto& row : expected) {
    SCOPED_TRACE(row.message);
    for (int peek = 0; peek < 2; ++peek) {
      ThreadMessage first;
      ASSERT_TRUE(platform().PeekKeyMessage(first));
      EXPECT_EQ(first.message, row.message);
      EXPECT_EQ(first.wParam, row.wParam);
    }
    EXPECT_TRUE(platform().RemoveKeyMessage());
  }
  ThreadMessage none;
  EXPECT_FALSE(platform().PeekKeyMessage(none));
  EXPECT_FALSE(platform().RemoveKeyMessage());
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("dispatched"));
  EXPECT_EQ(ran, 1);
}

// The clock never goes back, and a wait moves it on by about what it waited.
TEST_P(MessageQueueContract, TickCountNeverGoesBackAndMovesOnWithAWait) {
  const std::uint64_t before = platform().TickCount();
  EXPECT_FALSE(platform().WaitForInput(30));
  const std::uint64_t after = platform().TickCount();
  EXPECT_GE(after, before + 20) << "a wait of 30 ms that ran out";
  EXPECT_LT(after, before + 5000);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
