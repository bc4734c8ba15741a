/*
 * Makes each lock a std::mutex on the heap and uses its address, cast to an integer, as the
 * handle, so no table of locks is kept.
 */
#include "models/FakeLocks.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>

namespace wordpluck::testing {
inline namespace models {

namespace {
std::mutex* MutexOf(LockHandle lock) {
  return reinterpret_cast<std::mutex*>(static_cast<std::uintptr_t>(lock));
}
}  // namespace

FakeLocks::~FakeLocks() { EXPECT_EQ(live_.load(), 0) << "lock left undestroyed"; }

LockHandle FakeLocks::CreateLock() {
  auto* mutex = new (std::nothrow) std::mutex;
  // A failed allocation is answered with None and leaves live_ alone, so the count covers only
  // locks DestroyLock can delete.
  if (mutex == nullptr) return LockHandle::None;
  ++live_;
  return static_cast<LockHandle>(reinterpret_cast<std::uintptr_t>(mutex));
}

void FakeLocks::AcquireLock(LockHandle lock) { MutexOf(lock)->lock(); }

void FakeLocks::ReleaseLock(LockHandle lock) { MutexOf(lock)->unlock(); }

void FakeLocks::DestroyLock(LockHandle lock) {
  --live_;
  delete MutexOf(lock);
}

}  // namespace models
}  // namespace wordpluck::testing
