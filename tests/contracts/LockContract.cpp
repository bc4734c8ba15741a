// The seam's contract, held alike against the fake and the system. Locks: one thread at a time holds
// one, and a thread that wants it waits until the holder lets it go.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(LockContract)

namespace {

TEST_P(LockContract, TwoThreadsNeverHoldItAtOnce) {
  const LockHandle lock = platform().CreateLock();
  ASSERT_NE(lock, LockHandle::None);
  constexpr int kRounds = 2000;
  int counter = 0;             // changed only under the lock, by a read and a write apart
  std::atomic<int> inside{0};  // threads holding the lock now
  std::atomic<bool> overlapped{false};
  const auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      const LockHeld held(platform(), lock);
      if (++inside != 1) overlapped = true;
      const int seen = counter;
      if ((i & 63) == 0) std::this_thread::yield();
      counter = seen + 1;
      --inside;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  platform().DestroyLock(lock);

  EXPECT_FALSE(overlapped.load());
  EXPECT_EQ(counter, 4 * kRounds);
}

TEST_P(LockContract, AThreadThatWantsItWaitsForTheHolder) {
  const LockHandle lock = platform().CreateLock();
  ASSERT_NE(lock, LockHandle::None);
  std::atomic<bool> taken{false};
  platform().AcquireLock(lock);
  std::thread other([&] {
    const LockHeld held(platform(), lock);
    taken = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(taken.load()) << "the other thread took a lock this one holds";
  platform().ReleaseLock(lock);
  other.join();
  EXPECT_TRUE(taken.load());

  // Free again: this thread takes it at once.
  platform().AcquireLock(lock);
  platform().ReleaseLock(lock);
  platform().DestroyLock(lock);
}

}  // namespace
}  // namespace contracts
}  // namespace wordpluck::testing
