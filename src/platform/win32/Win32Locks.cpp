#include "platform/win32/Win32Locks.h"

#include <windows.h>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

// An SRW lock needs no release of its own: its memory is all there is to give back.
LockHandle Win32Locks::CreateLock() {
  void* memory = ::HeapAlloc(::GetProcessHeap(), 0, sizeof(SRWLOCK));
  if (memory == nullptr) return LockHandle::None;
  const auto lock = static_cast<PSRWLOCK>(memory);
  ::InitializeSRWLock(lock);
  return FromNative<LockHandle>(lock);
}

void Win32Locks::AcquireLock(LockHandle lock) { ::AcquireSRWLockExclusive(ToNative<PSRWLOCK>(lock)); }

void Win32Locks::ReleaseLock(LockHandle lock) { ::ReleaseSRWLockExclusive(ToNative<PSRWLOCK>(lock)); }

void Win32Locks::DestroyLock(LockHandle lock) { ::HeapFree(::GetProcessHeap(), 0, ToNative<PSRWLOCK>(lock)); }

}  // namespace wordpluck::win32
