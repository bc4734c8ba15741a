// The seven entry points the host calls. Each makes the library's module state current, unpacks its
// arguments and hands them to the application object. No C++ exception may cross into the host,
// which would end the editor: one that reaches an entry point is traced and the entry point returns
// its neutral result.
#include <windows.h>

#include "platform/win32/Framework.h"
#include "platform/win32/HandleCast.h"
#include "platform/win32/Win32Platform.h"
#include "plugin/PluginMain.h"

namespace {

// The adapter is defined before the application object, so it is constructed first and destroyed last.
wordpluck::win32::Win32Platform g_platform;
wordpluck::PluginMain theApp(g_platform);

wordpluck::WindowHandle ToHandle(HWND window) {
  return wordpluck::win32::FromNative<wordpluck::WindowHandle>(window);
}

template <typename Result, typename Call>
Result Guarded(const wchar_t* entry, Result neutral, Call call) noexcept {
  return wordpluck::win32::CallEntryPoint(
      neutral, call, [entry] { theApp.DebugPrint(L"%s: exception caught, call abandoned\n", entry); });
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) return wordpluck::win32::AttachLibrary(instance) ? TRUE : FALSE;
  // The system passes no reserved pointer when the library is unloaded, one when the process ends.
  if (reason == DLL_PROCESS_DETACH) wordpluck::win32::DetachLibrary(reserved == nullptr);
  return TRUE;
}

extern "C" {

void WINAPI OnCommand(HWND window) {
  Guarded(L"OnCommand", 0, [&] {
    theApp.OnCommand(ToHandle(window));
    return 0;
  });
}

BOOL WINAPI QueryStatus(HWND window, LPBOOL checked) {
  static_assert(sizeof(BOOL) == sizeof(std::int32_t), "BOOL is a 32-bit value");
  return Guarded(L"QueryStatus", BOOL{0}, [&] {
    return static_cast<BOOL>(theApp.QueryStatus(ToHandle(window), reinterpret_cast<std::int32_t*>(checked)));
  });
}

void WINAPI OnEvents(HWND window, UINT events, LPARAM value) {
  Guarded(L"OnEvents", 0, [&] {
    theApp.OnEvents(ToHandle(window), events, value);
    return 0;
  });
}

UINT WINAPI GetMenuTextID() {
  return Guarded(L"GetMenuTextID", UINT{0}, [] { return static_cast<UINT>(theApp.GetMenuTextID()); });
}

UINT WINAPI GetStatusMessageID() {
  return Guarded(L"GetStatusMessageID", UINT{0},
                 [] { return static_cast<UINT>(theApp.GetStatusMessageID()); });
}

UINT WINAPI GetBitmapID() {
  return Guarded(L"GetBitmapID", UINT{0}, [] { return static_cast<UINT>(theApp.GetBitmapID()); });
}

LRESULT WINAPI PlugInProc(HWND window, UINT request, WPARAM wParam, LPARAM lParam) {
  return Guarded(L"PlugInProc", LRESULT{0}, [&] {
    return static_cast<LRESULT>(theApp.PlugInProc(ToHandle(window), request, wParam, lParam));
  });
}

}  // extern "C"
