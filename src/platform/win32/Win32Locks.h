// Locks over Win32: slim reader/writer locks, taken exclusively, in memory of the process heap.
#pragma once

#include "platform/LockService.h"

namespace wordpluck::win32 {

class Win32Locks : public virtual LockService {
 public:
  LockHandle CreateLock() override;
  void AcquireLock(LockHandle lock) override;
  void ReleaseLock(LockHandle lock) override;
  void DestroyLock(LockHandle lock) override;
};

}  // namespace wordpluck::win32
