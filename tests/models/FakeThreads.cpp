/*
 * Runs the work on real std::thread objects and models events and semaphores as counts in one map.
 * One mutex guards the tables, and one condition variable wakes the waiters of all objects:
 * setting or releasing raises a count, and WaitReal takes one from it. Thread handles are only
 * numbers, kept apart from the threads themselves, so closing a handle does not end or join its
 * thread.
 */
#include "models/FakeThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

namespace wordpluck::testing {
inline namespace models {

FakeThreads::~FakeThreads() {
  // Joining comes first, since a running thread may still close objects or locks and would upset
  // the count below.
  JoinThreads();
  EXPECT_EQ(LiveObjects(), 0) << "a thread, event, semaphore or lock was never closed";
}

void FakeThreads::JoinThreads() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    // The list is moved out under the mutex and joined without it. Threads still running need
    // mutex_ to signal, wait or close, so joining while holding it could block forever.
    threads.swap(threads_);
  }
  for (std::thread& thread : threads) thread.join();
}

int FakeThreads::threadsStarted() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return started_;
}

int FakeThreads::LiveObjects() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return static_cast<int>(objects_.size() + threadHandles_.size()) + LiveLocks();
}

ThreadHandle FakeThreads::StartLibraryThread(std::function<void()> work) {
  const std::lock_guard<std::mutex> hold(mutex_);
  const std::uintptr_t id = next_++;
  threadHandles_[id] = true;
  ++started_;
  threads_.emplace_back([work = std::move(work)]() mutable {
    work();
    work = nullptr;  // destroyed before the thread ends, as the library's threads do
  });
  return static_cast<ThreadHandle>(id);
}

void FakeThreads::CancelSynchronousIo(ThreadHandle thread) {
  const std::lock_guard<std::mutex> hold(mutex_);
  EXPECT_EQ(threadHandles_.count(static_cast<std::uintptr_t>(thread)), 1u) << "cancelled a closed thread";
  cancelled.push_back(thread);
}

void FakeThreads::CloseThread(ThreadHandle thread) {
  const std::lock_guard<std::mutex> hold(mutex_);
  EXPECT_EQ(threadHandles_.erase(static_cast<std::uintptr_t>(thread)), 1u) << "thread closed twice";
}

SyncHandle FakeThreads::CreateEventW() {
  const std::lock_guard<std::mutex> hold(mutex_);
  // Threads and objects draw on the same counter. The offset sets their numbers apart: the first
  // number, 0x7000, would give an object the handle 0x17000.
  const std::uintptr_t id = next_++ + 0x10000;
  objects_[id] = Object{true, 0, 1};
  return static_cast<SyncHandle>(id);
}

SyncHandle FakeThreads::CreateSemaphoreW(std::int32_t maximum) {
  const std::lock_guard<std::mutex> hold(mutex_);
  const std::uintptr_t id = next_++ + 0x10000;
  objects_[id] = Object{false, 0, maximum};
  return static_cast<SyncHandle>(id);
}

FakeThreads::Object& FakeThreads::ObjectOf(SyncHandle handle) {
  const auto found = objects_.find(static_cast<std::uintptr_t>(handle));
  EXPECT_NE(found, objects_.end()) << "no such event or semaphore";
  static Object none;
  return found == objects_.end() ? none : found->second;
}

void FakeThreads::SetEvent(SyncHandle event) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Set to 1 and not added to, so an event set twice before a wait lets only one wait through.
    ObjectOf(event).count = 1;
  }
  // Waiters for different objects share signalled_, so all are woken and each checks its own
  // object. Waking just one could pick a thread waiting for something else.
  signalled_.notify_all();
}

void FakeThreads::ReleaseSemaphore(SyncHandle semaphore, std::int32_t count) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    Object& object = ObjectOf(semaphore);
    EXPECT_LE(object.count + count, object.maximum) << "semaphore released past its maximum";
    object.count += count;
  }
  signalled_.notify_all();
}

bool FakeThreads::WaitReal(SyncHandle object, std::uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(mutex_);
  const auto ready = [&] { return ObjectOf(object).count > 0; };
  if (!signalled_.wait_for(hold, std::chrono::milliseconds(milliseconds), ready)) return false;
  // Still under the mutex held when the count was seen above 0, so two waiters cannot take the
  // same signal. For an event this brings the count back to 0, which resets it.
  --ObjectOf(object).count;
  return true;
}

void FakeThreads::WaitForObject(SyncHandle object) {
  // Waits in turns of a second with no overall limit, so it returns only once the object has been
  // signalled.
  while (!WaitReal(object, 1000)) {
  }
}

WaitEnd FakeThreads::WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) {
  return WaitReal(object, milliseconds) ? WaitEnd::Signalled : WaitEnd::TimedOut;
}

void FakeThreads::CloseObject(SyncHandle object) {
  const std::lock_guard<std::mutex> hold(mutex_);
  EXPECT_EQ(objects_.erase(static_cast<std::uintptr_t>(object)), 1u) << "closed twice";
}

}  // namespace models
}  // namespace wordpluck::testing
