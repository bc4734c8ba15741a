#include "support/Tstrlibc.h"

#include <cwchar>
#include <cwctype>

namespace wordpluck {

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
