// A window of a test's own, made on the calling thread: its class registered for the program at the
// first window of that name, with the procedure given, and the window destroyed when this goes (or
// at Destroy). A class the system has (Static, Edit, a common control's) is taken as it is.
//
// A name is registered once for the whole program, so two tests that named one class with two
// procedures would silently share the first one's: such a window is not made, and error() says
// ERROR_CLASS_ALREADY_EXISTS.
#pragma once

#include <windows.h>

#include <string>

namespace wordpluck::testing {
inline namespace winshared {

struct WindowSpec {
  // A class of the test's own, registered with procedure (wide, or narrow when unicode is false).
  WindowSpec(std::wstring className, WNDPROC procedure)
      : className(std::move(className)), procedure(procedure) {}
  // A class the system has.
  static WindowSpec OfSystemClass(std::wstring className) {
    return WindowSpec(std::move(className), nullptr);
  }

  std::wstring className;
  WNDPROC procedure;
  bool unicode = true;          // narrow: the class and the window made with the A calls, the texts in ASCII
  HCURSOR cursor = nullptr;     // the class's, given at its registration
  HBRUSH background = nullptr;  // the class's, given at its registration
  std::wstring text;
  DWORD style = WS_POPUP;
  int x = 0;
  int y = 0;
  int width = 10;
  int height = 10;
  HWND parent = nullptr;  // a popup's owner, a child's parent, or HWND_MESSAGE for a message-only window
};

class TestWindow {
 public:
  explicit TestWindow(const WindowSpec& wanted);
  ~TestWindow() { Destroy(); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // The window; null when it could not be made.
  HWND get() const { return window_; }
  // The system's error when the class or the window could not be made.
  DWORD error() const { return error_; }
  // Destroys the window now, when it is still there (its parent's going may have taken it).
  void Destroy();

  // Registers the test's class once for the program; true when it is there with this procedure.
  static bool RegisterClassOnce(const WindowSpec& wanted);

 private:
  HWND window_ = nullptr;
  DWORD error_ = 0;
};

}  // namespace winshared
}  // namespace wordpluck::testing
