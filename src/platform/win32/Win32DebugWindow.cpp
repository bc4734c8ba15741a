/*
 * Builds a hidden window filled by one edit control and keeps the log text in that control alone,
 * finding it again by its child id. Appending and trimming share one replace step that preserves
 * the user's selection, and both judge success by comparing the text length before and after. The
 * font travels in the window's user data from creation to destruction. Creation registers the
 * window class and destruction unregisters it, so the window has to be destroyed before the module
 * goes, and on the thread that created it.
 */
#include "platform/win32/Win32DebugWindow.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);  // the colour of the stock LTGRAY_BRUSH
constexpr int kFontPoints = 10;
constexpr int kWidth = 760;
constexpr int kHeight = 480;

// Null when the window has no such child; the append and remove calls test for that.
HWND TextOf(HWND window) { return ::GetDlgItem(window, Win32DebugWindow::kTextId); }

LRESULT CALLBACK DebugWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close box, Alt+F4, the taskbar's Close window and SC_CLOSE all come here: the window
      // only hides, and goes when the plug-in destroys it.
      ::ShowWindow(window, SW_HIDE);
      // Returning here keeps the message from DefWindowProcW, which would destroy the window.
      return 0;
    // The low word of lParam is the new client width and the high word the height, so the edit
    // control keeps covering the whole client area.
    case WM_SIZE:
      ::MoveWindow(TextOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    // The frame window has no use for keys; the edit control needs the focus for scrolling and
    // copying by keyboard.
    case WM_SETFOCUS:
      ::SetFocus(TextOf(window));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC.
      const auto dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, kBlack);
      ::SetBkColor(dc, kLightGrey);
      // The brush paints where no characters stand and SetBkColor paints behind them, so both must
      // be the same grey. A stock brush needs no deleting.
      return reinterpret_cast<LRESULT>(::GetStockObject(LTGRAY_BRUSH));
    }
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// The module this code is in: the DLL in the editor, the test program in the tests.
HINSTANCE ThisModule() {
  // The module is looked up by an address inside it, and its reference count is left unchanged, so
  // no FreeLibrary is owed and the lookup does not hold up an unload.
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DebugWindowProc), &module);
  return module;
}

HFONT CreateFixedPitchFont() {
  const HDC screen = ::GetDC(nullptr);
  // A point is 1/72 inch: at 96 dots per inch, 10 * 96 / 72 rounds to 13, giving -13. The minus
  // sign asks for that character height rather than the height of the whole cell.
  const int height = -::MulDiv(kFontPoints, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  // Where the named face is not installed the system picks another, guided by the fixed pitch and
  // modern family.
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
}

int TextLength(HWND text) { return ::GetWindowTextLengthW(text); }

// Character positions, with end just past the last selected one; equal values mean a bare caret.
struct Selection {
  DWORD start = 0;
  DWORD end = 0;
};

Selection SelectionOf(HWND text) {
  // The positions are fetched through pointers because the message's return value has only 16 bits
  // for each, too few for a long text.
  Selection selection;
  ::SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

// Replaces the characters from..to with replacement. A selection the user made (characters, not just
// the caret) stays on the same text, moved by what went before it, so that lines arriving while the
// user selects do not take the selection away; the caret alone goes to the end. Either way the view
// shows the end.
void Replace(HWND text, DWORD from, DWORD to, const wchar_t* replacement) {
  // Must be read first: the replacement below works through the selection and overwrites it.
  const Selection user = SelectionOf(text);
  ::SendMessageW(text, EM_SETSEL, from, static_cast<LPARAM>(to));
  ::SendMessageW(text, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(replacement));
  const DWORD end = static_cast<DWORD>(TextLength(text));
  const DWORD removed = to - from;
  const DWORD added = static_cast<DWORD>(std::wcslen(replacement));
  // Removing 0..5 with nothing put in moves a selection of 8..12 to 3..7. An append has from and
  // to at the old end, so a selection is kept unmoved by the second branch. One that overlaps the
  // replaced text is dropped, and the caret goes to the end.
  if (user.start != user.end && user.start >= to) {
    ::SendMessageW(text, EM_SETSEL, user.start - removed + added,
                   static_cast<LPARAM>(user.end - removed + added));
  } else if (user.start != user.end && user.end <= from) {
    ::SendMessageW(text, EM_SETSEL, user.start, static_cast<LPARAM>(user.end));
  } else {
    ::SendMessageW(text, EM_SETSEL, end, static_cast<LPARAM>(end));
  }
  ::SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
}

}  // namespace

WindowHandle Win32DebugWindow::CreateDebugWindow(const wchar_t* title) {
  const HINSTANCE module = ThisModule();
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DebugWindowProc;
  windowClass.hInstance = module;
  windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  windowClass.lpszClassName = kClassName;
  // A class that is already registered will serve, so only other errors stop the creation.
  if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return WindowHandle::None;
  const HFONT font = CreateFixedPitchFont();
  // Each step runs only if the one before it succeeded, so a null edit control below stands for a
  // failure of any of them. Without WS_VISIBLE the window stays hidden until ShowDebugWindow.
  const HWND window =
      font == nullptr ? nullptr
                      : ::CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                          CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr, module, nullptr);
  RECT client = {};
  if (window != nullptr) ::GetClientRect(window, &client);
  const HWND text =
      window == nullptr
          ? nullptr
          : ::CreateWindowExW(0, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              0, 0, client.right, client.bottom, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), module, nullptr);
  // Undoes what was made: the window goes before the class, which cannot be unregistered while a
  // window of it exists.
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

