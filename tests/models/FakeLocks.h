// Locks for the unit tests: std::mutex, which holds as an SRW lock taken exclusively does, so that a
// test may call the plug-in from two threads at once. A lock made and not destroyed fails the running
// test when the fake goes.
#pragma once

#include <atomic>

#include "platform/LockService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeLocks : public virtual LockService {
 public:
  ~FakeLocks() override;

  // Locks made and not destroyed yet.
  int LiveLocks() const { return live_; }

  LockHandle CreateLock() override;
  void AcquireLock(LockHandle lock) override;
  void ReleaseLock(LockHandle lock) override;
  void DestroyLock(LockHandle lock) override;

 private:
  std::atomic<int> live_{0};
};

}  // namespace models
}  // namespace wordpluck::testing
