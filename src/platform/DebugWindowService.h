// The debug window (USER32, COMCTL32, GDI): a top-level window of the plug-in's own whose one child is
// a system list view of one row for each trace line, in a fixed-pitch font sized for the DPI of the
// monitor it is on, in the system's colours. The view holds no text: it is told how many rows there
// are and asks the plug-in for each row it draws, so that an update costs the same however many lines
// are kept. The keyboard, the mouse, the wheel, a screen reader and high contrast are the system's.
// Closing it by any means (its close box, Alt+F4, the taskbar, WM_CLOSE) only hides it; it goes when
// it is destroyed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Handles.h"

namespace wordpluck {

// The lines the window shows, kept by the plug-in: the window asks for them row by row, on its own
// thread, whenever it draws or a screen reader reads, between the plug-in's updates as well.
class DebugWindowRows {
 public:
  virtual ~DebugWindowRows() = default;
  // The rows kept now; may be fewer than the window was last told (lines dropped since).
  virtual std::size_t RowCount() const = 0;
  // Copies the row's text, without its line break, into buffer of size characters, cut to fit and
  // terminated (nothing when size is 0): an empty text for a row at or past RowCount.
  virtual void CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const = 0;
  // The user asked for the rows selected, in ascending order, on the clipboard (Ctrl+C, Ctrl+Insert,
  // the window's Copy); owner is the window, which owns the clipboard while it is opened.
  virtual void CopyRows(WindowHandle owner, const std::vector<std::size_t>& rows) = 0;
};

class DebugWindowService {
 public:
  virtual ~DebugWindowService() = default;
  // InitCommonControlsEx of the list view's class, RegisterClassExW of the window's class (its
  // procedure DefWindowProcW, so that the class holds nothing of the plug-in), CreateWindowExW of the
  // window, titled title and hidden, given the plug-in's procedure, then CreateFontW of a fixed-pitch
  // font for its DPI (GetDpiForWindow where user32 has it, the system's otherwise) and its size for
  // that DPI, with its list view child (virtual, one column, no header) in that font, showing rows:
  // the window, or None when any step failed (what was made is given back). rows outlives the window.
  virtual WindowHandle CreateDebugWindow(const wchar_t* title, DebugWindowRows& rows) = 0;
  // ShowWindow: shown (restored when it was minimised) and active.
  virtual void ShowDebugWindow(WindowHandle window) = 0;
  // ShowWindow SW_HIDE.
  virtual void HideDebugWindow(WindowHandle window) = 0;
  // IsWindowVisible: true while shown, minimised or not; false once hidden or closed by the user.
  virtual bool IsDebugWindowShown(WindowHandle window) = 0;
  // One change of the rows, drawn at the next paint: the first dropped rows the window had went
  // (the rows after them moved up by that many), and the rows are now rows; the window's last row
  // may have changed. A selection the user made stays on its rows (selected rows that went are
  // gone), and so does a view the user scrolled away from the end; a view that showed the last row,
  // with nothing selected, shows the new last row. True when the window has rows rows now.
  virtual bool UpdateDebugRows(WindowHandle window, std::size_t dropped, std::size_t rows) = 0;
  // GetWindowThreadProcessId against GetCurrentThreadId: true when the calling thread made the window,
  // the only thread that can destroy it.
  virtual bool IsDebugWindowOfThisThread(WindowHandle window) = 0;
  // GetWindowThreadProcessId of both: true when the thread that made other (a frame of the editor's)
  // made the window too; false when either is no window.
  virtual bool IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) = 0;
  // DestroyWindow, on the window's own thread, then DeleteObject of its font and UnregisterClassW of
  // its class.
  virtual void DestroyDebugWindow(WindowHandle window) = 0;
  // From another thread, which cannot destroy it: SetWindowLongPtrW gives the window DefWindowProcW,
  // so that nothing of the plug-in is called once it is unloaded (its list view then gets no rows),
  // and PostMessageW of WM_CLOSE lets DefWindowProcW destroy it on its own thread; its font is freed.
  // Nothing waits for that thread, and no message is sent to it.
  virtual void AbandonDebugWindow(WindowHandle window) = 0;
};

}  // namespace wordpluck
