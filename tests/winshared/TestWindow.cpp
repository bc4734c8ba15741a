#include "winshared/TestWindow.h"

#include <map>
#include <mutex>

namespace wordpluck::testing {
inline namespace winshared {

namespace {

std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

bool TestWindow::RegisterClassOnce(const WindowSpec& wanted) {
  static std::mutex lock;
  static std::map<std::wstring, WNDPROC> registered;
  const std::lock_guard<std::mutex> held(lock);
  const auto found = registered.find(wanted.className);
  if (found != registered.end()) {
    if (found->second == wanted.procedure) return true;
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return false;
  }
  const HINSTANCE program = GetModuleHandleW(nullptr);
  ATOM atom = 0;
  if (wanted.unicode) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = wanted.procedure;
    wc.hInstance = program;
    wc.hCursor = wanted.cursor;
    wc.hbrBackground = wanted.background;
    wc.lpszClassName = wanted.className.c_str();
    atom = RegisterClassW(&wc);
  } else {
    const std::string narrow = Ascii(wanted.className);
    WNDCLASSA wc{};
    wc.lpfnWndProc = wanted.procedure;
    wc.hInstance = program;
    wc.hCursor = wanted.cursor;
    wc.hbrBackground = wanted.background;
    wc.lpszClassName = narrow.c_str();
    atom = RegisterClassA(&wc);
  }
  if (atom == 0) return false;
  registered[wanted.className] = wanted.procedure;
  return true;
}

TestWindow::TestWindow(const WindowSpec& wanted) {
  if (wanted.procedure != nullptr && !RegisterClassOnce(wanted)) {
    error_ = GetLastError();
    return;
  }
  const HINSTANCE program = GetModuleHandleW(nullptr);
  window_ = wanted.unicode ? CreateWindowExW(0, wanted.className.c_str(), wanted.text.c_str(), wanted.style,
                                             wanted.x, wanted.y, wanted.width, wanted.height, wanted.parent,
                                             nullptr, program, nullptr)
                           : CreateWindowExA(0, Ascii(wanted.className).c_str(), Ascii(wanted.text).c_str(),
                                             wanted.style, wanted.x, wanted.y, wanted.width, wanted.height,
                                             wanted.parent, nullptr, program, nullptr);
  if (window_ == nullptr) error_ = GetLastError();
}

void TestWindow::Destroy() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace winshared
}  // namespace wordpluck::testing
