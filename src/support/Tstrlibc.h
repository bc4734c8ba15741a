// The plug-in's string utility: stateless operations on wide text. Each depends only on its arguments
// and, for narrow text, on the system's ANSI code page; none reads or sets the C runtime's locale.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/CodePageService.h"

namespace wordpluck {

class Tstrlibc {
 public:
  explicit Tstrlibc(CodePageService& codePages) : codePages_(codePages) {}
  virtual ~Tstrlibc() = default;

  // A wide printf-style format (wide "%s" and "%c") formatted into a text of whatever length it needs.
  std::wstring Format(const wchar_t* format, ...) const;
  std::wstring FormatV(const wchar_t* format, va_list args) const;

  // The text up to its first NUL in the ANSI code page, never by a look-alike: a character the code
  // page has no form for becomes the code page's default character ("?").
  std::string ToNarrow(const std::wstring& text) const;
  // ToNarrow, and true when nothing was lost: every character up to the first NUL has its own form in
  // the ANSI code page.
  bool ToNarrowExactly(const std::wstring& text, std::string& narrow) const;
  // Bytes in the ANSI code page as wide text; a byte sequence the code page does not define becomes the
  // code page's default character.
  std::wstring FromNarrow(const std::string& bytes) const;

  // Trims control characters from both ends of text, in place. Answers the length of what is left,
  // 0 for an empty text or one of control characters only, -1 for no text at all.
  int TrimControlChars(wchar_t* text) const;

 private:
  // The narrow form of text up to its first NUL into narrow; true when it is exact.
  bool Narrow(const std::wstring& text, std::string& narrow) const;

  CodePageService& codePages_;
};

}  // namespace wordpluck
