// The 32-bit unwinder that the library links finds a function's unwind table only in the tables
// registered with it. The C runtime's start-up code would register them, but with the toolchain's
// shared runtime instead whenever that DLL is in the process already (loaded by another plug-in, say):
// the library's own unwinder then knew no table, and the first exception thrown ended the editor. So
// the library registers its .eh_frame section itself before the C runtime starts, and the start-up
// code's registration, redirected here at link time, does nothing.
//
// The unwinder's registry makes a lock (a semaphore) at its first registration and never closes it:
// that first registration is ours, so the semaphore is noted as it is made, and closed at unload.
#include "platform/win32/FrameTables.h"

#if defined(__i386__)

#include <cstring>

namespace {

using CreateSemaphoreCall = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);

const void* g_frames = nullptr;               // the registered section, null when none is
alignas(void*) char g_registration[64] = {};  // the unwinder's record of it, 24 bytes in this runtime
bool g_noting = false;                        // semaphores made now are the registry's
HANDLE g_registryLock = nullptr;

// The start of the image's .eh_frame section, whose name an image keeps to 8 characters.
const void* FrameSection(HINSTANCE library) {
  const auto* base = reinterpret_cast<const unsigned char*>(library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section)
    if (std::memcmp(section->Name, ".eh_fram", IMAGE_SIZEOF_SHORT_NAME) == 0)
      return base + section->VirtualAddress;
  return nullptr;
}

}  // namespace

extern "C" {

// The unwinder's own registration, under the names the link gives them.
void __real___register_frame_info(const void* frames, void* registration);
void* __real___deregister_frame_info(const void* frames);

// What the C runtime's start-up and shut-down code call: the library does both itself.
void __wrap___register_frame_info(const void*, void*) {}
void* __wrap___deregister_frame_info(const void*) { return nullptr; }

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

namespace wordpluck::win32 {

bool RegisterFrameTables(HINSTANCE library) {
  g_frames = FrameSection(library);
  if (g_frames == nullptr) return false;
  g_noting = true;
  __real___register_frame_info(g_frames, g_registration);
  g_noting = false;
  return true;
}

void WithdrawFrameTables() {
  if (g_frames != nullptr) __real___deregister_frame_info(g_frames);
  g_frames = nullptr;
  if (g_registryLock != nullptr) ::CloseHandle(g_registryLock);
  g_registryLock = nullptr;
}

}  // namespace wordpluck::win32

#endif  // __i386__
