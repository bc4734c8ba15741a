// The debug window (USER32, GDI): a top-level window of the plug-in's own whose one child is a
// read-only, selectable, multiline text in a fixed-pitch font, black on light grey. Closing it by any
// means (its close box, Alt+F4, the taskbar, WM_CLOSE) only hides it; it goes when it is destroyed.
#pragma once

#include <cstddef>

#include "platform/Handles.h"

namespace wordpluck {

class DebugWindowService {
 public:
  virtual ~DebugWindowService() = default;
  // RegisterClassExW of the window's class, CreateFontW of a fixed-pitch font and CreateWindowExW of
  // the window, titled title and hidden, with its read-only multiline edit child in that font and
  // with no limit on its text: the window, or None when any step failed (what was made is given back).
  virtual WindowHandle CreateDebugWindow(const wchar_t* title) = 0;
  // ShowWindow: shown (restored when it was minimised) and active.
  virtual void ShowDebugWindow(WindowHandle window) = 0;
  // ShowWindow SW_HIDE.
  virtual void HideDebugWindow(WindowHandle window) = 0;
  // IsWindowVisible: true while shown, minimised or not; false once hidden or closed by the user.
  virtual bool IsDebugWindowShown(WindowHandle window) = 0;
  // EM_SETSEL and EM_REPLACESEL at the end of the text, then WM_VSCROLL so that the end shows; a
  // selection the user made stays on its text, otherwise the caret goes to the end: true when the
  // text grew by the whole of text.
  virtual bool AppendDebugText(WindowHandle window, const wchar_t* text) = 0;
  // EM_SETSEL and EM_REPLACESEL over the first count characters, the end in view and a selection
  // the user made kept as for an append: true when the text shrank by count characters.
  virtual bool RemoveLeadingDebugText(WindowHandle window, std::size_t count) = 0;
  // DestroyWindow, then DeleteObject of its font and UnregisterClassW of its class.
  virtual void DestroyDebugWindow(WindowHandle window) = 0;
};

}  // namespace wordpluck
