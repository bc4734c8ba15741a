// Threads, events, semaphores, a lock and the editor thread's waits over KERNEL32 and USER32.
#pragma once

#include "platform/ThreadService.h"
#include "platform/win32/Win32Locks.h"

namespace wordpluck::win32 {

// Starts library threads and makes events and semaphores, whose handles the caller must close:
// CloseThread for a thread, CloseObject for the others. Events reset themselves, so one SetEvent
// releases one waiter, and semaphores start at zero. Locking is inherited from Win32Locks.
class Win32Threads : public virtual ThreadService, public Win32Locks {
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
};

}  // namespace wordpluck::win32
