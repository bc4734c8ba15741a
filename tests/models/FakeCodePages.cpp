#include "models/FakeCodePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "models/HostLog.h"

namespace wordpluck::testing {
inline namespace models {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr wchar_t kJapaneseDefault = 0x30FB;  // what 932 reads an undefined double byte as

// 1252's bytes 0x80 to 0x9F; the five it leaves undefined stand for the control characters of the
// same value, both ways.
constexpr std::uint16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Look-alikes 1252 writes for characters it lacks when best fit is allowed.
struct BestFit {
  wchar_t character;
  char byte;
};
constexpr BestFit k1252BestFit[] = {{0x0100, 'A'}, {0x0101, 'a'}, {0x0106, 'C'}, {0x0107, 'c'}};

struct DoubleByte {
  wchar_t character;
  std::uint16_t bytes;
};
constexpr DoubleByte k932Table[] = {
    {0x03A9, 0x83B6},  // Greek capital omega
    {0x3044, 0x82A2}, {0x304B, 0x82A9}, {0x3057, 0x82B5}, {0x3059, 0x82B7}, {0x3066, 0x82C4},
    {0x3067, 0x82C5}, {0x307E, 0x82DC}, {0x3082, 0x82E0}, {0x3088, 0x82E6}, {0x308D, 0x82EB},
    {0x3092, 0x82F0},  // hiragana
    {0x30A2, 0x8341}, {0x30A4, 0x8343}, {0x30AF, 0x834E}, {0x30B9, 0x8358}, {0x30BD, 0x835C},
    {0x30C0, 0x835F}, {0x30C3, 0x8362}, {0x30C8, 0x8367}, {0x30D6, 0x8375}, {0x30EA, 0x838A},
    {0x30EB, 0x838B}, {0x30F3, 0x8393}, {0x30FC, 0x815B},  // katakana; 0x835C ends in "\"
    {0x4E2D, 0x9286}, {0x65E5, 0x93FA}, {0x672C, 0x967B}, {0x691C, 0x8C9F}, {0x7D22, 0x8DF5},
    {0x884C, 0x8D73}, {0x8868, 0x955C}, {0x8A9E, 0x8CEA},  // kanji; 0x955C ends in "\"
    {0xFF1F, 0x8148},                                      // full-width question mark
};

bool IsJapaneseLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// One character's bytes in a code page other than UTF-8; empty when it lacks the character.
std::string Encode(std::uint32_t codePage, wchar_t c, bool bestFit) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (codePage == 1252) {
    if (c >= 0xA0 && c <= 0xFF) return std::string(1, static_cast<char>(c));
    for (int i = 0; i < 32; ++i)
      if (k1252High[i] == c) return std::string(1, static_cast<char>(0x80 + i));
    if (bestFit)
      for (const BestFit& fit : k1252BestFit)
        if (fit.character == c) return std::string(1, fit.byte);
    return std::string();
  }
  if (c >= 0xFF61 && c <= 0xFF9F) return std::string(1, static_cast<char>(0xA1 + (c - 0xFF61)));
  for (const DoubleByte& entry : k932Table)
    if (entry.character == c)
      return std::string{static_cast<char>(entry.bytes >> 8), static_cast<char>(entry.bytes & 0xFF)};
  return std::string();
}

// Wide text to UTF-8; false when a surrogate stands alone (written as U+FFFD).
bool EncodeUtf8(const std::wstring& text, std::string& out) {
  bool valid = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);  // a unit of UTF-16, or (natively) of UTF-32
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      c = kReplacement;
      valid = false;
    }
    AppendUtf8(c, out);
  }
  return valid;
}

