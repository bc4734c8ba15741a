// What the benchmarks share: a clock, this thread's key states, a count of debugger-output lines, the
// real Wordpluck.dll loaded from beside the program, and a host window that answers the host's
// messages through an EditorModel.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "common/EditorModel.h"

namespace wordpluck::bench {

// Seconds on the performance counter.
inline double Seconds() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sets a key of this thread's key-state table down or up.
inline void SetKey(int key, bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[key] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

inline std::atomic<long> g_debugLines{0};

// With no debugger attached, each debugger-output line raises an exception; count it and go on.
inline LONG CALLBACK CountDebugLine(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (code != 0x40010006 && code != 0x4001000A) return EXCEPTION_CONTINUE_SEARCH;
  ++g_debugLines;
  return EXCEPTION_CONTINUE_EXECUTION;
}

using OnEventsFn = void(WINAPI*)(HWND, UINT, LPARAM);

// Loads Wordpluck.dll from beside the program, counts its debugger lines from now on, and answers its
// OnEvents; the program stops when there is none.
inline OnEventsFn LoadPlugin() {
  HMODULE plugin = LoadLibraryW(L"Wordpluck.dll");
  auto onEvents =
      plugin ? reinterpret_cast<OnEventsFn>(reinterpret_cast<void*>(GetProcAddress(plugin, "OnEvents")))
             : nullptr;
  if (onEvents == nullptr) {
    std::fprintf(stderr, "cannot load Wordpluck.dll beside the benchmark\n");
    std::exit(1);
  }
  AddVectoredExceptionHandler(1, &CountDebugLine);
  return onEvents;
}

// A hidden window that answers the host's messages through its model and records them there, with the
// program's own posted messages (WM_APP to 0xBFFF), whose At actions run when they are dispatched.
struct MockHost {
  testing::EditorModel model;
  HWND window = nullptr;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MockHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message >= 2050 && message <= 2140)
      return self->model.Handle(message, wParam, lParam);
    if (self != nullptr && message >= WM_APP && message <= 0xBFFF)
      self->model.Handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }

  MockHost() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WordpluckBenchHost";
    RegisterClassW(&windowClass);  // fails harmlessly for a second host
    window = CreateWindowExW(0, L"WordpluckBenchHost", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~MockHost() { DestroyWindow(window); }
  MockHost(const MockHost&) = delete;
  MockHost& operator=(const MockHost&) = delete;
};

}  // namespace wordpluck::bench
