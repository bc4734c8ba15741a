// The seam's contract, held alike against the fake and the system. The ANSI code page: the conversions of the
// find-in-files request, the menu labels and the ignore list.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "contracts/SeamContract.h"
#include "models/HostLog.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(CodePageContract)

namespace {

// One conversion to narrow text: with a used-default pointer or without, the answer, the bytes and
// whether the default character stood in.
struct NarrowRow {
  const char* name;
  std::wstring text;
  std::uint32_t flags;
  bool askUsed;
  int answer;  // 0: the call fails
  std::string bytes;
  bool used;
};

void CheckNarrowRows(Platform& platform, const std::vector<NarrowRow>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int length = static_cast<int>(row.text.size());
    bool used = !row.used;
    EXPECT_EQ(
        platform.WideToAnsi(row.flags, row.text.c_str(), length, nullptr, 0, row.askUsed ? &used : nullptr),
        row.answer)
        << "the size asked for with no buffer";
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    used = !row.used;
    const int written = platform.WideToAnsi(row.flags, row.text.c_str(), length, buffer, sizeof buffer,
                                            row.askUsed ? &used : nullptr);
    EXPECT_EQ(written, row.answer);
    if (written > 0) {
      EXPECT_EQ(HexBytes(std::string(buffer, static_cast<std::size_t>(written))), HexBytes(row.bytes));
      EXPECT_EQ(buffer[written], '#') << "written past the text";
      if (row.askUsed) {
        EXPECT_EQ(used, row.used);
      }
    }
  }
}

// One conversion to wide text, without flags.
void CheckWideRows(Platform& platform, const std::vector<std::pair<std::string, std::wstring>>& rows) {
  for (const auto& [bytes, text] : rows) {
    SCOPED_TRACE(HexBytes(bytes));
    const int length = static_cast<int>(bytes.size());
    EXPECT_EQ(platform.AnsiToWide(0, bytes.data(), length, nullptr, 0), static_cast<int>(text.size()));
    wchar_t buffer[64];
    const int written = platform.AnsiToWide(0, bytes.data(), length, buffer, 64);
    ASSERT_EQ(written, static_cast<int>(text.size()));
    EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(written)), text);
  }
}

#define WORDPLUCK_USE_CODE_PAGE(codePage)                                                                    \
  if (under().UseAnsiCodePage(codePage)) {                                                                   \
  } else                                                                                                     \
    GTEST_SKIP() << "the system's ANSI code page is " << platform().AnsiCodePage() << ", not " << (codePage) \
                 << ": run the tests under a locale that gives " << (codePage)

// Without WC_NO_BEST_FIT_CHARS a character the code page lacks may be written as a look-alike, and
// nothing tells; with it, only a character's own form is written, the rest is "?" and said so.
TEST_P(CodePageContract, WesternWritesOwnFormsAndSaysWhenTheDefaultStoodIn) {
  WORDPLUCK_USE_CODE_PAGE(1252u);
  EXPECT_EQ(platform().AnsiCodePage(), 1252u);
  CheckNarrowRows(platform(),
                  {
                      {"accented letters and the euro sign", L"caf\u00e9 \u20ac", kNoBestFitChars, true, 6,
                       "caf\xe9 \x80", false},
                      {"a CJK ideograph", L"a\u4e2db", kNoBestFitChars, true, 3, "a?b", true},
                      {"a letter with only a look-alike", L"\u0100bc", kNoBestFitChars, true, 3, "?bc", true},
                      {"the look-alike, when best fit is allowed", L"\u0100bc", 0, true, 3, "Abc", false},
                      {"no used-default pointer", L"a\u4e2d", kNoBestFitChars, false, 2, "a?", false},
                  });
  CheckWideRows(platform(), {{"caf\xe9 \x80\x9f", L"caf\u00e9 \u20ac\u0178"}, {"plain", L"plain"}});
}

TEST_P(CodePageContract, JapaneseWritesDoubleBytesAndSaysWhenTheDefaultStoodIn) {
  WORDPLUCK_USE_CODE_PAGE(932u);
  EXPECT_EQ(platform().AnsiCodePage(), 932u);
  CheckNarrowRows(
      platform(),
      {
          {"kanji", L"\u65e5\u672c\u8a9e", kNoBestFitChars, true, 6, "\x93\xfa\x96\x7b\x8c\xea", false},
          {"second bytes that are backslashes", L"\u30bd\u8868", kNoBestFitChars, true, 4, "\x83\x5c\x95\x5c",
           false},
          {"half-width katakana and Greek", L"\uff71\u03a9", kNoBestFitChars, true, 3, "\xb1\x83\xb6", false},
          {"an accented letter", L"caf\u00e9", kNoBestFitChars, true, 4, "caf?", true},
          {"the plug-in's question", L"\u30a2\u30f3\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb\uff1f",
           kNoBestFitChars, true, 18,
           "\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5b\x83\x8b\x81\x48", false},
      });
  CheckWideRows(platform(), {{"\x93\xfa\x83\x5c\xb1", L"\u65e5\u30bd\uff71"}, {"a\\b", L"a\\b"}});
}

// Windows refuses WC_NO_BEST_FIT_CHARS and any used-default pointer for UTF-8; WC_ERR_INVALID_CHARS
// makes half of a surrogate pair fail the call, which without it is written as U+FFFD.
TEST_P(CodePageContract, Utf8RefusesWhatWindowsRefusesAndWritesEveryCharacter) {
  WORDPLUCK_USE_CODE_PAGE(65001u);
  const std::wstring lone{L'a', wchar_t(0xD800)};
  CheckNarrowRows(
      platform(),
      {
          {"kanji", L"\u65e5\u00e9", kErrorOnInvalidChars, false, 5, "\xe6\x97\xa5\xc3\xa9", false},
          {"no flags", L"\u65e5", 0, false, 3, "\xe6\x97\xa5", false},
          {"WC_NO_BEST_FIT_CHARS", L"abc", kNoBestFitChars, false, 0, "", false},
          {"a used-default pointer", L"abc", 0, true, 0, "", false},
          {"half of a surrogate pair", lone, kErrorOnInvalidChars, false, 0, "", false},
          {"half of a surrogate pair, no flags", lone, 0, false, 4, "a\xef\xbf\xbd", false},
      });
  CheckWideRows(platform(), {{"\xe6\x97\xa5\xc3\xa9", L"\u65e5\u00e9"}});
}

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
