// Captures the plug-in's debugger output. With no debugger attached, OutputDebugString raises an
// exception (DBG_PRINTEXCEPTION_WIDE_C or, as Wine delivers it, DBG_PRINTEXCEPTION_C with the text in
// the ANSI code page); a vectored handler reads the text and lets the program continue.
#pragma once

#include <string>
#include <vector>

namespace wordpluck::e2e {

class TraceCapture {
 public:
  TraceCapture();   // starts capturing
  ~TraceCapture();  // stops
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  // Every line captured so far, as wide text (narrow lines widened from the ANSI code page).
  const std::vector<std::wstring>& lines() const { return lines_; }
  std::wstring Text() const;
  void Clear() { lines_.clear(); }

 private:
  static long __stdcall Handler(void* exceptionPointers);
  void* handle_ = nullptr;
  std::vector<std::wstring> lines_;
};

}  // namespace wordpluck::e2e
