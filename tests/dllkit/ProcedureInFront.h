// A window procedure put in front of a window's own for the length of a scope, as the tests watch or
// steer what a window is sent: the procedure given sees every message first and passes it on with
// CallNext; the window's own procedure is back when this goes.
#pragma once

#include <windows.h>

namespace wordpluck::dllkit {

class ProcedureInFront {
 public:
  ProcedureInFront(HWND window, WNDPROC procedure)
      : window_(window),
        next_(reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)))) {}
  ~ProcedureInFront() {
    if (next_ != nullptr) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
  }
  ProcedureInFront(const ProcedureInFront&) = delete;
  ProcedureInFront& operator=(const ProcedureInFront&) = delete;

  bool installed() const { return next_ != nullptr; }
  // The window's own procedure, with the message.
  LRESULT CallNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(next_, window, message, wParam, lParam);
  }

 private:
  HWND window_;
  WNDPROC next_;
};

}  // namespace wordpluck::dllkit
