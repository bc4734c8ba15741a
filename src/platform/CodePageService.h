// Conversions between wide text and narrow text in the system's ANSI code page (KERNEL32). Nothing
// here touches the C runtime's locale: the ANSI code page is the system's ("Language for non-Unicode
// programs"), the one the host reads narrow text in.
#pragma once

#include <cstdint>

namespace wordpluck {

constexpr std::uint32_t kCodePageUtf8 = 65001;        // CP_UTF8
constexpr std::uint32_t kNoBestFitChars = 0x400;      // WC_NO_BEST_FIT_CHARS
constexpr std::uint32_t kErrorOnInvalidChars = 0x80;  // WC_ERR_INVALID_CHARS

class CodePageService {
 public:
  virtual ~CodePageService() = default;
  // GetACP: the system's ANSI code page, the one CP_ACP stands for.
  virtual std::uint32_t AnsiCodePage() = 0;
  // WideCharToMultiByte(CP_ACP, flags, text, length, buffer, size, nullptr, usedDefault): the bytes
  // written (or, for size 0, needed); 0 on failure. usedDefault may be null; when it is not, it tells
  // whether a character had no form and became the default character.
  virtual int WideToAnsi(std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size,
                         bool* usedDefault) = 0;
  // MultiByteToWideChar(CP_ACP, flags, text, length, buffer, size): the characters written (or, for
  // size 0, needed); 0 on failure.
  virtual int AnsiToWide(std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size) = 0;
};

}  // namespace wordpluck
