// The plug-in's trace: a wide printf-style line to the debugger output and, while it is shown, to the
// debug window. Every part of the plug-in traces through one Trace, owned by the application object.
#pragma once

#include <cstdarg>

#include "platform/Platform.h"
#include "support/DebugWindow.h"

namespace wordpluck {

class Trace {
 public:
  // window may be null, and may be changed: the application object lets go of it before freeing it.
  Trace(DebugOutputService& output, DebugWindow* window) : output_(output), window_(window) {}
  void SetWindow(DebugWindow* window) { window_ = window; }
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // A format of 1024 or more characters is dropped; output is cut at 2046 characters. The formats
  // carry their own line breaks.
  void Print(const wchar_t* format, ...);
  void PrintV(const wchar_t* format, va_list args);

 private:
  DebugOutputService& output_;
  DebugWindow* window_;
};

}  // namespace wordpluck
