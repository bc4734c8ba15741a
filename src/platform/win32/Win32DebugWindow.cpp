#include "platform/win32/Win32DebugWindow.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/win32/HandleCast.h"
#include "platform/win32/Win32DebugText.h"

namespace wordpluck::win32 {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);  // the colour of the stock LTGRAY_BRUSH
constexpr UINT kDefaultDpi = 96;                     // USER_DEFAULT_SCREEN_DPI
constexpr UINT kDpiChanged = 0x02E0;                 // WM_DPICHANGED, from Windows 8.1 on

HWND TextOf(HWND window) { return ::GetDlgItem(window, Win32DebugWindow::kTextId); }

// The DPI the window is shown at: its monitor's where user32 has GetDpiForWindow (Windows 10 1607 and
// later; it answers the system's DPI to a program that is not aware of monitors), else the system's.
UINT DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto getDpiForWindow =
      user32 == nullptr ? nullptr
                        : reinterpret_cast<GetDpiForWindowFn>(
                              reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetDpiForWindow")));
  UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  if (dpi == 0) {
    const HDC screen = ::GetDC(nullptr);
    dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
  }
  return dpi != 0 ? dpi : kDefaultDpi;
}

int Scaled(int size, UINT dpi) {
  return ::MulDiv(size, static_cast<int>(dpi), static_cast<int>(kDefaultDpi));
}

HFONT CreateFixedPitchFont(UINT dpi) {
  const int height = -::MulDiv(Win32DebugWindow::kFontPoints, static_cast<int>(dpi), 72);
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Gives the text a font for dpi and deletes the one it had; a font that cannot be made leaves
// the old one.
void ApplyDpi(HWND window, UINT dpi) {
  const HFONT font = CreateFixedPitchFont(dpi);
  if (font == nullptr) return;
  const HFONT old = FontOf(window);
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
  ::SendMessageW(TextOf(window), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old != nullptr) ::DeleteObject(old);
}

LRESULT CALLBACK DebugWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close box, Alt+F4, the taskbar's Close window and SC_CLOSE all come here: the window
      // only hides, and goes when the plug-in destroys it.
      ::ShowWindow(window, SW_HIDE);
      return 0;
    case WM_SIZE:
      ::MoveWindow(TextOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      ::SetFocus(TextOf(window));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // The read-only text asks for its colours with WM_CTLCOLORSTATIC, as a read-only edit control
      // does.
      const auto dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, kBlack);
      ::SetBkColor(dc, kLightGrey);
      return reinterpret_cast<LRESULT>(::GetStockObject(LTGRAY_BRUSH));
    }
    case kDpiChanged: {
      // Moved to a monitor of another DPI: the font for the new DPI (the high word, the vertical one,
      // which the font's height follows) and the rectangle the system suggests for it.
      ApplyDpi(window, HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested != nullptr)
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// The module this code is in: the DLL in the editor, the test program in the tests.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DebugWindowProc), &module);
  return module;
}

}  // namespace

WindowHandle Win32DebugWindow::CreateDebugWindow(const wchar_t* title) {
  const HINSTANCE module = ThisModule();
  if (!RegisterDefaultProcedureClass(module, kClassName, reinterpret_cast<LPCWSTR>(IDC_ARROW)))
    return WindowHandle::None;
  const HWND window = ::CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr, module, nullptr);
  HFONT font = nullptr;
  HWND text = nullptr;
  if (window != nullptr) {
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DebugWindowProc));
    const UINT dpi = DpiOf(window);
    if (dpi != kDefaultDpi)
      ::SetWindowPos(window, nullptr, 0, 0, Scaled(kWidth, dpi), Scaled(kHeight, dpi),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font = CreateFixedPitchFont(dpi);
  }
  if (font != nullptr) {
    text = DebugText::Create(window, kTextId, module);
  }
  if (text == nullptr) {
    if (window != nullptr) ::DestroyWindow(window);
    if (font != nullptr) ::DeleteObject(font);
    ::UnregisterClassW(kClassName, module);
    DebugText::Unregister(module);
    return WindowHandle::None;
  }
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
  ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return FromNative<WindowHandle>(window);
}

void Win32DebugWindow::ShowDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  ::ShowWindow(native, ::IsIconic(native) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(native);
}

void Win32DebugWindow::HideDebugWindow(WindowHandle window) { ::ShowWindow(ToNative<HWND>(window), SW_HIDE); }

bool Win32DebugWindow::IsDebugWindowShown(WindowHandle window) {
  return ::IsWindowVisible(ToNative<HWND>(window)) != FALSE;
}

bool Win32DebugWindow::UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) {
  const HWND view = TextOf(ToNative<HWND>(window));
  if (view == nullptr) return false;
  const auto before = static_cast<std::size_t>(::GetWindowTextLengthW(view));
  const std::size_t drop = std::min(dropped, before);
  return DebugText::Update(view, dropped, appended) + drop == before + std::wcslen(appended);
}

bool Win32DebugWindow::IsDebugWindowOfThisThread(WindowHandle window) {
  return ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr) == ::GetCurrentThreadId();
}

bool Win32DebugWindow::IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) {
  const DWORD thread = ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr);
  return thread != 0 && thread == ::GetWindowThreadProcessId(ToNative<HWND>(other), nullptr);
}

void Win32DebugWindow::DestroyDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  const HFONT font = FontOf(native);
  ::DestroyWindow(native);
  if (font != nullptr) ::DeleteObject(font);
  ::UnregisterClassW(kClassName, ThisModule());
  DebugText::Unregister(ThisModule());
}

void Win32DebugWindow::AbandonDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  const HFONT font = FontOf(native);
  if (const HWND view = TextOf(native)) DebugText::Abandon(view);
  ::SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcW));
  ::PostMessageW(native, WM_CLOSE, 0, 0);
  if (font != nullptr) ::DeleteObject(font);
}

}  // namespace wordpluck::win32
