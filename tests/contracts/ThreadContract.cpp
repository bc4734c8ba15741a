// The seam's contract, held alike against the fake and the system. Threads, events, semaphores, the
// lock and the editor thread's wait: what the folder walk's listing threads rely on.
#include <atomic>
#include <memory>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(ThreadContract)

namespace {

// A thread runs its work and destroys it before it ends: what the work held is given back.
TEST_P(ThreadContract, ThreadRunsItsWorkAndThenDestroysIt) {
  ThreadService& threads = platform();
  const SyncHandle done = threads.CreateEventW();
  ASSERT_NE(done, SyncHandle::None);
  auto held = std::make_shared<int>(7);
  std::atomic<int> seen{0};
  const ThreadHandle thread = threads.StartLibraryThread([&threads, &seen, done, held] {
    seen = *held;
    threads.SetEvent(done);
  });
  ASSERT_NE(thread, ThreadHandle::None);
  threads.WaitForObject(done);
  EXPECT_EQ(seen, 7);
  for (int tries = 0; held.use_count() > 1 && tries < 500; ++tries)
    threads.WaitForObjectOrSentMessage(done, 10);
  EXPECT_EQ(held.use_count(), 1) << "the work was not destroyed";
  threads.CancelSynchronousIo(thread);  // a thread in no call, or one that has ended: nothing happens
  threads.CloseThread(thread);
  threads.CloseObject(done);
}

// An auto-reset event ends one wait per signal; a wait with nothing signalled runs out.
TEST_P(ThreadContract, EventEndsOneWaitPerSignalAndAWaitRunsOutWithout) {
  ThreadService& threads = platform();
  const SyncHandle event = threads.CreateEventW();
  ASSERT_NE(event, SyncHandle::None);
  EXPECT_EQ(threads.WaitForObjectOrSentMessage(event, 20), WaitEnd::TimedOut);
  threads.SetEvent(event);
  threads.SetEvent(event);
  EXPECT_EQ(threads.WaitForObjectOrSentMessage(event, 20), WaitEnd::Signalled);
  EXPECT_EQ(threads.WaitForObjectOrSentMessage(event, 20), WaitEnd::TimedOut) << "a signal was kept twice";
  threads.CloseObject(event);
}

// A semaphore ends as many waits as it was released by; the lock lets one thread in at a time.
TEST_P(ThreadContract, SemaphoreCountsAndLockExcludes) {
  ThreadService& threads = platform();
  const SyncHandle semaphore = threads.CreateSemaphoreW(100);
  const SyncHandle done = threads.CreateEventW();
  const LockHandle lock = threads.CreateLock();
  ASSERT_NE(semaphore, SyncHandle::None);
  ASSERT_NE(lock, LockHandle::None);
  int counter = 0;  // under the lock
  constexpr int kThreads = 3;
  constexpr int kRounds = 2000;
  std::atomic<int> finished{0};
  ThreadHandle started[kThreads] = {};
  for (ThreadHandle& thread : started) {
    thread = threads.StartLibraryThread([&] {
      threads.WaitForObject(semaphore);
      for (int i = 0; i < kRounds; ++i) {
        threads.AcquireLock(lock);
        const int read = counter;
        counter = read + 1;
        threads.ReleaseLock(lock);
      }
      if (++finished == kThreads) threads.SetEvent(done);
    });
    ASSERT_NE(thread, ThreadHandle::None);
  }
  threads.ReleaseSemaphore(semaphore, kThreads);
  threads.WaitForObject(done);
  threads.AcquireLock(lock);
  EXPECT_EQ(counter, kThreads * kRounds);
  threads.ReleaseLock(lock);
  // The threads may still be ending: they touch nothing of this test's after their last count.
  for (int tries = 0; tries < 20; ++tries) threads.WaitForObjectOrSentMessage(done, 10);
  for (const ThreadHandle thread : started) threads.CloseThread(thread);
  threads.DestroyLock(lock);
  threads.CloseObject(done);
  threads.CloseObject(semaphore);
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
