// The message pump the tracker runs while the mouse button is held: it takes every waiting message
// out of the queue and dispatches it, and a quit it takes is not dispatched but posted again for the
// program's own loop, ending the pump with its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "models/PluginHarness.h"
#include "search/MessagePump.h"

namespace wordpluck::testing {
namespace {

class PumpTest : public ::testing::Test, public PluginHarness {};

// 'm' posts a message, a digit queues a quit message with that exit code, 'P' a digit requests a
// quit with PostQuitMessage, as another part of the program may have done.
void Queue(FakePlatform& platform, const std::string& queue) {
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (queue[i] == 'm') {
      platform.Post([] {});
    } else if (queue[i] == 'P') {
      platform.PostQuitMessage(queue[++i] - '0');
    } else {
      platform.PostQuit(queue[i] - '0');
    }
  }
}

// What the program's own loop takes once the pump has returned: "m" for each message, "quit n".
std::vector<std::string> ProgramLoop(FakePlatform& platform) {
  std::vector<std::string> taken;
  ThreadMessage message;
  while (platform.PeekMessageW(message)) {
    if (message.message == kQuitMessage) {
      taken.push_back("quit " + std::to_string(static_cast<int>(message.wParam)));
    } else {
      platform.TranslateAndDispatchMessageW(message);
      taken.push_back("m");
    }
  }
  return taken;
}

TEST(PumpCases, DispatchesEverythingWaiting) {
  for (const char* queue : {"", "m", "mmm"}) {
    SCOPED_TRACE(queue);
    PluginHarness h;
    Queue(h.platform, queue);
    EXPECT_EQ(PumpPendingMessages(h.platform), std::nullopt) << "the queue was emptied";
    EXPECT_EQ(h.platform.dispatched, static_cast<int>(std::string(queue).size()));
    EXPECT_EQ(h.platform.QueueLength(), 0u);
    EXPECT_TRUE(h.platform.quitsPosted.empty());
  }
}

TEST(PumpCases, QuitTakenFromTheQueueStopsThePumpAndIsPostedAgain) {
  const struct {
    const char* queue;
    int exitCode;
    int dispatched;                    // by the pump, before the quit
    std::vector<std::string> program;  // what the program's loop takes afterwards
  } rows[] = {
      {"5", 5, 0, {"quit 5"}},
      {"m5", 5, 1, {"quit 5"}},
      // A quit message comes out in its place; posted again, it waits behind what follows it.
      {"5m", 5, 0, {"m", "quit 5"}},
      {"m0m", 0, 1, {"m", "quit 0"}},
      // A requested quit comes out only once no posted message is left.
      {"P7", 7, 0, {"quit 7"}},
      {"P7mm", 7, 2, {"quit 7"}},
      // Posted again, a quit message replaces the exit code of the quit already requested.
      {"P73", 3, 0, {"quit 3"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.queue);
    PluginHarness h;
    Queue(h.platform, row.queue);
    const std::vector<int> before = h.platform.quitsPosted;
    h.platform.calls.clear();

    EXPECT_EQ(PumpPendingMessages(h.platform), std::optional<int>(row.exitCode));

    EXPECT_EQ(h.platform.quitsPosted, Join(before, {row.exitCode})) << "posted again once, as it was";
    ASSERT_FALSE(h.platform.calls.empty());
    EXPECT_EQ(h.platform.calls.back(), SeamCall::PostQuitMessage) << "nothing is taken after the quit";
    EXPECT_EQ(h.platform.dispatched, row.dispatched);
    EXPECT_EQ(ProgramLoop(h.platform), row.program);
  }
}

TEST_F(PumpTest, MessagesPostedWhileDispatchingArePumpedToo) {
  std::vector<int> order;
  platform.Post([&] {
    order.push_back(1);
    platform.Post([&] { order.push_back(3); });
  });
  platform.Post([&] { order.push_back(2); });
  PumpPendingMessages(platform);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(platform.QueueLength(), 0u);
}

// A message dispatched by the pump can run a pump of its own (a nested event's tracker): the quit the
// inner one meets and posts again ends the outer one as well, and is still left for the program.
TEST_F(PumpTest, QuitMetByANestedPumpEndsTheOuterPumpToo) {
  std::optional<int> inner;
  platform.Post([&] { inner = PumpPendingMessages(platform); });
  platform.PostQuit(4);
  platform.Post([] {});

  EXPECT_EQ(PumpPendingMessages(platform), std::optional<int>(4));
  EXPECT_EQ(inner, std::optional<int>(4));
  EXPECT_EQ(platform.quitsPosted, (std::vector<int>{4, 4}));
  // Posted again, the quit waits behind the message that followed it, which the outer pump dispatches.
  EXPECT_EQ(platform.dispatched, 2);
  EXPECT_EQ(ProgramLoop(platform), (std::vector<std::string>{"quit 4"}));
}

}  // namespace
}  // namespace wordpluck::testing
