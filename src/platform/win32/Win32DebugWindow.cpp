#include "platform/win32/Win32DebugWindow.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/win32/HandleCast.h"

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

// Gives the edit control a font for dpi and deletes the one it had; a font that cannot be made leaves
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
      // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC.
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

DWORD TextLength(HWND text) { return static_cast<DWORD>(::GetWindowTextLengthW(text)); }

struct Selection {
  DWORD start = 0;
  DWORD end = 0;
};

Selection SelectionOf(HWND text) {
  Selection selection;
  ::SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

void Select(HWND text, DWORD start, DWORD end) {
  ::SendMessageW(text, EM_SETSEL, start, static_cast<LPARAM>(end));
}

// A position after the first dropped characters went: at their end or before it, the text's start.
DWORD Moved(DWORD position, DWORD dropped) { return position > dropped ? position - dropped : 0; }

}  // namespace

WindowHandle Win32DebugWindow::CreateDebugWindow(const wchar_t* title) {
  const HINSTANCE module = ThisModule();
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = module;
  windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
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
    RECT client = {};
    ::GetClientRect(window, &client);
    text = ::CreateWindowExW(0, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                             0, 0, client.right, client.bottom, window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), module, nullptr);
  }
  if (text == nullptr) {
    if (window != nullptr) ::DestroyWindow(window);
    if (font != nullptr) ::DeleteObject(font);
    ::UnregisterClassW(kClassName, module);
    return WindowHandle::None;
  }
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
  ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // 0: as much text as a multiline edit can hold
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

// The edit control draws nothing between WM_SETREDRAW FALSE and TRUE, and once afterwards, so that one
// update costs one drawing however much text it moves. A selection the user made (characters, not
// just the caret) stays on the same text; a caret at the end follows the end, with the view; a caret
// elsewhere stays on its text, and so does the view.
bool Win32DebugWindow::UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) {
  const HWND edit = TextOf(ToNative<HWND>(window));
  if (edit == nullptr) return false;
  const DWORD before = TextLength(edit);
  const auto drop = static_cast<DWORD>(std::min<std::size_t>(dropped, before));
  const auto added = static_cast<DWORD>(std::wcslen(appended));
  const Selection user = SelectionOf(edit);
  const bool follows = user.start == user.end && user.end == before;
  const auto firstVisible = ::SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  const auto linesDropped = ::SendMessageW(edit, EM_LINEFROMCHAR, drop, 0);

  ::SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
  if (drop > 0) {
    Select(edit, 0, drop);
    ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
  }
  if (added > 0) {
    const DWORD end = TextLength(edit);
    Select(edit, end, end);
    ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(appended));
  }
  const DWORD after = TextLength(edit);
  const Selection kept = {Moved(user.start, drop), Moved(user.end, drop)};
  // A selection whose text all went leaves the caret at the end, as if it had been there.
  const bool toEnd = follows || (user.start != user.end && kept.start == kept.end);
  if (toEnd) {
    Select(edit, after, after);
  } else {
    Select(edit, kept.start, kept.end);
  }
  ::SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  if (toEnd) {
    ::SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
  } else {
    const auto target = firstVisible > linesDropped ? firstVisible - linesDropped : 0;
    const auto now = ::SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    ::SendMessageW(edit, EM_LINESCROLL, 0, static_cast<LPARAM>(target - now));
  }
  ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  return after + drop == before + added;
}

bool Win32DebugWindow::IsDebugWindowOfThisThread(WindowHandle window) {
  return ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr) == ::GetCurrentThreadId();
}

void Win32DebugWindow::DestroyDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  const HFONT font = FontOf(native);
  ::DestroyWindow(native);
  if (font != nullptr) ::DeleteObject(font);
  ::UnregisterClassW(kClassName, ThisModule());
}

void Win32DebugWindow::AbandonDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  const HFONT font = FontOf(native);
  ::SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcW));
  ::PostMessageW(native, WM_CLOSE, 0, 0);
  if (font != nullptr) ::DeleteObject(font);
}

}  // namespace wordpluck::win32
