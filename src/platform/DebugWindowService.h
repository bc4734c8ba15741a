// The debug window (USER32, GDI): a top-level window of the plug-in's own whose one child is a
// read-only, selectable, multiline text in a fixed-pitch font, black on light grey, sized and lettered
// for the DPI of the monitor it is on. The text draws only the lines in sight, so that a change of it
// costs the same however many lines it holds or gains. Closing it by any means (its close box, Alt+F4, the
// taskbar, WM_CLOSE) only hides it; it goes when it is destroyed.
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
  // user32 has it, the system's otherwise) and its size for that DPI, with its read-only text child
  // (of a class registered alike) in that font: the window, or None when any step failed (what was
  // made is given back).
  virtual WindowHandle CreateDebugWindow(const wchar_t* title) = 0;
  // ShowWindow: shown (restored when it was minimised) and active.
  virtual void ShowDebugWindow(WindowHandle window) = 0;
  // ShowWindow SW_HIDE.
  virtual void HideDebugWindow(WindowHandle window) = 0;
  // IsWindowVisible: true while shown, minimised or not; false once hidden or closed by the user.
  virtual bool IsDebugWindowShown(WindowHandle window) = 0;
  // One change of the text, drawn once at the next paint: its first dropped characters go (all of
  // them when it has fewer), then appended is added at its end. A selection the user made stays on
  // its text; a caret at the end stays at the new end with the end in view, a caret elsewhere stays
  // where it was with the view. True when the text is now its old length less dropped plus appended's.
  virtual bool UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) = 0;
  // GetWindowThreadProcessId against GetCurrentThreadId: true when the calling thread made the window,
  // the only thread that can destroy it.
  virtual bool IsDebugWindowOfThisThread(WindowHandle window) = 0;
  // GetWindowThreadProcessId of both: true when the thread that made other (a frame of the editor's)
  // made the window too; false when either is no window.
  virtual bool IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) = 0;
  // DestroyWindow, on the window's own thread, then DeleteObject of its font and UnregisterClassW of
  // its classes.
  virtual void DestroyDebugWindow(WindowHandle window) = 0;
  // From another thread, which cannot destroy it: SetWindowLongPtrW gives the window and its text
  // DefWindowProcW, so that nothing of the plug-in is called once it is unloaded, and PostMessageW of
  // WM_CLOSE lets DefWindowProcW destroy it on its own thread; its font and its text's memory are
  // freed. Nothing waits for that thread, and no message is sent to it.
  virtual void AbandonDebugWindow(WindowHandle window) = 0;
};

}  // namespace wordpluck
