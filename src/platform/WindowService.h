// The window tree and window queries (USER32), for the find-toolbar probe.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Handles.h"

namespace wordpluck {

struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

class WindowService {
 public:
  virtual ~WindowService() = default;
  // GetParent: None when the window has no parent.
  virtual WindowHandle GetParent(WindowHandle window) = 0;
  // EnumChildWindows: calls visit for every window below parent, children of children included, in
  // the system's order, until visit answers false.
  virtual void EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) = 0;
  // SendMessageTimeoutW(window, WM_GETTEXT, count, text, SMTO_ABORTIFHUNG, milliseconds): the window's
  // text into count characters, cut and terminated, and the length copied. -1 when the window did not
  // answer: its thread is hung or busy past the limit, or the window is gone; the buffer is then as
  // it was. A window of the calling thread answers at once, whatever the limit.
  virtual int GetWindowTextTimeout(WindowHandle window, wchar_t* text, int count,
                                   std::uint32_t milliseconds) = 0;
  // GetClassNameW into count characters, cut and terminated: the length copied.
  virtual int GetClassNameW(WindowHandle window, wchar_t* name, int count) = 0;
  // GetWindow with GW_OWNER: None when the window has no owner.
  virtual WindowHandle GetOwner(WindowHandle window) = 0;
  virtual bool IsWindowUnicode(WindowHandle window) = 0;
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  virtual bool IsWindowEnabled(WindowHandle window) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual bool IsZoomed(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  // GetWindowRect in screen coordinates: false on failure.
  virtual bool GetWindowRect(WindowHandle window, ScreenRect& rect) = 0;
};

}  // namespace wordpluck
