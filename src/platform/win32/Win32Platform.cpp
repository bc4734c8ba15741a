#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include <clocale>

#include "platform/win32/Framework.h"
#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

std::intptr_t Win32Platform::SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
  return ::SendMessageA(ToNative<HWND>(window), message, wParam, lParam);
}

bool Win32Platform::PeekMessageA() {
  MSG msg;
  return ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

bool Win32Platform::WaitForInput(std::uint32_t milliseconds) {
  return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
         WAIT_OBJECT_0;
}

bool Win32Platform::GetAndDispatchMessage(int& exitCode) {
  MSG msg;
  // GetMessageA answers 0 for WM_QUIT and -1 on failure; neither is dispatched.
  const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) {
    exitCode = static_cast<int>(msg.wParam);
    return false;
  }
  if (got > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return true;
}

void Win32Platform::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

std::uint16_t Win32Platform::GetKeyState(int virtualKey) {
  return static_cast<std::uint16_t>(::GetKeyState(virtualKey));
}

MemoryHandle Win32Platform::GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
  return FromNative<MemoryHandle>(::GlobalAlloc(flags, bytes));
}

void* Win32Platform::GlobalLock(MemoryHandle block) { return ::GlobalLock(ToNative<HGLOBAL>(block)); }

void Win32Platform::GlobalUnlock(MemoryHandle block) { ::GlobalUnlock(ToNative<HGLOBAL>(block)); }

void Win32Platform::GlobalFree(MemoryHandle block) { ::GlobalFree(ToNative<HGLOBAL>(block)); }

bool Win32Platform::OpenClipboard(WindowHandle owner) {
  return ::OpenClipboard(ToNative<HWND>(owner)) != FALSE;
}

bool Win32Platform::EmptyClipboard() { return ::EmptyClipboard() != FALSE; }

bool Win32Platform::SetClipboardData(std::uint32_t format, MemoryHandle block) {
  return ::SetClipboardData(format, ToNative<HGLOBAL>(block)) != nullptr;
}

void Win32Platform::CloseClipboard() { ::CloseClipboard(); }

void Win32Platform::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32Platform::OutputDebugStringW(const wchar_t* text) { ::OutputDebugStringW(text); }

ModuleHandle Win32Platform::ModuleInstance() {
  return FromNative<ModuleHandle>(LibraryModuleState().instance);
}

int Win32Platform::LoadStringA(ModuleHandle module, std::uint32_t id, char* buffer, int size) {
  return ::LoadStringA(ToNative<HINSTANCE>(module), id, buffer, size);
}

int Win32Platform::LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) {
  return ::LoadStringW(ToNative<HINSTANCE>(module), id, buffer, size);
}

int Win32Platform::MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                               std::uint32_t type) {
  return ::MessageBoxW(ToNative<HWND>(owner), text, caption, type);
}

void Win32Platform::SelectUserCtypeLocale() { std::setlocale(LC_CTYPE, ""); }

}  // namespace wordpluck::win32
