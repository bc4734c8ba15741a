#include "platform/win32/Win32Threads.h"

#include <windows.h>

#include <memory>
#include <new>
#include <utility>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {

// What a thread of the library starts with: its work and the reference on the library it ends with.
struct LibraryThreadStart {
  std::function<void()> work;
  HMODULE library;
};

// Runs the work and destroys it while the library is surely mapped, then gives the reference back and
// ends the thread in one call, which returns to no code of the library: an unload that came while the
// work ran takes effect only now.
DWORD WINAPI RunLibraryThread(void* parameter) {
  HMODULE library = nullptr;
  {
    std::unique_ptr<LibraryThreadStart> start(static_cast<LibraryThreadStart*>(parameter));
    library = start->library;
    try {
      start->work();
    } catch (...) {  // an exception leaving a thread's routine would end the editor
    }
  }
  ::FreeLibraryAndExitThread(library, 0);
}

}  // namespace

ThreadHandle Win32Threads::StartLibraryThread(std::function<void()> work) {
  HMODULE library = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&RunLibraryThread), &library))
    return ThreadHandle::None;
  auto* start = new (std::nothrow) LibraryThreadStart{std::move(work), library};
  HANDLE thread =
      start == nullptr ? nullptr : ::CreateThread(nullptr, 0, &RunLibraryThread, start, 0, nullptr);
  if (thread == nullptr) {
    delete start;
    ::FreeLibrary(library);
    return ThreadHandle::None;
  }
  return FromNative<ThreadHandle>(thread);
}

void Win32Threads::CancelSynchronousIo(ThreadHandle thread) {
  ::CancelSynchronousIo(ToNative<HANDLE>(thread));
}

void Win32Threads::CloseThread(ThreadHandle thread) { ::CloseHandle(ToNative<HANDLE>(thread)); }

SyncHandle Win32Threads::CreateEventW() {
  return FromNative<SyncHandle>(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

void Win32Threads::SetEvent(SyncHandle event) { ::SetEvent(ToNative<HANDLE>(event)); }

SyncHandle Win32Threads::CreateSemaphoreW(std::int32_t maximum) {
  return FromNative<SyncHandle>(::CreateSemaphoreW(nullptr, 0, maximum, nullptr));
}

void Win32Threads::ReleaseSemaphore(SyncHandle semaphore, std::int32_t count) {
  ::ReleaseSemaphore(ToNative<HANDLE>(semaphore), count, nullptr);
}

void Win32Threads::WaitForObject(SyncHandle object) {
  ::WaitForSingleObject(ToNative<HANDLE>(object), INFINITE);
}

WaitEnd Win32Threads::WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) {
  HANDLE handle = ToNative<HANDLE>(object);
  switch (::MsgWaitForMultipleObjectsEx(1, &handle, milliseconds, QS_SENDMESSAGE, 0)) {
    case WAIT_OBJECT_0:
      return WaitEnd::Signalled;
    case WAIT_OBJECT_0 + 1:
      return WaitEnd::SentMessage;
    default:
      return WaitEnd::TimedOut;
  }
}

void Win32Threads::CloseObject(SyncHandle object) { ::CloseHandle(ToNative<HANDLE>(object)); }

}  // namespace wordpluck::win32
