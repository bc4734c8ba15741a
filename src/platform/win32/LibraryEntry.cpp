// The library's entry point, around the C runtime's. What the statically linked runtime needs for the
// whole life of the library is set up before the runtime starts and released after it has shut down:
// the 32-bit unwind tables, and the thread-local storage of the runtime's per-thread exception state.
// So an unload gives back everything a load took, and an editor may load and unload the library any
// number of times.
#include <windows.h>

#include "platform/win32/FrameTables.h"
#include "platform/win32/ThreadStorage.h"

// The C runtime's entry point for a DLL.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE library, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI WordpluckEntry(HINSTANCE library, DWORD reason, LPVOID reserved) {
  using namespace wordpluck::win32;
  // A library whose exceptions could not be caught would end the editor at its first throw.
  if (reason == DLL_PROCESS_ATTACH && !RegisterFrameTables(library)) return FALSE;
  const BOOL result = DllMainCRTStartup(library, reason, reserved);
  if (reason == DLL_THREAD_DETACH) ReleaseThreadStorage();
  // The system passes no reserved pointer when the library is unloaded, one when the process ends; at
  // process exit another thread may have been ended holding the heap, and the process's end frees all.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    WithdrawFrameTables();
    ReleaseStorageSlot();
  }
  return result;
}
