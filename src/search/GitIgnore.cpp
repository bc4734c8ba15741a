#include "search/GitIgnore.h"

#include <cstdint>

namespace wordpluck {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// One character of UTF-8 at bytes[at], moving at past it; false for a byte sequence that is not one
// (a stray continuation byte, one cut short, an overlong form, a surrogate, beyond U+10FFFF).
bool DecodeCharacter(const std::string& bytes, std::size_t& at, std::uint32_t& code) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  int more = 0;
  std::uint32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F, more = 1, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F, more = 2, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07, more = 3, least = 0x10000;
  } else {
    return false;
  }
  for (; more > 0; --more, ++at) {
    if (at >= bytes.size() || (static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) return false;
    code = (code << 6) | (static_cast<unsigned char>(bytes[at]) & 0x3F);
  }
  return code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// UTF-8 as wide text: UTF-16 where wchar_t has 16 bits (Windows), one code point a character where it
// has 32. False when the bytes are not valid UTF-8.
bool FromUtf8(const std::string& bytes, std::wstring& text) {
  text.clear();
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint32_t code = 0;
    if (!DecodeCharacter(bytes, at, code)) return false;
    if (sizeof(wchar_t) == 2 && code >= 0x10000) {
      text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<wchar_t>(code);
    }
  }
  return true;
}

bool HoldsControlCharacter(const std::wstring& text) {
  for (wchar_t c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The pattern a line stands for, without the "/" that ends it; false for a line the list cannot hold.
bool NamePatternOf(const std::string& line, std::wstring& pattern) {
  std::string name = line;
  if (name.back() == '/') name.pop_back();
  if (name.empty() || name.find_first_of("/!\\[;") != std::string::npos) return false;
  if (name.find("**") != std::string::npos) return false;
  return FromUtf8(name, pattern) && !HoldsControlCharacter(pattern);
}

}  // namespace

GitIgnoreLines ParseGitIgnore(const std::string& bytes) {
  GitIgnoreLines lines;
  std::size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::wstring pattern;
    if (NamePatternOf(line, pattern)) {
      lines.patterns.push_back(pattern);
    } else {
      ++lines.leftOut;
    }
  }
  return lines;
}

}  // namespace wordpluck
