// Threads, events, semaphores, a lock and the editor thread's waits over KERNEL32 and USER32.
#pragma once

#include "platform/ThreadService.h"

namespace wordpluck::win32 {

class Win32Threads : public virtual ThreadService {
 public:
  ThreadHandle StartLibraryThread(std::function<void()> work) override;
  void CancelSynchronousIo(ThreadHandle thread) override;
  void CloseThread(ThreadHandle thread) override;
  SyncHandle CreateEventW() override;
  void SetEvent(SyncHandle event) override;
  SyncHandle CreateSemaphoreW(std::int32_t maximum) override;
  void ReleaseSemaphore(SyncHandle semaphore, std::int32_t count) override;
  void WaitForObject(SyncHandle object) override;
  WaitEnd WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) override;
  void CloseObject(SyncHandle object) override;
  LockHandle CreateLock() override;
  void EnterLock(LockHandle lock) override;
  void LeaveLock(LockHandle lock) override;
  void DeleteLock(LockHandle lock) override;
};

}  // namespace wordpluck::win32
