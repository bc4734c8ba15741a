#include "platform/win32/Win32Windows.h"

#include <windows.h>

#include <exception>

namespace wordpluck::win32 {

namespace {

HWND ToWindow(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
WindowHandle ToHandle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// One walk's visitor and the exception it threw, if any.
struct Walk {
  const std::function<bool(WindowHandle)>& visit;
  std::exception_ptr error;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM data) {
  Walk& walk = *reinterpret_cast<Walk*>(data);
  try {
    return walk.visit(ToHandle(child)) ? TRUE : FALSE;
  } catch (...) {
    walk.error = std::current_exception();
    return FALSE;
  }
}

}  // namespace

WindowHandle Win32Windows::GetParent(WindowHandle window) { return ToHandle(::GetParent(ToWindow(window))); }

void Win32Windows::EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) {
  Walk walk{visit, nullptr};
  ::EnumChildWindows(ToWindow(parent), &VisitChild, reinterpret_cast<LPARAM>(&walk));
  if (walk.error) std::rethrow_exception(walk.error);
}

int Win32Windows::GetWindowTextW(WindowHandle window, wchar_t* text, int count) {
  return ::GetWindowTextW(ToWindow(window), text, count);
}

int Win32Windows::GetClassNameW(WindowHandle window, wchar_t* name, int count) {
  return ::GetClassNameW(ToWindow(window), name, count);
}

WindowHandle Win32Windows::GetOwner(WindowHandle window) {
  return ToHandle(::GetWindow(ToWindow(window), GW_OWNER));
}

bool Win32Windows::IsWindowUnicode(WindowHandle window) {
  return ::IsWindowUnicode(ToWindow(window)) != FALSE;
}

bool Win32Windows::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToWindow(window)) != FALSE;
}

bool Win32Windows::IsWindowEnabled(WindowHandle window) {
  return ::IsWindowEnabled(ToWindow(window)) != FALSE;
}

bool Win32Windows::IsIconic(WindowHandle window) { return ::IsIconic(ToWindow(window)) != FALSE; }

bool Win32Windows::IsZoomed(WindowHandle window) { return ::IsZoomed(ToWindow(window)) != FALSE; }

bool Win32Windows::IsWindow(WindowHandle window) { return ::IsWindow(ToWindow(window)) != FALSE; }

bool Win32Windows::GetWindowRect(WindowHandle window, ScreenRect& rect) {
  RECT r;
  if (!::GetWindowRect(ToWindow(window), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

}  // namespace wordpluck::win32
