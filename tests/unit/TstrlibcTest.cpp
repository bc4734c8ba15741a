// Tstrlibc's Format (a wide format into a text of any length, the same on both C runtimes), ToNarrow
// (wide text to the multibyte code page of the current LC_CTYPE locale) and ToNarrowExactly (the same,
// saying whether anything was lost).
#include <gtest/gtest.h>

#include <string>

#include "common/CtypeLocale.h"
#include "support/Tstrlibc.h"

namespace wordpluck::testing {
namespace {

// A multibyte locale the platform has: UTF-8 natively, a double-byte code page on Windows.
bool SelectMultibyteLocale(CtypeLocale& locale) {
#ifdef _WIN32
  return locale.Select("Japanese_Japan.932") || locale.Select(".932");
#else
  return locale.Select("C.UTF-8");
#endif
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
    out += ' ';
  }
  return out;
}

TEST(TstrlibcFormat, ResultHoldsExactlyTheFormattedTextAtAnyLength) {
  const std::wstring a31(31, L'a');
  const std::wstring a32(32, L'b');
  const std::wstring a33(33, L'c');
  const std::wstring thousands(5000, L'x');
  const Tstrlibc strlib;
  const struct {
    const char* name;
    std::wstring actual;
    std::wstring expected;
  } rows[] = {
      {"31 characters", strlib.Format(L"%s", a31.c_str()), a31},
      {"32 characters", strlib.Format(L"%s", a32.c_str()), a32},
      {"33 characters", strlib.Format(L"%s", a33.c_str()), a33},
      // The second pass must read the arguments again from their start.
      {"33 characters from two arguments", strlib.Format(L"%s:%d", a31.c_str(), 7), a31 + L":7"},
      {"thousands of characters", strlib.Format(L"<%s|%s>", thousands.c_str(), a33.c_str()),
       L"<" + thousands + L"|" + a33 + L">"},
      {"empty output", strlib.Format(L""), L""},
      {"empty argument", strlib.Format(L"%s", L""), L""},
      {"negative size trace", strlib.Format(L"%s:%dbytes\n", L"C:\\d\\\\f.iso", -1073741824),
       L"C:\\d\\\\f.iso:-1073741824bytes\n"},
      {"masks of all files", strlib.Format(L"%s%s\\*.*", L"C:", L"\\src\\"), L"C:\\src\\\\*.*"},
      {"ignore list", strlib.Format(L"%s;%s%s", L"*.obj\n", L"main", L".cpp"), L"*.obj\n;main.cpp"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.actual.size(), row.expected.size());
    EXPECT_EQ(row.actual, row.expected);
  }
}

TEST(TstrlibcToNarrow, StopsAtTheFirstNulAndKeepsEverythingRepresentable) {
  CtypeLocale locale;
  ASSERT_TRUE(locale.Select("C"));
  const Tstrlibc strlib;
  const struct {
    const char* name;
    std::wstring text;
    std::string expected;
  } rows[] = {
      {"empty", L"", ""},
      {"plain", L"words", "words"},
      {"embedded NUL", std::wstring(L"ab\0cd", 5), "ab"},
      {"NUL first", std::wstring(L"\0cd", 3), ""},
      // The C locale has no form for these on either runtime: each becomes "?", the rest stays.
      {"unrepresentable in the middle", L"a\u4e2db", "a?b"},
      {"unrepresentable at both ends", L"\u0e01\u4e2dxyz\u0e01", "??xyz?"},
      {"only unrepresentable", L"\u4e2d", "?"},
#ifdef _WIN32
      // Outside the 16-bit range a character is two UTF-16 units, each "?", as the system converts it.
      {"outside the 16-bit range", L"a\U0001F600b", "a??b"},
#else
      {"outside the 16-bit range", L"a\U0001F600b", "a?b"},
#endif
      {"long", std::wstring(3000, L'w'), std::string(3000, 'w')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Hex(strlib.ToNarrow(row.text)), Hex(row.expected));
  }
}

TEST(TstrlibcToNarrow, MultibyteCodePageKeepsEveryCharacterWhole) {
  CtypeLocale locale;
  if (!SelectMultibyteLocale(locale)) GTEST_SKIP() << "no multibyte locale";
  const std::wstring many(2000, L'\u65e5');
  const Tstrlibc strlib;
  const struct {
    const char* name;
    std::wstring text;
    std::string expected;
  } rows[] = {
#ifdef _WIN32
      {"double-byte text", L"\u65e5\u672c\u8a9e", "\x93\xfa\x96\x7b\x8c\xea"},
      {"mixed with single bytes", L"a\u65e5b",
       "a\x93\xfa"
       "b"},
      {"two bytes a character, thousands of them", many,
       [] {
         std::string bytes;
         for (int i = 0; i < 2000; ++i) bytes += "\x93\xfa";
         return bytes;
       }()},
      // Thai has no form in code page 932.
      {"unrepresentable between double-byte characters", L"\u65e5\u0e01\u672c", "\x93\xfa?\x96\x7b"},
#else
      {"multibyte text", L"\u65e5\u672c\u8a9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
      {"mixed with single bytes", L"a\u65e5b",
       "a\xe6\x97\xa5"
       "b"},
      {"three bytes a character, thousands of them", many,
       [] {
         std::string bytes;
         for (int i = 0; i < 2000; ++i) bytes += "\xe6\x97\xa5";
         return bytes;
       }()},
      // A lone surrogate has no form in UTF-8.
      {"unrepresentable between multibyte characters", std::wstring{L'\u65e5', wchar_t(0xD800), L'\u672c'},
       "\xe6\x97\xa5?\xe6\x9c\xac"},
#endif
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Hex(strlib.ToNarrow(row.text)), Hex(row.expected));
  }
}

// A text survives when its narrow form converts back to it; the narrow bytes are ToNarrow's either way.
TEST(TstrlibcToNarrowExactly, TrueOnlyWhenTheNarrowTextConvertsBackToTheText) {
  const std::wstring longText(3000, L'w');
  const struct {
    const char* name;
    const char* locale;  // "C", or null for the platform's multibyte locale
    std::wstring text;
    bool exact;
  } rows[] = {
      {"plain", "C", L"words", true},
      {"empty", "C", L"", true},
      {"a question mark of its own", "C", L"why?", true},
      {"embedded NUL: up to it", "C", std::wstring(L"ab\0\u4e2d", 4), true},
      {"long", "C", longText, true},
      {"Greek capital omega", "C", L"\u03a9mega", false},
      {"CJK ideograph", "C", L"a\u4e2db", false},
      {"outside the 16-bit range", "C", L"a\U0001F600b", false},
      {"multibyte text", nullptr, L"\u65e5\u672c\u8a9e", true},
#ifdef _WIN32
      // Code page 932 has no Thai, and writes the not sign with the byte pair of the full-width one, which
      // reads back as that one: either way the text does not survive.
      {"Thai in code page 932", nullptr, L"\u65e5\u0e01", false},
      {"not sign in code page 932", nullptr, L"a\u00acb", false},
#else
      {"lone surrogate in UTF-8", nullptr, std::wstring{L'a', wchar_t(0xD800)}, false},
#endif
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CtypeLocale locale;
    if (row.locale != nullptr) {
      ASSERT_TRUE(locale.Select(row.locale));
    } else if (!SelectMultibyteLocale(locale)) {
      continue;  // no multibyte locale on this machine
    }
    const Tstrlibc strlib;
    std::string narrow = "left over";
    EXPECT_EQ(strlib.ToNarrowExactly(row.text, narrow), row.exact);
    EXPECT_EQ(Hex(narrow), Hex(strlib.ToNarrow(row.text)));
  }
}

}  // namespace
}  // namespace wordpluck::testing
