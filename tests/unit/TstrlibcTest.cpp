// Tstrlibc's Format (a wide format into a text of any length, the same on both C runtimes), ToNarrow
// (wide text to the system's ANSI code page), ToNarrowExactly (the same, saying whether anything was
// lost) and FromNarrow (the way back).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "faults/FaultLayer.h"
#include "models/FakeCodePages.h"
#include "support/Tstrlibc.h"

namespace wordpluck::testing {
namespace {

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
  SeamRecorder seam;
  Faulted<FakeCodePages> codePages{seam};
  const Tstrlibc strlib{codePages};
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

std::string Repeated(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

// Each row names the system's ANSI code page it runs under (the fake's); none depends on the
// machine's locales.
struct CodePageRow {
  const char* name;
  std::uint32_t codePage;
  std::wstring text;
  std::string narrow;  // ToNarrow's bytes
  bool exact;          // what ToNarrowExactly answers
};

const std::wstring kThousands(2000, L'\u65e5');

const CodePageRow kNarrowRows[] = {
    {"Western: empty", 1252, L"", "", true},
    {"Western: plain", 1252, L"words", "words", true},
    {"Western: a question mark of its own", 1252, L"why?", "why?", true},
    {"Western: embedded NUL, up to it", 1252, std::wstring(L"ab\0\u4e2d", 4), "ab", true},
    {"Western: NUL first", 1252, std::wstring(L"\0cd", 3), "", true},
    {"Western: long", 1252, std::wstring(3000, L'w'), std::string(3000, 'w'), true},
    {"Western: accented letters and the euro sign", 1252, L"caf\u00e9 \u20ac", "caf\xe9 \x80", true},
    {"Western: a character it lacks in the middle", 1252, L"a\u4e2db", "a?b", false},
    {"Western: lacking ones at both ends", 1252, L"\u0e01\u4e2dxyz\u0e01", "??xyz?", false},
    {"Western: Greek capital omega", 1252, L"\u03a9mega", "?mega", false},
    {"Western: U+0100 has only a look-alike, never taken", 1252, L"\u0100bc", "?bc", false},
    {"Japanese: double-byte text", 932, L"\u65e5\u672c\u8a9e", "\x93\xfa\x96\x7b\x8c\xea", true},
    {"Japanese: mixed with single bytes", 932, L"a\u65e5b",
     "a\x93\xfa"
     "b",
     true},
    {"Japanese: a second byte that is a backslash", 932, L"\u30bd\u8868", "\x83\x5c\x95\x5c", true},
    {"Japanese: half-width katakana in one byte", 932, L"\uff71", "\xb1", true},
    {"Japanese: Greek capital omega", 932, L"\u03a9", "\x83\xb6", true},
    {"Japanese: two bytes a character, thousands of them", 932, kThousands, Repeated("\x93\xfa", 2000), true},
    {"Japanese: Thai between double-byte characters", 932, L"\u65e5\u0e01\u672c", "\x93\xfa?\x96\x7b", false},
    {"Japanese: an accented letter", 932, L"caf\u00e9", "caf?", false},
    {"UTF-8: multibyte text", 65001, L"\u65e5\u672c\u8a9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", true},
    {"UTF-8: accented", 65001, L"caf\u00e9", "caf\xc3\xa9", true},
    {"UTF-8: three bytes a character, thousands of them", 65001, kThousands, Repeated("\xe6\x97\xa5", 2000),
     true},
    {"UTF-8: past U+FFFF", 65001, L"a\U0001F600b",
     "a\xf0\x9f\x98\x80"
     "b",
     true},
    {"UTF-8: half of a surrogate pair alone", 65001, std::wstring{L'\u65e5', wchar_t(0xD800), L'\u672c'},
     "\xe6\x97\xa5\xef\xbf\xbd\xe6\x9c\xac", false},
};

// The text in the ANSI code page up to its first NUL, a character it lacks (or has only a look-alike
// for) as "?"; under UTF-8, where Windows refuses both WC_NO_BEST_FIT_CHARS and a used-default pointer,
// every character has its form.
TEST(TstrlibcToNarrow, GivesTheAnsiCodePagesBytesUpToTheFirstNul) {
  for (const auto& row : kNarrowRows) {
    SCOPED_TRACE(row.name);
    SeamRecorder seam;
    Faulted<FakeCodePages> codePages{seam};
    codePages.ansiCodePage = row.codePage;
    const Tstrlibc strlib{codePages};
    EXPECT_EQ(Hex(strlib.ToNarrow(row.text)), Hex(row.narrow));
  }
}

// True only when every character has its own form; the narrow bytes are ToNarrow's either way.
TEST(TstrlibcToNarrowExactly, TrueOnlyWhenEveryCharacterHasItsOwnForm) {
  for (const auto& row : kNarrowRows) {
    SCOPED_TRACE(row.name);
    SeamRecorder seam;
    Faulted<FakeCodePages> codePages{seam};
    codePages.ansiCodePage = row.codePage;
    const Tstrlibc strlib{codePages};
    std::string narrow = "left over";
    EXPECT_EQ(strlib.ToNarrowExactly(row.text, narrow), row.exact);
    EXPECT_EQ(Hex(narrow), Hex(row.narrow));
  }
}

TEST(TstrlibcFromNarrow, ReadsBytesInTheAnsiCodePageUpToTheFirstNul) {
  const struct {
    const char* name;
    std::uint32_t codePage;
    std::string bytes;
    std::wstring text;
  } rows[] = {
      {"Western: empty", 1252, "", L""},
      {"Western: every byte one character", 1252, "caf\xe9 \x80\x9f", L"caf\u00e9 \u20ac\u0178"},
      {"Western: embedded NUL, up to it", 1252, std::string("ab\0cd", 5), L"ab"},
      {"Japanese: double bytes", 932, "\x93\xfa\x96\x7b", L"\u65e5\u672c"},
      {"Japanese: a second byte that is a backslash", 932, "\x83\x5c\\", L"\u30bd\\"},
      {"Japanese: half-width katakana", 932, "\xb1", L"\uff71"},
      {"UTF-8: multibyte text", 65001, "\xe6\x97\xa5\xc3\xa9", L"\u65e5\u00e9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SeamRecorder seam;
    Faulted<FakeCodePages> codePages{seam};
    codePages.ansiCodePage = row.codePage;
    const Tstrlibc strlib{codePages};
    EXPECT_EQ(strlib.FromNarrow(row.bytes), row.text);
  }
}

}  // namespace
}  // namespace wordpluck::testing
