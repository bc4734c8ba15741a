/*
 * Answers window queries by turning the seam's handles into native ones, calling USER32 and
 * turning the result back. Nothing is kept between calls. The child walk alone needs more: its
 * visitor and any exception travel through the system's callback in a record on the caller's
 * stack.
 */
#include "platform/win32/Win32Windows.h"

#include <windows.h>

#include <exception>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {

// One walk's visitor and the exception it threw, if any.
struct Walk {
  // A reference is enough because the system's enumeration finishes before the caller's function
  // object can go away.
  const std::function<bool(WindowHandle)>& visit;
  std::exception_ptr error;
};

// FALSE ends the enumeration, whether the visitor asked to stop or threw.
BOOL CALLBACK VisitChild(HWND child, LPARAM data) {
  Walk& walk = *reinterpret_cast<Walk*>(data);
  try {
    return walk.visit(FromNative<WindowHandle>(child)) ? TRUE : FALSE;
  } catch (...) {
    walk.error = std::current_exception();
    return FALSE;
  }
}

}  // namespace

WindowHandle Win32Windows::GetParent(WindowHandle window) {
  return FromNative<WindowHandle>(::GetParent(ToNative<HWND>(window)));
}

void Win32Windows::EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) {
  Walk walk{visit, nullptr};
  ::EnumChildWindows(ToNative<HWND>(parent), &VisitChild, reinterpret_cast<LPARAM>(&walk));
  // A null error means the walk finished or the visitor ended it, and the two are not told apart.
  if (walk.error) std::rethrow_exception(walk.error);
}

int Win32Windows::GetWindowTextTimeout(WindowHandle window, wchar_t* text, int count,
                                       std::uint32_t milliseconds) {
  DWORD_PTR copied = 0;
  // The count includes the terminator: with 80, at most 79 characters are copied. A zero return
  // means failure or timeout, and becomes -1 so that it differs from an empty text's 0.
  if (::SendMessageTimeoutW(ToNative<HWND>(window), WM_GETTEXT, static_cast<WPARAM>(count),
                            reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, milliseconds, &copied) == 0)
    return -1;
  return static_cast<int>(copied);
}

int Win32Windows::GetClassNameW(WindowHandle window, wchar_t* name, int count) {
  return ::GetClassNameW(ToNative<HWND>(window), name, count);
}

// Unlike GetParent, which answers a child's parent or a popup's owner, this gives the owner alone.
WindowHandle Win32Windows::GetOwner(WindowHandle window) {
  return FromNative<WindowHandle>(::GetWindow(ToNative<HWND>(window), GW_OWNER));
}

bool Win32Windows::IsWindowUnicode(WindowHandle window) {
  return ::IsWindowUnicode(ToNative<HWND>(window)) != FALSE;
}

bool Win32Windows::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToNative<HWND>(window)) != FALSE;
}

bool Win32Windows::IsWindowEnabled(WindowHandle window) {
  return ::IsWindowEnabled(ToNative<HWND>(window)) != FALSE;
}

bool Win32Windows::IsIconic(WindowHandle window) { return ::IsIconic(ToNative<HWND>(window)) != FALSE; }

bool Win32Windows::IsZoomed(WindowHandle window) { return ::IsZoomed(ToNative<HWND>(window)) != FALSE; }

bool Win32Windows::IsWindow(WindowHandle window) { return ::IsWindow(ToNative<HWND>(window)) != FALSE; }

bool Win32Windows::GetWindowRect(WindowHandle window, ScreenRect& rect) {
  RECT r;
  // On failure the caller's rect keeps its old values.
  if (!::GetWindowRect(ToNative<HWND>(window), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

}  // namespace wordpluck::win32
