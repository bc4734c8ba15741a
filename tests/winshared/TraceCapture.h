// Captures the debugger output of the program and the libraries it loaded. With no debugger attached,
// OutputDebugString raises an exception for a vectored handler to read: DBG_PRINTEXCEPTION_WIDE_C
// first where the system has it (the handler continuing stops the narrow one), else
// DBG_PRINTEXCEPTION_C with the text in the ANSI code page. Wine raises only the narrow one, so under
// Wine a character outside that code page arrives as '?'. The handler keeps the text and lets the
// program continue. One capture at a time, on the thread that made it.
#pragma once

#include <string>
#include <vector>

namespace wordpluck::testing {
inline namespace winshared {

class TraceCapture {
 public:
  // What the capture keeps of a line: its text, or only that it came. A timed run counts only: copying
  // and widening each line would cost more than the handler's return, and add to what is timed.
  enum class Keep { kText, kCount };

  explicit TraceCapture(Keep keep = Keep::kText);  // starts capturing
  ~TraceCapture();                                 // stops
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  // Every line captured so far, as wide text (narrow lines widened from the ANSI code page); none
  // when the capture only counts.
  const std::vector<std::wstring>& lines() const { return lines_; }
  std::wstring Text() const;
  // The lines captured so far, kept or not.
  long count() const { return count_; }
  void Clear() {
    lines_.clear();
    count_ = 0;
  }

 private:
  static long __stdcall Handler(void* exceptionPointers);
  Keep keep_;
  void* handle_ = nullptr;
  std::vector<std::wstring> lines_;
  long count_ = 0;
};

}  // namespace winshared
}  // namespace wordpluck::testing
