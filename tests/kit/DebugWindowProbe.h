// The plug-in's debug window as another program sees it: found by its class among the top-level
// windows, its text read from its one child, and the console the process must never get.
#pragma once

#include <windows.h>

#include <string>

namespace wordpluck::e2e {

// The top-level window of the plug-in's debug window class, hidden or shown; null when there is none.
inline HWND FindDebugWindow() { return FindWindowW(L"WordpluckDebugWindow", nullptr); }

// The window's one child, the read-only text that holds the trace; it answers WM_GETTEXT.
inline HWND DebugWindowTextControl(HWND window) { return GetWindow(window, GW_CHILD); }

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

inline std::wstring DebugWindowText(HWND window) { return WindowText(DebugWindowTextControl(window)); }

// Posts the close to the window as the user's gesture reaches it, and dispatches what the thread's queue
// holds for it.
inline void CloseAsTheUserDoes(HWND window, UINT message, WPARAM wParam) {
  PostMessageW(window, message, wParam, 0);
  MSG msg;
  while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The standard handles of the process, output, input and error.
struct StandardHandles {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  bool operator==(const StandardHandles& other) const {
    return output == other.output && input == other.input && error == other.error;
  }
};

}  // namespace wordpluck::e2e
