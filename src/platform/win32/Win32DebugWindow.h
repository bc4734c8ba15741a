// The debug window over USER32, COMCTL32 and GDI: a top-level window whose client area is one system
// list view, virtual (LVS_OWNERDATA), in report view with one column and no header. The list view
// holds no text: it asks the window for each row it draws (LVN_GETDISPINFO), and the window answers
// from the plug-in's rows. The window procedure hides the window on WM_CLOSE, so that closing it by
// any means leaves it, and its rows, for the next time it is shown; copies the selected rows on Ctrl+C,
// Ctrl+Insert and its right-click menu (Copy, Select All), selects every row on Ctrl+A; and follows the
// DPI of the monitor it is moved to (WM_DPICHANGED). Its class's procedure is DefWindowProcW: the window
// gets the plug-in's procedure once made, so that a class left registered after an unload calls
// nothing of the unloaded library.
#pragma once

#include "platform/DebugWindowService.h"

namespace wordpluck::win32 {

class Win32DebugWindow : public virtual DebugWindowService {
 public:
  // The window's class, registered with the module that holds this code.
  static constexpr const wchar_t* kClassName = L"WordpluckDebugWindow";
  // The list view's id among the window's children.
  static constexpr int kListId = 1;
  // The window's size and its font's, at 96 dots an inch; other DPIs scale them.
  static constexpr int kWidth = 760;
  static constexpr int kHeight = 480;
  static constexpr int kFontPoints = 10;
  // The items of the right-click menu.
  enum MenuItem : unsigned { kMenuCopy = 1, kMenuSelectAll = 2 };

  WindowHandle CreateDebugWindow(const wchar_t* title, DebugWindowRows& rows) override;
  void ShowDebugWindow(WindowHandle window) override;
  void HideDebugWindow(WindowHandle window) override;
  bool IsDebugWindowShown(WindowHandle window) override;
  bool UpdateDebugRows(WindowHandle window, std::size_t dropped, std::size_t rows) override;
  bool IsDebugWindowOfThisThread(WindowHandle window) override;
  bool IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) override;
  void DestroyDebugWindow(WindowHandle window) override;
  void AbandonDebugWindow(WindowHandle window) override;
};

}  // namespace wordpluck::win32
