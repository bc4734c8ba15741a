// Threads, events, semaphores and locks for the unit tests, over the standard library's: real threads,
// so that the walk's listing threads run at once as they do on Windows. Every thread the plug-in
// started is joined by JoinThreads, which the fake platform calls before it goes, so that no thread
// outlives the models it calls. The waits of the editor's thread are the fake system's (its clock).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "models/FakeLocks.h"
#include "platform/ThreadService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeThreads : public virtual ThreadService, public FakeLocks {
 public:
  ~FakeThreads() override;

  // Waits for every thread started so far to end. Called on the thread that started them.
  void JoinThreads();
  int threadsStarted() const;
  int LiveObjects() const;              // events, semaphores, locks and thread handles not closed
  std::vector<ThreadHandle> cancelled;  // every CancelSynchronousIo, in order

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

 protected:
  // Waits up to milliseconds of real time for the object: true when it was signalled (an event's
  // signal, or one of a semaphore's count, taken).
  bool WaitReal(SyncHandle object, std::uint32_t milliseconds);

 private:
  struct Object {
    bool event = false;
    std::int32_t count = 0;  // an event: 1 while signalled
    std::int32_t maximum = 1;
  };
  Object& ObjectOf(SyncHandle handle);

  mutable std::mutex mutex_;
  std::condition_variable signalled_;
  std::map<std::uintptr_t, Object> objects_;
  std::map<std::uintptr_t, bool> threadHandles_;  // open handles
  std::vector<std::thread> threads_;
  std::uintptr_t next_ = 0x7000;
  int started_ = 0;
};

}  // namespace models
}  // namespace wordpluck::testing
