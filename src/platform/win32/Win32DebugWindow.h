// The debug window over USER32 and GDI: a top-level window whose client area is one read-only
// multiline edit control. Its window procedure hides the window on WM_CLOSE, so that closing it
// by any means leaves it, and its text, for the next time it is shown.
#pragma once

#include "platform/DebugWindowService.h"

namespace wordpluck::win32 {

class Win32DebugWindow : public virtual DebugWindowService {
 public:
  // The window's class, registered with the module that holds this code.
  static constexpr const wchar_t* kClassName = L"WordpluckDebugWindow";
  // The edit control's id among the window's children.
  static constexpr int kTextId = 1;

  WindowHandle CreateDebugWindow(const wchar_t* title) override;
  void ShowDebugWindow(WindowHandle window) override;
  void HideDebugWindow(WindowHandle window) override;
  bool IsDebugWindowShown(WindowHandle window) override;
  bool AppendDebugText(WindowHandle window, const wchar_t* text) override;
  bool RemoveLeadingDebugText(WindowHandle window, std::size_t count) override;
  void DestroyDebugWindow(WindowHandle window) override;
};

}  // namespace wordpluck::win32
