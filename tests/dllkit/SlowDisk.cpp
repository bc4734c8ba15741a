/*
 * Delays directory enumeration through a static hook, which finds its object, and the saved
 * import, through active_.
 */
#include "dllkit/SlowDisk.h"

namespace wordpluck::dllkit {

SlowDisk* SlowDisk::active_ = nullptr;

SlowDisk::SlowDisk(HMODULE module)
    : patch_(module, "kernel32.dll", "FindNextFileW", reinterpret_cast<void*>(&SlowDisk::FindNextFileW)) {
  active_ = this;
}

SlowDisk::~SlowDisk() { active_ = nullptr; }

BOOL WINAPI SlowDisk::FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
  using Fn = BOOL(WINAPI*)(HANDLE, LPWIN32_FIND_DATAW);
  // Waits before the system's call, so nothing runs between that call and the caller's
  // GetLastError.
  Sleep(1);
  return reinterpret_cast<Fn>(active_->patch_.original())(search, data);
}

}  // namespace wordpluck::dllkit
