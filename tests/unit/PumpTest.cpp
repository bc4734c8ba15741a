// The message pump the tracker runs while the mouse button is held: it dispatches what waits, and a
// quit request it takes from the queue is posted again for the program's own loop. It says which of
// the two ended it, so that the tracker waits for input only on an empty queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/PluginHarness.h"
#include "search/MessagePump.h"

namespace wordpluck::testing {
namespace {

class PumpTest : public ::testing::Test, public PluginHarness {};

// 'm' posts a message, a digit a quit with that exit code.
void Queue(FakePlatform& platform, const char* queue) {
  for (const char* c = queue; *c != '\0'; ++c) {
    if (*c == 'm') {
      platform.Post([] {});
    } else {
      platform.PostQuit(*c - '0');
    }
  }
}

TEST(PumpCases, DispatchesEverythingWaiting) {
  for (const char* queue : {"", "m", "mmm"}) {
    SCOPED_TRACE(queue);
    PluginHarness h;
    Queue(h.platform, queue);
    EXPECT_TRUE(PumpPendingMessages(h.platform)) << "the queue is empty";
    EXPECT_EQ(h.platform.dispatched, static_cast<int>(std::string(queue).size()));
    EXPECT_EQ(h.platform.QueueLength(), 0u);
    EXPECT_TRUE(h.platform.quitsPosted.empty());
  }
}

TEST(PumpCases, QuitTakenFromTheQueueStopsThePumpAndIsPostedAgain) {
  const struct {
    const char* queue;
    int exitCode;
  } rows[] = {{"5", 5}, {"m5", 5}, {"5m", 5}, {"m0m", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.queue);
    PluginHarness h;
    Queue(h.platform, row.queue);
    h.platform.calls.clear();
    EXPECT_FALSE(PumpPendingMessages(h.platform)) << "stopped at the quit";

    EXPECT_EQ(h.platform.quitsPosted, std::vector<int>{row.exitCode});
    const auto posted =
        std::find(h.platform.calls.begin(), h.platform.calls.end(), SeamCall::PostQuitMessage);
    ASSERT_NE(posted, h.platform.calls.end());
    EXPECT_EQ(posted + 1, h.platform.calls.end()) << "nothing more is pumped once the quit is taken";

    // The program's own loop still finds the quit, behind whatever is left.
    for (int step = 0; step < 10 && PumpMessage(h.platform); ++step) {
    }
    EXPECT_EQ(h.platform.quitsPosted, (std::vector<int>{row.exitCode, row.exitCode}));
    EXPECT_EQ(h.platform.dispatched,
              static_cast<int>(std::count(row.queue, row.queue + std::strlen(row.queue), 'm')));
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

TEST_F(PumpTest, OneStepAnswersFalseOnlyForAQuit) {
  platform.Post([] {});
  EXPECT_TRUE(PumpMessage(platform));
  EXPECT_TRUE(platform.quitsPosted.empty());
  platform.PostQuit(9);
  EXPECT_FALSE(PumpMessage(platform));
  EXPECT_EQ(platform.quitsPosted, std::vector<int>{9});
  EXPECT_EQ(platform.QueueLength(), 1u);
}

}  // namespace
}  // namespace wordpluck::testing
