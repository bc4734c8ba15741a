#include "winshared/TestWindow.h"

#include <map>
#include <mutex>

namespace wordpluck::testing {
inline namespace winshared {

namespace {

std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

bool TestWindow::RegisterClassOnce(const WindowSpec& spec) {
  static std::mutex lock;
  static std::map<std::wstring, WNDPROC> registered;
  const std::lock_guard<std::mutex> held(lock);
  const auto found = registered.find(spec.className);
  if (found != registered.end()) {
    if (found->second == spec.procedure) return true;
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return false;
  }
  const HINSTANCE program = GetModuleHandleW(nullptr);
  ATOM atom = 0;
  if (spec.unicode) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = spec.procedure;
    wc.hInstance = program;
    wc.hCursor = spec.cursor;
    wc.hbrBackground = spec.background;
    wc.lpszClassName = spec.className.c_str();
    atom = RegisterClassW(&wc);
  } else {
    const std::string narrow = Ascii(spec.className);
    WNDCLASSA wc{};
    wc.lpfnWndProc = spec.procedure;
    wc.hInstance = program;
    wc.hCursor = spec.cursor;
    wc.hbrBackground = spec.background;
    wc.lpszClassName = narrow.c_str();
    atom = RegisterClassA(&wc);
  }
  if (atom == 0) return false;
  registered[spec.className] = spec.procedure;
  return true;
}

TestWindow::TestWindow(const WindowSpec& spec) {
  if (spec.procedure != nullptr && !RegisterClassOnce(spec)) {
    error_ = GetLastError();
    return;
  }
  const HINSTANCE program = GetModuleHandleW(nullptr);
  window_ =
      spec.unicode
          ? CreateWindowExW(0, spec.className.c_str(), spec.text.c_str(), spec.style, spec.x, spec.y,
                            spec.width, spec.height, spec.parent, nullptr, program, nullptr)
          : CreateWindowExA(0, Ascii(spec.className).c_str(), Ascii(spec.text).c_str(), spec.style, spec.x,
                            spec.y, spec.width, spec.height, spec.parent, nullptr, program, nullptr);
  if (window_ == nullptr) error_ = GetLastError();
}

void TestWindow::Destroy() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

}  // namespace winshared
}  // namespace wordpluck::testing
