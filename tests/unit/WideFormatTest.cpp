// The wide formatting helpers: the Windows runtime's meaning of the formats and of its three ways of
// writing into a buffer, on every platform the tests run on.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdarg>
#include <string>

#include "models/HostLog.h"
#include "support/WideFormat.h"

namespace wordpluck::testing {
namespace {

int Into(wchar_t* buffer, std::size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = FormatWideInto(buffer, count, format, args);
  va_end(args);
  return result;
}

int Count(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = CountWideFormatted(format, args);
  va_end(args);
  return result;
}

void Cut(wchar_t* buffer, std::size_t bufferSize, std::size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatWideCut(buffer, bufferSize, count, format, args);
  va_end(args);
}

// The whole output, through the cut form with room to spare.
std::wstring Formatted(const wchar_t* format, ...) {
  wchar_t buffer[256];
  va_list args;
  va_start(args, format);
  FormatWideCut(buffer, 256, 255, format, args);
  va_end(args);
  return buffer;
}

// A buffer filled with '#', so that characters not written show.
struct Buffer {
  wchar_t chars[16];
  Buffer() { std::wstring(16, L'#').copy(chars, 16); }
  std::wstring All() const { return std::wstring(chars, 16); }
};

TEST(WideFormat, ConversionsHaveTheWindowsMeaning) {
  const struct {
    std::wstring expected;
    std::wstring actual;
  } rows[] = {
      {L"word", Formatted(L"%s", L"word")},
      {L"word", Formatted(L"%ls", L"word")},
      {L"\u00e9t\u00e9 \u4e2d", Formatted(L"%s %c", L"\u00e9t\u00e9", L'\u4e2d')},
      {L"[x]", Formatted(L"[%c]", L'x')},
      {L"ab" + std::wstring(48, L' ') + L"|", Formatted(L"%-50s|", L"ab")},
      {L"  42|-42", Formatted(L"%4d|%d", 42, -42)},
      {L"12345", Formatted(L"%4d", 12345)},
      {L"0000BEEF", Formatted(L"%08X", 0xBEEFu)},
      {L"sel(0x01) sel(0x1ab)", Formatted(L"sel(0x%02x) sel(0x%02x)", 1u, 0x1abu)},
      {L"-2147483648", Formatted(L"%d", -2147483647 - 1)},
      {L"100% done", Formatted(L"%d%% done", 100)},
      {L"(old:new)", Formatted(L"(%s:%s)", L"old", L"new")},
      {L"(:new)", Formatted(L"(%s:%s)", L"", L"new")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.expected));
    EXPECT_EQ(row.actual, row.expected);
  }
}

TEST(WideFormat, IntoWritesAtMostCountAndTerminatesOnlyWhenThereIsRoom) {
  const struct {
    const char* name;
    std::size_t count;
    const wchar_t* text;
    int result;
    std::wstring buffer;  // all 16 characters after
  } rows[] = {
      {"shorter", 8, L"abc", 3, std::wstring(L"abc\0####", 8) + L"########"},
      {"empty", 8, L"", 0, std::wstring(L"\0#######", 8) + L"########"},
      {"exactly count", 8, L"abcdefgh", 8, L"abcdefgh########"},
      {"one over", 8, L"abcdefghi", -1, L"abcdefgh########"},
      {"far over", 8, L"abcdefghijklmnopqrstuvwxyz", -1, L"abcdefgh########"},
      {"count 0", 0, L"abc", -1, L"################"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Buffer buffer;
    EXPECT_EQ(Into(buffer.chars, row.count, L"%s", row.text), row.result);
    EXPECT_EQ(buffer.All(), row.buffer);
  }
}

TEST(WideFormat, CountIsTheOutputsLengthWithoutTerminator) {
  const std::wstring large(5000, L'z');
  EXPECT_EQ(Count(L""), 0);
  EXPECT_EQ(Count(L"%s|%c", L"abc", L'd'), 5);
  EXPECT_EQ(Count(L"%-50s", L"ab"), 50);
  EXPECT_EQ(Count(L"%08X%%", 1u), 9);
  EXPECT_EQ(Count(L"<%s>", large.c_str()), 5002);
}

TEST(WideFormat, CutStopsAtCountAndAlwaysTerminates) {
  const struct {
    const char* name;
    const wchar_t* text;
    std::wstring expected;
  } rows[] = {
      {"shorter", L"abc", L"abc"},
      {"exactly count", L"abcdefghij", L"abcdefghij"},
      {"one over", L"abcdefghijk", L"abcdefghij"},
      {"far over", L"abcdefghijklmnopqrstuvwxyz", L"abcdefghij"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Buffer buffer;
    Cut(buffer.chars, 16, 10, L"%s", row.text);
    EXPECT_EQ(std::wstring(buffer.chars), row.expected);  // reads up to the terminator
  }
}

// A format that ends inside a conversion prints that conversion as it stands, in all three ways of
// formatting. The Windows runtime the DLL links (msvcrt, under Wine) leaves such a conversion out
// instead, so this is the native build's alone.
TEST(WideFormat, ConversionUnfinishedAtTheEndIsCopiedAsItStands) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows runtime leaves a conversion unfinished at the end out";
#else
  const struct {
    const wchar_t* format;
    std::wstring expected;
  } rows[] = {
      {L"100%", L"100%"},   {L"%5", L"%5"}, {L"%l", L"%l"},
      {L"%-08.", L"%-08."}, {L"%", L"%"},   {L"x %d %", L"x 7 %"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.format));
    EXPECT_EQ(Formatted(row.format, 7), row.expected);
    EXPECT_EQ(Count(row.format, 7), static_cast<int>(row.expected.size()));
    Buffer buffer;
    EXPECT_EQ(Into(buffer.chars, 15, row.format, 7), static_cast<int>(row.expected.size()));
    EXPECT_EQ(std::wstring(buffer.chars), row.expected);
  }
#endif
}

// An argument that the formatter rejects, whatever room it is given, fails at once: no buffer is tried
// that could hold no output anyway. "%hs" takes a narrow string, which glibc converts by the locale and
// refuses when its bytes are not text there; the Windows runtime converts every byte, so this is the
// native build's alone.
TEST(WideFormat, RejectedFormatFailsAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows runtime converts every byte of a narrow string";
#else
  // Nothing in the tests or the plug-in sets the C runtime's locale: the program's stays "C".
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  const char notText[] = "\xE9\xFF";
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Count(L"<%hs>", notText), -1);
    Buffer buffer;
    EXPECT_EQ(Into(buffer.chars, 15, L"<%hs>", notText), -1);
    EXPECT_EQ(buffer.All(), std::wstring(16, L'#')) << "nothing written";
    EXPECT_EQ(Formatted(L"<%hs>", notText), L"");
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(elapsed.count(), 1000) << "milliseconds for ten rounds";
#endif
}

}  // namespace
}  // namespace wordpluck::testing
