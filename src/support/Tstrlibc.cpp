#include "support/Tstrlibc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "support/WideFormat.h"

namespace wordpluck {

namespace {
constexpr std::size_t kSinglePassLength = 32;  // results up to this long take one formatting pass
}  // namespace

std::wstring Tstrlibc::Format(const wchar_t* format, ...) const {
  va_list args;
  va_start(args, format);
  std::wstring result = FormatV(format, args);
  va_end(args);
  return result;
}

std::wstring Tstrlibc::FormatV(const wchar_t* format, va_list args) const {
  std::wstring result(kSinglePassLength, L'\0');
  va_list pass;
  va_copy(pass, args);
  int written = FormatWideInto(&result[0], result.size(), format, pass);
  va_end(pass);

  if (written < 0) {
    va_copy(pass, args);
    const int needed = CountWideFormatted(format, pass);
    va_end(pass);
    if (needed < 0) return std::wstring();  // the runtime cannot format it at all
    result.assign(static_cast<std::size_t>(needed) + 2, L'\0');
    va_copy(pass, args);
    written = FormatWideInto(&result[0], result.size(), format, pass);
    va_end(pass);
    if (written < 0) return std::wstring();
  }
  result.resize(static_cast<std::size_t>(written));
  return result;
}

// Without WC_NO_BEST_FIT_CHARS the system writes a look-alike ("A" for U+0100) and does not count it as
// a default character. Windows refuses that flag and any used-default pointer for UTF-8 (the ANSI code
// page when "Use Unicode UTF-8 for worldwide language support" is on): the call then fails outright.
// There every character has a form but half of a surrogate pair alone, which WC_ERR_INVALID_CHARS
// makes fail; the text then goes again without it, the half written as U+FFFD.
bool Tstrlibc::Narrow(const std::wstring& text, std::string& narrow) const {
  const std::wstring whole = text.substr(0, text.find(L'\0'));
  narrow.clear();
  if (whole.empty()) return true;
  const int length = static_cast<int>(std::min<std::size_t>(whole.size(), INT_MAX / 4));
  const bool utf8 = codePages_.AnsiCodePage() == kCodePageUtf8;
  bool usedDefault = false;
  bool* const used = utf8 ? nullptr : &usedDefault;
  std::uint32_t flags = utf8 ? kErrorOnInvalidChars : kNoBestFitChars;
  int needed = codePages_.WideToAnsi(flags, whole.data(), length, nullptr, 0, used);
  bool exact = needed > 0;
  if (!exact && utf8) {
    flags = 0;
    needed = codePages_.WideToAnsi(flags, whole.data(), length, nullptr, 0, nullptr);
  }
  if (needed <= 0) return false;
  narrow.assign(static_cast<std::size_t>(needed), '\0');
  const int written = codePages_.WideToAnsi(flags, whole.data(), length, &narrow[0], needed, used);
  narrow.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return exact && written > 0 && !usedDefault && length == static_cast<int>(whole.size());
}

std::string Tstrlibc::ToNarrow(const std::wstring& text) const {
  std::string narrow;
  Narrow(text, narrow);
  return narrow;
}

bool Tstrlibc::ToNarrowExactly(const std::wstring& text, std::string& narrow) const {
  return Narrow(text, narrow);
}

std::wstring Tstrlibc::FromNarrow(const std::string& bytes) const {
  const std::string whole = bytes.substr(0, bytes.find('\0'));
  if (whole.empty()) return std::wstring();
  const int length = static_cast<int>(std::min<std::size_t>(whole.size(), INT_MAX / 2));
  const int needed = codePages_.AnsiToWide(0, whole.data(), length, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  const int written = codePages_.AnsiToWide(0, whole.data(), length, &wide[0], needed);
  wide.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return wide;
}

int Tstrlibc::TrimControlChars(wchar_t* text) const {
  if (text == nullptr) return -1;
  std::size_t length = std::wcslen(text);
  while (length > 0 && std::iswcntrl(static_cast<std::wint_t>(text[length - 1]))) --length;
  text[length] = L'\0';
  if (length == 0) return 0;

  std::size_t lead = 0;
  while (std::iswcntrl(static_cast<std::wint_t>(text[lead]))) ++lead;
  if (lead > 0) {
    length -= lead;
    std::wmemmove(text, text + lead, length + 1);  // the terminator moves with the text
  }
  return static_cast<int>(length);
}

}  // namespace wordpluck
