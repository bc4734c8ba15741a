// The debug window (USER32, GDI): a top-level window of the plug-in's own whose one child is a
// read-only, selectable, multiline text in a fixed-pitch font, black on light grey, sized and lettered
// for the DPI of the monitor it is on. Closing it by any means (its close box, Alt+F4, the taskbar,
// WM_CLOSE) only hides it; it goes when it is destroyed.
#pragma once

#include <cstddef>

#include "platform/Handles.h"

namespace wordpluck {

class DebugWindowService {
 public:
  virtual ~DebugWindowService() = default;
  // RegisterClassExW of the window's class (its procedure DefWindowProcW, so that the class holds
  // nothing of the plug-in), CreateWindowExW of the window, titled title and hidden, given the
  // plug-in's procedure, then CreateFontW of a fixed-pitch font for its DPI (GetDpiForWindow where
  // user32 has it, the system's otherwise) and its size for that DPI, with its read-only multiline
  // edit child in that font and with no limit on its text: the window, or None when any step failed
  // (what was made is given back).
  virtual WindowHandle CreateDebugWindow(const wchar_t* title) = 0;
  // ShowWindow: shown (restored when it was minimised) and active.
  virtual void ShowDebugWindow(WindowHandle window) = 0;
  // ShowWindow SW_HIDE.
  virtual void HideDebugWindow(WindowHandle window) = 0;
  // IsWindowVisible: true while shown, minimised or not; false once hidden or closed by the user.
  virtual bool IsDebugWindowShown(WindowHandle window) = 0;
  // One change of the text, drawn once (WM_SETREDRAW around it): EM_SETSEL and EM_REPLACESEL take
  // away its first dropped characters (all of them when it has fewer), then add appended at its end.
  // A selection the user made stays on its text; a caret at the end stays at the new end with the
  // end in view, a caret elsewhere stays where it was with the view. True when the text is now its
  // old length less dropped plus appended's.
  virtual bool UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) = 0;
  // GetWindowThreadProcessId against GetCurrentThreadId: true when the calling thread made the window,
  // the only thread that can destroy it.
  virtual bool IsDebugWindowOfThisThread(WindowHandle window) = 0;
  // DestroyWindow, on the window's own thread, then DeleteObject of its font and UnregisterClassW of
  // its class.
  virtual void DestroyDebugWindow(WindowHandle window) = 0;
  // From another thread, which cannot destroy it: SetWindowLongPtrW gives the window DefWindowProcW,
  // so that nothing of the plug-in is called once it is unloaded, and PostMessageW of WM_CLOSE lets
  // DefWindowProcW destroy it on its own thread; its font is deleted. Nothing waits for that thread.
  virtual void AbandonDebugWindow(WindowHandle window) = 0;
};

}  // namespace wordpluck
