// Comparing a text with one of the plug-in's constants (class names, extensions), without regard
// to case. The constants are ASCII, so folding ASCII letters is enough, whatever the locale.
#pragma once

namespace wordpluck {

inline wchar_t FoldAscii(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

inline bool EqualsIgnoringAsciiCase(const wchar_t* text, const wchar_t* constant) {
  for (; *text != L'\0' && *constant != L'\0'; ++text, ++constant) {
    if (FoldAscii(*text) != FoldAscii(*constant)) return false;
  }
  return *text == *constant;
}

}  // namespace wordpluck