// A character past U+FFFF is a surrogate pair where wide text is UTF-16, one unit where it is UTF-32.
void AppendWide(char32_t c, std::wstring& out) {
  if (c < 0x10000 || sizeof(wchar_t) == 4) {
    out += static_cast<wchar_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

// UTF-8 to wide text; a byte that starts no well-formed sequence becomes U+FFFD.
std::wstring DecodeUtf8(const std::string& bytes) {
  std::wstring out;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int extra = lead < 0x80                    ? 0
                : lead >= 0xC2 && lead <= 0xDF ? 1
                : lead >= 0xE0 && lead <= 0xEF ? 2
                : lead >= 0xF0 && lead <= 0xF4 ? 3
                                               : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    std::size_t at = i + 1;
    for (int k = 0; k < extra; ++k, ++at) {
      if (at >= bytes.size() || (static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) {
        extra = -1;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[at]) & 0x3F);
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF));
    if (extra < 0 || overlong || (c >= 0xD800 && c <= 0xDFFF)) {
      out += static_cast<wchar_t>(kReplacement);
      ++i;
      continue;
    }
    AppendWide(c, out);
    i = at;
  }
  return out;
}

std::wstring Decode(std::uint32_t codePage, const std::string& bytes) {
  if (codePage == kCodePageUtf8) return DecodeUtf8(bytes);
  std::wstring out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
    } else if (codePage == 1252) {
      out += static_cast<wchar_t>(b < 0xA0 ? k1252High[b - 0x80] : b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      out += static_cast<wchar_t>(0xFF61 + (b - 0xA1));
    } else if (IsJapaneseLead(b) && i + 1 < bytes.size()) {
      const std::uint16_t pair =
          static_cast<std::uint16_t>((b << 8) | static_cast<unsigned char>(bytes[++i]));
      const auto* end = std::end(k932Table);
      const auto* found =
          std::find_if(std::begin(k932Table), end, [pair](const DoubleByte& e) { return e.bytes == pair; });
      out += found != end ? found->character : kJapaneseDefault;
    } else {
      out += kJapaneseDefault;
    }
  }
  return out;
}

// The answer of a conversion into a caller's buffer: the units needed for size 0, else the units
// written, or 0 (ERROR_INSUFFICIENT_BUFFER) when they do not fit.
template <typename Unit, typename Text>
int Deliver(const Text& result, Unit* buffer, int size) {
  const int needed = static_cast<int>(result.size());
  if (size == 0) return needed;
  if (size < needed) return 0;
  std::copy(result.begin(), result.end(), buffer);
  return needed;
}

}  // namespace

std::uint32_t FakeCodePages::AnsiCodePage() { return ansiCodePage; }

// Windows refuses a negative size, and for UTF-8 any flag but WC_ERR_INVALID_CHARS and any
// used-default pointer (ERROR_INVALID_PARAMETER or ERROR_INVALID_FLAGS); WC_ERR_INVALID_CHARS applies
// to UTF-8 alone and fails with other code pages.
int FakeCodePages::WideToAnsi(std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size,
                              bool* usedDefault) {
  if (text == nullptr || length == 0 || size < 0 || (size > 0 && buffer == nullptr)) return 0;
  const std::wstring input =
      length < 0 ? std::wstring(text, std::wcslen(text) + 1) : std::wstring(text, length);
  std::string out;
  if (ansiCodePage == kCodePageUtf8) {
    if ((flags & ~kErrorOnInvalidChars) != 0 || usedDefault != nullptr) return 0;
    if (!EncodeUtf8(input, out) && (flags & kErrorOnInvalidChars) != 0)
      return 0;  // ERROR_NO_UNICODE_TRANSLATION
    return Deliver(out, buffer, size);
  }
  if ((flags & ~kNoBestFitChars) != 0) return 0;
  bool used = false;
  for (const wchar_t c : input) {
    const std::string bytes = Encode(ansiCodePage, c, (flags & kNoBestFitChars) == 0);
    if (bytes.empty()) used = true;
    out += bytes.empty() ? std::string("?") : bytes;
  }
  const int answer = Deliver(out, buffer, size);
  if (usedDefault != nullptr && answer > 0) *usedDefault = used;
  return answer;
}

int FakeCodePages::AnsiToWide(std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size) {
  EXPECT_EQ(flags, 0u) << "the fake reads every code page without flags only";
  if (text == nullptr || length == 0 || size < 0 || (size > 0 && buffer == nullptr)) return 0;
  const std::string input = length < 0 ? std::string(text, std::strlen(text) + 1) : std::string(text, length);
  return Deliver(Decode(ansiCodePage, input), buffer, size);
}

}  // namespace models
}  // namespace wordpluck::testing
