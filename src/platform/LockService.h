// Locks, for the state that callers on two threads at once can reach: the editor may run each of its
// frames on a thread of its own, and every frame calls the plug-in.
#pragma once

#include "platform/Handles.h"

namespace wordpluck {

class LockService {
 public:
  virtual ~LockService() = default;
  // A new lock, free (an SRW lock): None when no memory is left for it. A lock is not recursive: the
  // thread that holds it must not acquire it again.
  virtual LockHandle CreateLock() = 0;
  // AcquireSRWLockExclusive: waits until no other thread holds the lock, then holds it.
  virtual void AcquireLock(LockHandle lock) = 0;
  // ReleaseSRWLockExclusive, by the thread that holds it.
  virtual void ReleaseLock(LockHandle lock) = 0;
  // Gives back a lock that nobody holds.
  virtual void DestroyLock(LockHandle lock) = 0;
};

// Holds a lock for its lifetime; a lock of None (none could be made) is no lock, and a caller on one
// thread is as safe without it.
class LockHeld {
 public:
  LockHeld(LockService& locks, LockHandle lock) : locks_(locks), lock_(lock) {
    if (lock_ != LockHandle::None) locks_.AcquireLock(lock_);
  }
  ~LockHeld() {
    if (lock_ != LockHandle::None) locks_.ReleaseLock(lock_);
  }
  LockHeld(const LockHeld&) = delete;
  LockHeld& operator=(const LockHeld&) = delete;

 private:
  LockService& locks_;
  LockHandle lock_;
};

}  // namespace wordpluck
