// Threads, the kernel objects they wait on, the locks they share data under, and the waits of the editor's
// thread beside its queue (KERNEL32, USER32), for the folder walk that lists several folders at once away
// from the editor's thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/LockService.h"

namespace wordpluck {

enum class ThreadHandle : std::uintptr_t { None = 0 };
enum class SyncHandle : std::uintptr_t { None = 0 };  // an event or a semaphore

// How a wait of the editor's thread ended.
enum class WaitEnd {
  Signalled,    // the object was signalled
  SentMessage,  // another thread or program sent the thread's windows a message
  TimedOut,
};

class ThreadService : public virtual LockService {
 public:
  virtual ~ThreadService() = default;
  // GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) on this library, then CreateThread of
  // a routine that runs work, destroys it and ends with FreeLibraryAndExitThread on that reference, so
  // that the library stays mapped while work runs and none of it runs afterwards: the thread, or None
  // when it could not start (work is then destroyed unrun and the reference given back).
  virtual ThreadHandle StartLibraryThread(std::function<void()> work) = 0;
  // CancelSynchronousIo: the call the thread waits in on a device ends, failing, where its driver
  // allows; nothing when the thread waits in none.
  virtual void CancelSynchronousIo(ThreadHandle thread) = 0;
  // CloseHandle of a thread: the thread goes on as it was.
  virtual void CloseThread(ThreadHandle thread) = 0;
  // CreateEventW, auto-reset, not signalled, no name: None on failure.
  virtual SyncHandle CreateEventW() = 0;
  // SetEvent: the event is signalled until one wait takes it.
  virtual void SetEvent(SyncHandle event) = 0;
  // CreateSemaphoreW, count 0, at most maximum, no name: None on failure.
  virtual SyncHandle CreateSemaphoreW(std::int32_t maximum) = 0;
  // ReleaseSemaphore by count: that many more waits end.
  virtual void ReleaseSemaphore(SyncHandle semaphore, std::int32_t count) = 0;
  // WaitForSingleObject with no time limit.
  virtual void WaitForObject(SyncHandle object) = 0;
  // MsgWaitForMultipleObjectsEx on the one object for up to milliseconds, QS_SENDMESSAGE, no flags:
  // ends when the object is signalled (taking an event), when a message is sent to the thread's
  // windows, or when the time runs out. Posted messages and input do not end it.
  virtual WaitEnd WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) = 0;
  // CloseHandle of an event or a semaphore.
  virtual void CloseObject(SyncHandle object) = 0;
};

}  // namespace wordpluck
