// All that the loader and the host call: the library's entry point, around the C runtime's, and the
// seven entry points of the host.
//
// Nothing of the application runs under the loader lock. At attach the entry point keeps the module
// handle and starts the runtime; the application object is made by the first call of the host, on its
// user-interface thread. At FreeLibrary the application object goes, then the runtime shuts down and
// the runtime pieces give back what they hold; at process exit the entry point returns at once:
// another thread may have been ended holding the heap, and the process's end frees all.
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "dll/EntryGuard.h"
#include "dll/runtime/Runtime.h"
#include "platform/win32/HandleCast.h"
#include "platform/win32/Win32Platform.h"
#include "plugin/PluginMain.h"

// The C runtime's entry point for a DLL.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE library, DWORD reason, LPVOID reserved);

namespace {

using wordpluck::PluginMain;
using wordpluck::win32::Win32Platform;

HINSTANCE g_module = nullptr;
// Made by the first entry-point call and destroyed at FreeLibrary, never by the runtime: a static object
// would be made under the loader lock and destroyed at process exit as well.
Win32Platform* g_platform = nullptr;
PluginMain* g_app = nullptr;
// Each frame of the editor may run on a thread of its own: two first calls at once make one
// application object, the second waiting for the first.
SRWLOCK g_making = SRWLOCK_INIT;

class MakingHeld {
 public:
  MakingHeld() { ::AcquireSRWLockExclusive(&g_making); }
  ~MakingHeld() { ::ReleaseSRWLockExclusive(&g_making); }
  MakingHeld(const MakingHeld&) = delete;
  MakingHeld& operator=(const MakingHeld&) = delete;
};

// The application object, made at the first call that needs it. The unwinding is prepared first, while
// memory is there.
PluginMain& Application() {
  const MakingHeld held;
  if (g_app == nullptr) {
    wordpluck::runtime::PrepareUnwinding();
    if (g_platform == nullptr)
      g_platform = new Win32Platform(wordpluck::win32::FromNative<wordpluck::ModuleHandle>(g_module));
    g_app = new PluginMain(*g_platform);
  }
  return *g_app;
}

void DestroyApplication() {
  delete g_app;
  g_app = nullptr;
  delete g_platform;
  g_platform = nullptr;
}

// An exception abandons the call: traced through the application object, or straight to the debugger
// output when it is the application object that could not be made.
template <typename Result, typename Call>
Result Guarded(const wchar_t* entry, Result neutral, Call call) noexcept {
  return wordpluck::dll::CallEntryPoint(
      neutral, [&call] { return call(Application()); },
      [entry] {
        static constexpr wchar_t kAbandoned[] = L": exception caught, call abandoned\n";
        if (g_app != nullptr) {
          g_app->DebugPrint(L"%s: exception caught, call abandoned\n", entry);
          g_app->FlushDebugWindow();
          return;
        }
        wchar_t line[64] = {};
        std::wcsncpy(line, entry, 24);
        std::wcsncat(line, kAbandoned, 63 - std::wcslen(line));
        ::OutputDebugStringW(line);
      });
}

wordpluck::WindowHandle ToHandle(HWND window) {
  return wordpluck::win32::FromNative<wordpluck::WindowHandle>(window);
}

}  // namespace

extern "C" BOOL WINAPI WordpluckEntry(HINSTANCE library, DWORD reason, LPVOID reserved) {
  namespace runtime = wordpluck::runtime;
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      g_module = library;
      if (!DllMainCRTStartup(library, reason, reserved)) return FALSE;
      // A library whose exceptions could not be caught would end the editor at its first throw. The
      // system sends the detach that undoes the attach.
      return runtime::FrameTablesRegistered() ? TRUE : FALSE;
    case DLL_THREAD_DETACH: {
      const BOOL result = DllMainCRTStartup(library, reason, reserved);
      runtime::ReleaseThreadStorage();
      return result;
    }
    case DLL_PROCESS_DETACH:
      // The system passes no reserved pointer when the library is unloaded, one when the process ends.
      if (reserved != nullptr) return TRUE;
      DestroyApplication();
      DllMainCRTStartup(library, reason, reserved);
      runtime::ReleaseRuntime();
      runtime::WithdrawFrameTables();
      runtime::ReleaseStorageSlot();
      g_module = nullptr;
      return TRUE;
    default:
      return DllMainCRTStartup(library, reason, reserved);
  }
}

extern "C" {

void WINAPI OnCommand(HWND window) {
  Guarded(L"OnCommand", 0, [&](PluginMain& app) {
    app.OnCommand(ToHandle(window));
    return 0;
  });
}

BOOL WINAPI QueryStatus(HWND window, LPBOOL checked) {
  static_assert(sizeof(BOOL) == sizeof(std::int32_t), "BOOL is a 32-bit value");
  return Guarded(L"QueryStatus", BOOL{0}, [&](PluginMain& app) {
    return static_cast<BOOL>(app.QueryStatus(ToHandle(window), reinterpret_cast<std::int32_t*>(checked)));
  });
}

void WINAPI OnEvents(HWND window, UINT events, LPARAM value) {
  Guarded(L"OnEvents", 0, [&](PluginMain& app) {
    app.OnEvents(ToHandle(window), events, value);
    return 0;
  });
}

UINT WINAPI GetMenuTextID() {
  return Guarded(L"GetMenuTextID", UINT{0},
                 [](PluginMain& app) { return static_cast<UINT>(app.GetMenuTextID()); });
}

UINT WINAPI GetStatusMessageID() {
  return Guarded(L"GetStatusMessageID", UINT{0},
                 [](PluginMain& app) { return static_cast<UINT>(app.GetStatusMessageID()); });
}

UINT WINAPI GetBitmapID() {
  return Guarded(L"GetBitmapID", UINT{0},
                 [](PluginMain& app) { return static_cast<UINT>(app.GetBitmapID()); });
}

LRESULT WINAPI PlugInProc(HWND window, UINT request, WPARAM wParam, LPARAM lParam) {
  return Guarded(L"PlugInProc", LRESULT{0}, [&](PluginMain& app) {
    return static_cast<LRESULT>(app.PlugInProc(ToHandle(window), request, wParam, lParam));
  });
}

}  // extern "C"