// A minimised window needs SW_RESTORE, as SW_SHOW would leave it minimised.
void Win32DebugWindow::ShowDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  ::ShowWindow(native, ::IsIconic(native) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(native);
}

void Win32DebugWindow::HideDebugWindow(WindowHandle window) { ::ShowWindow(ToNative<HWND>(window), SW_HIDE); }

// A minimised window still counts as shown.
bool Win32DebugWindow::IsDebugWindowShown(WindowHandle window) {
  return ::IsWindowVisible(ToNative<HWND>(window)) != FALSE;
}

bool Win32DebugWindow::AppendDebugText(WindowHandle window, const wchar_t* text) {
  const HWND edit = TextOf(ToNative<HWND>(window));
  if (edit == nullptr) return false;
  const int before = TextLength(edit);
  // An empty range at the end makes the replacement a pure insertion.
  Replace(edit, static_cast<DWORD>(before), static_cast<DWORD>(before), text);
  // The edit control cuts text that does not fit without an answer to the sender, so the length
  // tells: 100 characters plus 20 must give 120.
  return static_cast<std::size_t>(TextLength(edit)) == static_cast<std::size_t>(before) + std::wcslen(text);
}

bool Win32DebugWindow::RemoveLeadingDebugText(WindowHandle window, std::size_t count) {
  const HWND edit = TextOf(ToNative<HWND>(window));
  if (edit == nullptr) return false;
  const int before = TextLength(edit);
  const std::size_t there = std::min(count, static_cast<std::size_t>(before));
  Replace(edit, 0, static_cast<DWORD>(there), L"");
  // Compares with the count asked for, not the clamped one: asking for 15 of 10 characters empties
  // the control but answers false.
  return static_cast<std::size_t>(TextLength(edit)) + count == static_cast<std::size_t>(before);
}

void Win32DebugWindow::DestroyDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  // Read before the window is destroyed, since its user data goes with it.
  const auto font = reinterpret_cast<HFONT>(::GetWindowLongPtrW(native, GWLP_USERDATA));
  ::DestroyWindow(native);
  // The font may go only after the edit control that draws with it.
  if (font != nullptr) ::DeleteObject(font);
  ::UnregisterClassW(kClassName, ThisModule());
}

}  // namespace wordpluck::win32
