// The debug window over USER32 and GDI: a top-level window whose client area is one read-only text
// view (Win32DebugText.h), which draws only the lines in sight. Its window procedure hides the window on
// WM_CLOSE, so that closing it by any means leaves it, and its text, for the next time it is shown, and
// follows the DPI of the monitor it is moved to (WM_DPICHANGED). Its class's procedure is DefWindowProcW: the
// window gets the plug-in's procedure once made, so that a class left registered after an unload calls
// nothing of the unloaded library.
#pragma once

#include "platform/DebugWindowService.h"

namespace wordpluck::win32 {

class Win32DebugWindow : public virtual DebugWindowService {
 public:
  // The window's class, registered with the module that holds this code.
  static constexpr const wchar_t* kClassName = L"WordpluckDebugWindow";
  // The text's id among the window's children.
  static constexpr int kTextId = 1;
  // The window's size and its font's, at 96 dots an inch; other DPIs scale them.
  static constexpr int kWidth = 760;
  static constexpr int kHeight = 480;
  static constexpr int kFontPoints = 10;

  WindowHandle CreateDebugWindow(const wchar_t* title) override;
  void ShowDebugWindow(WindowHandle window) override;
  void HideDebugWindow(WindowHandle window) override;
  bool IsDebugWindowShown(WindowHandle window) override;
  bool UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) override;
  bool IsDebugWindowOfThisThread(WindowHandle window) override;
  bool IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) override;
  void DestroyDebugWindow(WindowHandle window) override;
  void AbandonDebugWindow(WindowHandle window) override;
};

}  // namespace wordpluck::win32
