// The window tree and window queries over USER32.
#pragma once

#include "platform/WindowService.h"

namespace wordpluck::win32 {

class Win32Windows : public virtual WindowService {
 public:
  WindowHandle GetParent(WindowHandle window) override;
  // An exception from visit stops the walk and is thrown again once EnumChildWindows has returned:
  // it must not unwind through the system's frames.
  void EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) override;
  int GetWindowTextTimeout(WindowHandle window, wchar_t* text, int count,
                           std::uint32_t milliseconds) override;
  int GetClassNameW(WindowHandle window, wchar_t* name, int count) override;
  WindowHandle GetOwner(WindowHandle window) override;
  bool IsWindowUnicode(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsIconic(WindowHandle window) override;
  bool IsZoomed(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool GetWindowRect(WindowHandle window, ScreenRect& rect) override;
};

}  // namespace wordpluck::win32
