// The lines the tests expect the plug-in to trace, made from the formats it traces with (the names in
// support/TraceLines.h): a test that only needs some line, or one whose subject is elsewhere, names the
// line and never spells it, so re-wording a line leaves it alone. The texts themselves are held by the
// one test of the catalogue.
#pragma once

#include <cstdarg>
#include <string>

#include "support/TraceLines.h"
#include "support/WideFormat.h"

namespace wordpluck::testing {
inline namespace expected {

// A line as the debugger gets it: format with its arguments, formatted as the plug-in formats it.
inline std::wstring Traced(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  va_list counting;
  va_copy(counting, args);
  const int length = CountWideFormatted(format, counting);
  va_end(counting);
  std::wstring line(length > 0 ? static_cast<std::size_t>(length) : 0, L'\0');
  if (length > 0) FormatWideInto(line.data(), line.size() + 1, format, args);
  va_end(args);
  return line;
}

// A traced text as the debug window shows it: each line break as "\r\n".
inline std::wstring Shown(const std::wstring& traced) {
  std::wstring shown;
  for (const wchar_t c : traced) {
    if (c == L'\n') shown += L'\r';
    shown += c;
  }
  return shown;
}

// The line of event 0x40000 (another document became active) after the last word was forgotten:
// the line a test makes when it needs one, whatever it says.
inline std::wstring DocumentChangeLine() { return Traced(trace::kDocumentChange, 0); }

inline bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
inline bool StartsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace expected
}  // namespace wordpluck::testing
