// The application object's construction and the entry points that answer the host's queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "models/HostLog.h"
#include "models/PluginHarness.h"

namespace wordpluck::testing {
namespace {

// Builds the plug-in on a fake platform, sends it numbered requests as the host would, and
// compares the answer, the bytes left in the host's buffer and the message boxes the platform
// recorded. Fetching a text takes two steps: a call with size 0 and address 0 learns the length,
// terminator included, and a second call with a buffer gets the text. The text comes from the
// platform's numbered strings, so a test replaces an entry there to change it. Rows that alter the
// platform build a harness of their own, so their changes cannot reach the next row.
constexpr WindowHandle kHost = FakePlatform::kHostWindow;

// A host buffer, filled with '#' so that bytes the plug-in must not write show as untouched.
struct HostBuffer {
  // Must stay larger than the longest text a test expects, 80 bytes with its terminator, so that
  // untouched '#' bytes remain behind it.
  char bytes[128];
  HostBuffer() { std::memset(bytes, '#', sizeof bytes); }
  std::intptr_t address() { return reinterpret_cast<std::intptr_t>(bytes); }
};

class PlugInProcTest : public ::testing::Test, public PluginHarness {};

// The object is built directly on the platform, without the harness, so the values read are those
// its constructor left.
TEST(PluginMainConstruction, StartsWithTheDefaults) {
  FakePlatform platform;
  PluginMain app(platform);

  EXPECT_EQ(app.settings().flag(Setting::CtrlorAlt), 1);
  EXPECT_EQ(app.settings().flag(Setting::ToClipboard), 0);
  EXPECT_EQ(app.settings().flag(Setting::SaveHistory), 1);
  EXPECT_EQ(app.settings().flag(Setting::IgnoreSelf), 1);
  EXPECT_EQ(app.settings().flag(Setting::IgnoreLarge), 1);
  EXPECT_EQ(app.settings().flag(Setting::DebugDisplay), 0);
  EXPECT_EQ(std::wstring(app.searchState().LastWord), L"");
  EXPECT_EQ(app.moduleInstance(), FakePlatform::kModule);
}

TEST_F(PlugInProcTest, FixedAnswers) {
  EXPECT_EQ(app.GetMenuTextID(), 1u);
  EXPECT_EQ(app.GetStatusMessageID(), 2u);
  EXPECT_EQ(app.GetBitmapID(), 109u);

  // The out value starts at 5, so the 0 read back must have been written by the call; the second
  // round shows that asking does not toggle the state.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    std::int32_t checked = 5;
    EXPECT_EQ(app.QueryStatus(kHost, &checked), 1);
    EXPECT_EQ(checked, 0);
  }
}

// The answer is the full length whatever the size: "Wordpluck" is 9 characters, so 10 with the
// terminator. A buffer of 5 takes 4 characters and the terminator yet still answers 10, which
// tells the host that the text was cut. With size 0 nothing is written, not even a terminator,
// although an address is given.
TEST_F(PlugInProcTest, TextRequestsAnswerTheLengthAndCopyWhatFitsTheHostsBuffer) {
  const struct {
    const char* name;
    std::uint32_t request;
    std::uintptr_t size;  // wParam
    bool withBuffer;
    std::int32_t answer;
    std::string written;  // what the buffer holds after, terminator included; "" when untouched
  } rows[] = {
      {"name, size query", 2306, 0, false, 10, ""},
      {"name, exact buffer", 2306, 10, true, 10, std::string("Wordpluck\0", 10)},
      {"name, larger buffer", 2306, 100, true, 10, std::string("Wordpluck\0", 10)},
      {"name, buffer of 5", 2306, 5, true, 10, std::string("Word\0", 5)},
      {"name, buffer of 1", 2306, 1, true, 10, std::string("\0", 1)},
      {"name, buffer of 0", 2306, 0, true, 10, ""},
      {"version, size query", 2308, 0, false, 22, ""},
      {"version, exact buffer", 2308, 22, true, 22, std::string("Ver 1.000 by Quistrel\0", 22)},
      {"version, one byte short", 2308, 21, true, 22, std::string("Ver 1.000 by Quistre\0", 21)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HostBuffer buffer;
    EXPECT_EQ(app.PlugInProc(kHost, row.request, row.size, row.withBuffer ? buffer.address() : 0),
              row.answer);
    // The whole buffer is compared, not just the text: 10 bytes written must leave 118 '#' behind
    // them, so a write past the given size fails the row.
    const std::string expected = row.written + std::string(sizeof buffer.bytes - row.written.size(), '#');
    EXPECT_EQ(std::string(buffer.bytes, sizeof buffer.bytes), expected);
  }
}

// The host reads the texts in the system's ANSI code page: a character it lacks is "?", never a
// look-alike, and a buffer too small for the whole text gets only whole characters, never the first
// byte of a double-byte one.
TEST(PlugInProcTexts, TextsAreInTheAnsiCodePageCutAtWholeCharacters) {
  // The Japanese text is three characters of two bytes, 7 with the terminator. Size 6 leaves 5
  // bytes for text, which hold two characters, so 4 bytes and the terminator are written and the
  // sixth stays '#'. In UTF-8 the last row needs 1 + 2 + 3 + 1 = 7 bytes; size 5 leaves room for
  // 4, and the final three-byte character no longer fits after the first 3.
  const struct {
    const char* name;
    std::uint32_t codePage;
    std::wstring text;
    std::uintptr_t size;
    std::int32_t answer;
    std::string written;  // terminator included
  } rows[] = {
      {"Japanese, whole", 932, L"\u65e5\u672c\u8a9e", 7, 7, std::string("\x93\xfa\x96\x7b\x8c\xea\0", 7)},
      {"Japanese, one byte short: two characters", 932, L"\u65e5\u672c\u8a9e", 6, 7,
       std::string("\x93\xfa\x96\x7b\0", 5)},
      {"Japanese, room for the first byte only", 932, L"\u65e5", 2, 3, std::string("\0", 1)},
      {"Japanese text in Western", 1252, L"\u65e5\u672c", 10, 3, std::string("??\0", 3)},
      {"Western, a look-alike is no form", 1252, L"\u0100", 10, 2, std::string("?\0", 2)},
      {"Western accented", 1252, L"caf\u00e9", 10, 5, std::string("caf\xe9\0", 5)},
      {"UTF-8, cut before the last character", 65001, L"a\u00e9\u65e5", 5, 7, std::string("a\xc3\xa9\0", 4)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.ansiCodePage = row.codePage;
    // Code page and string are changed after the plug-in was built, so the row passes only if both
    // are looked up at the time of the request.
    h.platform.strings[4] = row.text;
    HostBuffer buffer;
    EXPECT_EQ(h.app.PlugInProc(kHost, 2306, 0, 0), row.answer);
    EXPECT_EQ(h.app.PlugInProc(kHost, 2306, row.size, buffer.address()), row.answer);
    const std::string expected = row.written + std::string(sizeof buffer.bytes - row.written.size(), '#');
    EXPECT_EQ(std::string(buffer.bytes, sizeof buffer.bytes), expected);
  }
}

TEST_F(PlugInProcTest, TextOver79CharactersIsCutTo79) {
  platform.strings[4] = std::wstring(100, L'n');
  HostBuffer buffer;
  EXPECT_EQ(app.PlugInProc(kHost, 2306, 0, 0), 80);
  EXPECT_EQ(app.PlugInProc(kHost, 2306, sizeof buffer.bytes, buffer.address()), 80);
  // Read as a C string, so this also proves that the terminator stands right after the 79th
  // character.
  EXPECT_EQ(std::string(buffer.bytes), std::string(79, 'n'));
}

TEST(PlugInProcUninstall, AsksTheUserAndAnswers1OnlyForYes) {
  const struct {
    const char* name;
    int answer;  // the button chosen
    bool shown;
    std::int32_t result;
  } rows[] = {
      {"yes", 6, true, 1},
      {"no", 7, true, 0},
      {"cancel", 2, true, 0},
      {"box not shown", 0, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.messageBoxAnswer = row.answer;
    // A box that cannot be shown must count as a refusal: the result is 0 and nothing is
    // uninstalled on an unanswered question. There is then no box to inspect, so the row ends
    // after the result.
    if (!row.shown) h.platform.Fail(SeamCall::MessageBoxW);
    EXPECT_EQ(h.app.PlugInProc(kHost, 2311, 0, 0), row.result);
    if (!row.shown) continue;
    ASSERT_EQ(h.platform.messageBoxes.size(), 1u);
    const auto& box = h.platform.messageBoxes[0];
    EXPECT_EQ(box.owner, kHost);
    EXPECT_EQ(box.text, L"Uninstall Wordpluck?");
    EXPECT_EQ(box.caption, L"EmEditor");
    EXPECT_EQ(box.type, 0x24u);
  }
}

// String 3 is loaded and shown as wide text, so that its Japanese reads as itself on any system; a
// longer text is cut at 79 characters.
TEST(PlugInProcUninstall, QuestionIsShownAsTheWideTextOfString3) {
  const std::wstring japanese =
      L"\u30a2\u30f3\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb\u3057\u3066\u3082\u3088\u308d\u3057\u3044\u3067"
      L"\u3059\u304b\uff1f";
  const std::wstring longer(100, L'\u554f');
  const struct {
    const char* name;
    std::wstring string3;
    std::wstring shown;
  } rows[] = {
      {"the Japanese question", japanese, japanese},
      {"100 characters", longer, longer.substr(0, 79)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.strings[3] = row.string3;
    h.app.PlugInProc(kHost, 2311, 0, 0);
    ASSERT_EQ(h.platform.messageBoxes.size(), 1u);
    EXPECT_EQ(Utf8(h.platform.messageBoxes[0].text), Utf8(row.shown));
  }
}

// A buffer address goes along with each request, so one that wrongly treated it as a text request
// would overwrite the '#'. In the rows for 2312 the answer follows the lowest bit of wParam: 0 and
// 2 give 109, 1 and 3 give 104. Requests 2303 and 2314 lie just outside the numbers handled here,
// and 0 and 0xFFFFFFFF are the extremes.
TEST_F(PlugInProcTest, OtherRequestsAnswerFixedValuesAndTouchNothing) {
  const struct {
    std::uint32_t request;
    std::uintptr_t wParam;
    std::int32_t answer;
  } rows[] = {
      {2310, 0, 1}, {2312, 0, 109}, {2312, 1, 104}, {2312, 2, 109},     {2312, 3, 104},
      {2313, 0, 0}, {2304, 0, 0},   {2305, 0, 0},   {2307, 0, 0},       {2309, 0, 0},
      {2303, 0, 0}, {2314, 0, 0},   {0, 0, 0},      {0xFFFFFFFF, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.request << " wParam " << row.wParam);
    HostBuffer buffer;
    EXPECT_EQ(app.PlugInProc(kHost, row.request, row.wParam, buffer.address()), row.answer);
    EXPECT_EQ(std::string(buffer.bytes, sizeof buffer.bytes), std::string(sizeof buffer.bytes, '#'));
  }
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(platform.editor.log().size(), 0u);
}

}  // namespace
}  // namespace wordpluck::testing
