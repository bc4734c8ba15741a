// The 32-bit unwind tables (Runtime.h says why the library takes their registration over). The
// start-up code, as the runtime starts, asks whether the toolchain's shared runtime is in the process
// (GetModuleHandleA of its file name) and registers the image's tables with that DLL's unwinder if it
// is, with the library's own (__register_frame_info) if not. The library answers the start-up code
// that the shared runtime is not there, so the tables always go to the library's own unwinder, and the
// start-up code's registration, redirected here at link time, keeps the start-up code's own pointer to
// the tables for the withdrawal at unload.
//
// The unwinder's registry makes a lock (a semaphore) at its first registration and never closes it:
// the one registration there is goes through here, so the semaphore is noted as it is made, and
// closed at unload.
#include <windows.h>

#include "dll/runtime/Runtime.h"

#if defined(__i386__)

#include <cstring>

namespace {

// The file name under which the start-up code looks for the toolchain's shared runtime.
constexpr char kSharedRuntime[] = "libgcc_s_dw2-1.dll";

using GetModuleHandleCall = HMODULE(WINAPI*)(LPCSTR);
using CreateSemaphoreCall = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);

const void* g_frames = nullptr;  // the registered tables, null when none are
bool g_noting = false;           // semaphores made now are the registry's
HANDLE g_registryLock = nullptr;

}  // namespace

extern "C" {

// The unwinder's own registration, under the names the link gives them.
void __real___register_frame_info(const void* frames, void* registration);
void* __real___deregister_frame_info(const void* frames);

// What the start-up code calls as the runtime starts: frames is the start of the image's tables,
// registration the start-up code's record of them.
void __wrap___register_frame_info(const void* frames, void* registration) {
  if (g_frames != nullptr || frames == nullptr) return;
  g_noting = true;
  __real___register_frame_info(frames, registration);
  g_noting = false;
  g_frames = frames;
}

// What the start-up code calls as the runtime shuts down: the library withdraws the tables itself,
// after the runtime has shut down, and only at unload (WithdrawFrameTables).
void* __wrap___deregister_frame_info(const void*) { return nullptr; }

// The system's GetModuleHandleA, and the library's import of it, which the start-up code's call
// reaches: the shared runtime is never found.
extern GetModuleHandleCall g_systemGetModuleHandleA __asm__("___real__imp__GetModuleHandleA@4");
HMODULE WINAPI GetModuleHandleOwnRuntime(LPCSTR name) {
  if (name != nullptr && std::strcmp(name, kSharedRuntime) == 0) return nullptr;
  return g_systemGetModuleHandleA(name);
}
extern GetModuleHandleCall g_importedGetModuleHandleA __asm__("___wrap__imp__GetModuleHandleA@4");
GetModuleHandleCall g_importedGetModuleHandleA = &GetModuleHandleOwnRuntime;

// The system's CreateSemaphoreW, and the library's import of it, which every call of the library's
// code reaches; the registry's semaphore is noted.
extern CreateSemaphoreCall g_systemCreateSemaphore __asm__("___real__imp__CreateSemaphoreW@16");
HANDLE WINAPI CreateSemaphoreNoted(LPSECURITY_ATTRIBUTES security, LONG initial, LONG largest, LPCWSTR name) {
  HANDLE semaphore = g_systemCreateSemaphore(security, initial, largest, name);
  if (g_noting && g_registryLock == nullptr) g_registryLock = semaphore;
  return semaphore;
}
extern CreateSemaphoreCall g_importedCreateSemaphore __asm__("___wrap__imp__CreateSemaphoreW@16");
CreateSemaphoreCall g_importedCreateSemaphore = &CreateSemaphoreNoted;

}  // extern "C"

namespace wordpluck::runtime {

bool FrameTablesRegistered() { return g_frames != nullptr; }

void WithdrawFrameTables() {
  if (g_frames != nullptr) __real___deregister_frame_info(g_frames);
  g_frames = nullptr;
  if (g_registryLock != nullptr) ::CloseHandle(g_registryLock);
  g_registryLock = nullptr;
}

}  // namespace wordpluck::runtime

#else  // the 64-bit system finds the unwind tables itself

namespace wordpluck::runtime {

bool FrameTablesRegistered() { return true; }
void WithdrawFrameTables() {}

}  // namespace wordpluck::runtime

#endif
