#include "support/Trace.h"

#include <cwchar>

#include "support/WideFormat.h"

namespace wordpluck {

namespace {
constexpr std::size_t kTraceBuffer = 2048;  // characters of a formatted trace line, terminator included
constexpr std::size_t kTraceCount = 2046;   // output beyond this is cut
constexpr std::size_t kTraceFormatLimit = 1024;
}  // namespace

void Trace::Print(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  PrintV(format, args);
  va_end(args);
}

void Trace::PrintV(const wchar_t* format, va_list args) {
  wchar_t line[kTraceBuffer] = {};
  if (format == nullptr || std::wcslen(format) >= kTraceFormatLimit) return;
  FormatWideCut(line, kTraceBuffer, kTraceCount, format, args);
  output_.OutputDebugStringW(line);
  if (window_ != nullptr) window_->Write(line);
}

}  // namespace wordpluck
