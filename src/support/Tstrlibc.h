// The plug-in's string utility: stateless operations on wide text. Each depends only on its arguments
// and on the C runtime's character-type locale.
#pragma once

#include <cstdarg>
#include <string>

namespace wordpluck {

class Tstrlibc {
 public:
  virtual ~Tstrlibc() = default;

  // A wide printf-style format (wide "%s" and "%c") formatted into a text of whatever length it needs.
  std::wstring Format(const wchar_t* format, ...) const;
  std::wstring FormatV(const wchar_t* format, va_list args) const;

  // The text up to its first NUL in the multibyte code page of the current LC_CTYPE locale. A
  // character the code page has no form for becomes "?", as the system's own conversion gives it.
  std::string ToNarrow(const std::wstring& text) const;
  // ToNarrow, and true when nothing was lost: the narrow text converts back to the text up to its
  // first NUL. A character the code page has no form for, or renders by a look-alike, loses it.
  bool ToNarrowExactly(const std::wstring& text, std::string& narrow) const;

  // Trims control characters from both ends of text, in place. Answers the length of what is left,
  // 0 for an empty text or one of control characters only, -1 for no text at all.
  int TrimControlChars(wchar_t* text) const;
};

}  // namespace wordpluck
