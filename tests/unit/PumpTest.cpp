// The message pump the tracker runs while the mouse button is held: it dispatches what waits, and a
// quit request it takes from the queue is put back for the program's own loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PluginHarness.h"

namespace wordpluck::testing {
namespace {

class PumpTest : public ::testing::Test, public PluginHarness {};

TEST(PumpCases, DispatchesWhatWaitsUpToAQuitAndPostsTheQuitAgain) {
  const struct {
    const char* queue;  // 'm' a message, a digit a quit with that exit code
    int dispatched;
    std::vector<int> quitsPosted;
    std::size_t left;
  } rows[] = {
      {"", 0, {}, 0}, {"mmm", 3, {}, 0}, {"5", 0, {5}, 1}, {"m5m", 1, {5}, 2}, {"0m", 0, {0}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.queue);
    PluginHarness h;
    for (const char* c = row.queue; *c != '\0'; ++c) {
      if (*c == 'm') {
        h.platform.Post([] {});
      } else {
        h.platform.PostQuit(*c - '0');
      }
    }
    h.app.PumpPendingMessages();
    EXPECT_EQ(h.platform.dispatched, row.dispatched);
    EXPECT_EQ(h.platform.quitsPosted, row.quitsPosted);
    EXPECT_EQ(h.platform.QueueLength(), row.left);
  }
}

TEST_F(PumpTest, MessagesPostedWhileDispatchingArePumpedToo) {
  std::vector<int> order;
  platform.Post([&] {
    order.push_back(1);
    platform.Post([&] { order.push_back(3); });
  });
  platform.Post([&] { order.push_back(2); });
  app.PumpPendingMessages();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(platform.QueueLength(), 0u);
}

TEST_F(PumpTest, QuitPostedAgainKeepsItsPlaceBehindTheMessagesAfterIt) {
  platform.PostQuit(9);
  platform.Post([] {});
  EXPECT_FALSE(app.PumpMessage());
  EXPECT_EQ(platform.quitsPosted, std::vector<int>{9});
  EXPECT_TRUE(app.PumpMessage()) << "the message behind the quit comes first";
  EXPECT_FALSE(app.PumpMessage());
  EXPECT_EQ(platform.quitsPosted, (std::vector<int>{9, 9}));
  EXPECT_EQ(platform.QueueLength(), 1u);
}

}  // namespace
}  // namespace wordpluck::testing
