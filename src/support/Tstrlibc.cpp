#include "support/Tstrlibc.h"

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

std::string Tstrlibc::ToNarrow(const std::wstring& text) const {
  std::string narrow;
  narrow.reserve(text.size());
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const wchar_t c : text) {
    if (c == L'\0') break;
    const std::size_t n = std::wcrtomb(bytes, c, &state);
    if (n == static_cast<std::size_t>(-1)) {
      narrow += '?';
      state = std::mbstate_t{};
    } else {
      narrow.append(bytes, n);
    }
  }
  return narrow;
}

bool Tstrlibc::ToNarrowExactly(const std::wstring& text, std::string& narrow) const {
  narrow = ToNarrow(text);
  std::wstring back;
  std::mbstate_t state{};
  for (std::size_t at = 0; at < narrow.size();) {
    wchar_t c = L'\0';
    const std::size_t n = std::mbrtowc(&c, narrow.data() + at, narrow.size() - at, &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) return false;
    back += c;
    at += n;
  }
  return back == text.substr(0, text.find(L'\0'));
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
