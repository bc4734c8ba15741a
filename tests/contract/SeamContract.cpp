#include "contract/SeamContract.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/HostLog.h"

namespace wordpluck::testing {

void PrintTo(const PlatformFactory& factory, std::ostream* out) { *out << factory.name; }

std::string PlatformName(const ::testing::TestParamInfo<PlatformFactory>& info) { return info.param.name; }

namespace {

constexpr std::uint32_t kMoveableZeroInit = 0x42;  // GMEM_MOVEABLE | GMEM_ZEROINIT
constexpr std::uint32_t kUnicodeText = 13;         // CF_UNICODETEXT

// A block holding text and its terminator, as the plug-in fills one for the clipboard.
MemoryHandle TextBlock(Platform& platform, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const MemoryHandle block = platform.GlobalAlloc(kMoveableZeroInit, bytes);
  if (block == MemoryHandle::None) return block;
  void* memory = platform.GlobalLock(block);
  if (memory != nullptr) std::memcpy(memory, text.c_str(), bytes);
  platform.GlobalUnlock(block);
  return block;
}

// --- global memory and the clipboard -------------------------------------------------------------

TEST_P(ClipboardContract, MoveableZeroInitBlockIsZeroedAndLocksToTheSameMemory) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{2}, std::size_t{64}, std::size_t{65536}}) {
    SCOPED_TRACE(bytes);
    const MemoryHandle block = platform().GlobalAlloc(kMoveableZeroInit, bytes);
    ASSERT_NE(block, MemoryHandle::None);
    auto* memory = static_cast<unsigned char*>(platform().GlobalLock(block));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(memory, memory + bytes), std::vector<unsigned char>(bytes, 0));
    memory[bytes - 1] = 0x5A;
    EXPECT_EQ(platform().GlobalLock(block), memory);
    platform().GlobalUnlock(block);
    platform().GlobalUnlock(block);
    // Locked again after unlocking, the block still holds what was written.
    auto* again = static_cast<unsigned char*>(platform().GlobalLock(block));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[bytes - 1], 0x5A);
    platform().GlobalUnlock(block);
    platform().GlobalFree(block);
  }
}

TEST_P(ClipboardContract, TextHandedToTheClipboardReadsBack) {
  for (const std::wstring text : {L"needle", L"", L"\u691c\u7d22 and caf\u00e9", L"two\r\nlines"}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const MemoryHandle block = TextBlock(platform(), text);
    ASSERT_NE(block, MemoryHandle::None);
    ASSERT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
    EXPECT_TRUE(platform().EmptyClipboard());
    EXPECT_TRUE(platform().SetClipboardData(kUnicodeText, block));
    platform().CloseClipboard();
    EXPECT_EQ(under().ClipboardText(), text);
  }
}

TEST_P(ClipboardContract, EmptyingRemovesTheText) {
  const MemoryHandle block = TextBlock(platform(), L"needle");
  ASSERT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
  platform().EmptyClipboard();
  ASSERT_TRUE(platform().SetClipboardData(kUnicodeText, block));
  platform().CloseClipboard();

  ASSERT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
  EXPECT_TRUE(platform().EmptyClipboard());
  platform().CloseClipboard();
  EXPECT_EQ(under().ClipboardText(), std::nullopt);
}

// Emptied, the clipboard belongs to the window it was opened for, and stays so once closed.
TEST_P(ClipboardContract, EmptyingMakesTheWindowItWasOpenedForItsOwner) {
  const MemoryHandle block = TextBlock(platform(), L"needle");
  ASSERT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
  EXPECT_TRUE(platform().EmptyClipboard());
  EXPECT_EQ(under().ClipboardOwner(), under().OwnerWindow());
  EXPECT_TRUE(platform().SetClipboardData(kUnicodeText, block));
  platform().CloseClipboard();
  EXPECT_EQ(under().ClipboardOwner(), under().OwnerWindow());
  EXPECT_EQ(under().ClipboardText(), L"needle");
}

// The clipboard is not counted: opened twice by the same thread, one close closes it.
TEST_P(ClipboardContract, SameThreadOpensTwiceAndOneCloseCloses) {
  ASSERT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
  EXPECT_TRUE(platform().OpenClipboard(under().OwnerWindow()));
  EXPECT_TRUE(platform().EmptyClipboard());
  platform().CloseClipboard();
  EXPECT_FALSE(platform().EmptyClipboard());
}

// Without OpenClipboard the clipboard refuses both calls; a block it refused stays the caller's to free.
TEST_P(ClipboardContract, CallsOnAClosedClipboardFail) {
  const MemoryHandle block = TextBlock(platform(), L"needle");
  ASSERT_NE(block, MemoryHandle::None);
  EXPECT_FALSE(platform().EmptyClipboard());
  EXPECT_FALSE(platform().SetClipboardData(kUnicodeText, block));
  platform().GlobalFree(block);
}

// --- the thread's message queue ------------------------------------------------------------------

// Takes one message; a quit is described, anything else dispatched. Nothing when none waits.
std::optional<std::string> TakeOne(Platform& platform) {
  ThreadMessage taken;
  if (!platform.PeekMessageW(taken)) return std::nullopt;
  if (taken.message == kQuitMessage) return "quit " + std::to_string(static_cast<int>(taken.wParam));
  platform.TranslateAndDispatchMessageW(taken);
  return "dispatched";
}

TEST_P(MessageQueueContract, EmptyQueueHasNothingToTake) {
  ThreadMessage taken;
  EXPECT_FALSE(platform().PeekMessageW(taken));
}

TEST_P(MessageQueueContract, PostedMessageIsTakenOnceAndRunsWhenItsRecordIsDispatched) {
  int ran = 0;
  under().PostAction([&] { ++ran; });
  ThreadMessage taken;
  ASSERT_TRUE(platform().PeekMessageW(taken));
  EXPECT_NE(taken.message, kQuitMessage);
  EXPECT_EQ(ran, 0) << "taking a message does not dispatch it";
  ThreadMessage again;
  EXPECT_FALSE(platform().PeekMessageW(again)) << "the message was left in the queue";

  platform().TranslateAndDispatchMessageW(taken);
  EXPECT_EQ(ran, 1);
}

TEST_P(MessageQueueContract, MessagesAreTakenInPostingOrder) {
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i) under().PostAction([&order, i] { order.push_back(i); });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("dispatched"));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(TakeOne(platform()), std::nullopt);
}

// A quit is one pending flag, not a queued message: posted again it keeps only the last exit code,
// and it is taken once, as WM_QUIT with the exit code in wParam.
TEST_P(MessageQueueContract, QuitIsTakenOnceWithTheLastExitCode) {
  const struct {
    std::vector<int> posted;
    int exitCode;
  } cases[] = {{{7}, 7}, {{0}, 0}, {{1, 2}, 2}, {{-1}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.posted));
    for (const int code : c.posted) platform().PostQuitMessage(code);
    EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("quit " + std::to_string(c.exitCode)));
    EXPECT_EQ(TakeOne(platform()), std::nullopt) << "no quit is left until one is posted again";
  }
}

// A quit posted as a message keeps its place in the queue; the quit PostQuitMessage requests waits
// behind every posted message, those posted after it and quit messages included.
TEST_P(MessageQueueContract, QuitMessageKeepsItsPlaceAndTheRequestedQuitComesLast) {
  std::vector<std::string> retrieved;
  under().PostAction([&] { retrieved.push_back("m1"); });
  platform().PostQuitMessage(3);
  under().PostAction([&] { retrieved.push_back("m2"); });
  under().PostQuitAsMessage(5);
  under().PostAction([&] { retrieved.push_back("m3"); });

  for (int i = 0; i < 5; ++i) {
    const std::optional<std::string> step = TakeOne(platform());
    ASSERT_TRUE(step.has_value());
    if (*step != "dispatched") retrieved.push_back(*step);
  }
  EXPECT_EQ(retrieved, (std::vector<std::string>{"m1", "m2", "quit 5", "m3", "quit 3"}));
  EXPECT_EQ(TakeOne(platform()), std::nullopt);
}

// The wait ends at once while a message or a quit request waits, and takes nothing from the queue; on
// an empty queue it runs out.
TEST_P(MessageQueueContract, WaitForInputEndsAtOnceWhileSomethingWaitsAndRunsOutOnAnEmptyQueue) {
  EXPECT_FALSE(platform().WaitForInput(10));

  int ran = 0;
  under().PostAction([&] { ++ran; });
  EXPECT_TRUE(platform().WaitForInput(5000));
  EXPECT_TRUE(platform().WaitForInput(5000)) << "a message seen by a wait still counts";
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("dispatched"));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(platform().WaitForInput(10));

  platform().PostQuitMessage(4);
  EXPECT_TRUE(platform().WaitForInput(5000));
  EXPECT_EQ(TakeOne(platform()), std::optional<std::string>("quit 4"));
}

// A peek that removes nothing leaves the queue as it was: the posted message, a quit posted as a
// message and the requested quit are all still taken afterwards, in their order, none dispatched by it.
TEST_P(MessageQueueContract, PeekThatRemovesNothingLeavesTheQueueAsItWas) {
  EXPECT_FALSE(platform().PeekMessageNoRemoveW());

  std::vector<std::string> retrieved;
  under().PostAction([&] { retrieved.push_back("m1"); });
  under().PostQuitAsMessage(5);
  platform().PostQuitMessage(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform().PeekMessageNoRemoveW());
  EXPECT_TRUE(retrieved.empty());

  for (int i = 0; i < 3; ++i) {
    const std::optional<std::string> step = TakeOne(platform());
    ASSERT_TRUE(step.has_value());
    if (*step != "dispatched") retrieved.push_back(*step);
  }
  EXPECT_EQ(retrieved, (std::vector<std::string>{"m1", "quit 5", "quit 3"}));
  EXPECT_FALSE(platform().PeekMessageNoRemoveW());
}

// The clock never goes back, and a wait moves it on by about what it waited.
TEST_P(MessageQueueContract, TickCountNeverGoesBackAndMovesOnWithAWait) {
  const std::uint64_t before = platform().TickCount();
  EXPECT_FALSE(platform().WaitForInput(30));
  const std::uint64_t after = platform().TickCount();
  EXPECT_GE(after, before + 20) << "a wait of 30 ms that ran out";
  EXPECT_LT(after, before + 5000);
}

// --- key states ----------------------------------------------------------------------------------

constexpr int kKeys[] = {0x10 /* VK_SHIFT */, 0x11 /* VK_CONTROL */, 0x12 /* VK_MENU */, 0x72 /* VK_F3 */};

// GetKeyState's SHORT read as 16 bits: a key that is down has the whole high byte set, bit 7 too.
TEST_P(KeyStateContract, GetKeyStateAnswersDownAndToggle) {
  const struct {
    bool down;
    bool toggled;
    std::uint16_t state;
  } cases[] = {{false, false, 0x0000}, {false, true, 0x0001}, {true, false, 0xFF80}, {true, true, 0xFF81}};
  for (const int key : kKeys) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "key " << key << " down " << c.down << " toggled " << c.toggled);
      under().SetKey(key, c.down, c.toggled);
      EXPECT_EQ(platform().GetKeyState(key), c.state);
    }
  }
}

TEST_P(KeyStateContract, EachPressFlipsTheToggle) {
  for (const int key : kKeys) {
    SCOPED_TRACE(key);
    under().SetKey(key, false, false);
    under().PressKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0xFF81);
    under().ReleaseKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0x0001);
    under().PressKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0xFF80);
    under().ReleaseKey(key);
    EXPECT_EQ(platform().GetKeyState(key), 0x0000);
  }
}

// The keyboard as it is now is not this thread's key states: a key set down in them is not down on the
// keyboard, and a key nobody presses (F24) reads up.
TEST_P(KeyStateContract, AsyncKeyStateIsTheKeyboardsNotTheThreads) {
  constexpr int kF24 = 0x87;
  under().SetKey(kF24, true, false);
  EXPECT_EQ(platform().GetKeyState(kF24), 0xFF80);
  EXPECT_EQ(platform().GetAsyncKeyState(kF24) & 0x8000, 0);
  under().SetKey(kF24, false, false);
}

// A window of this thread has the thread's id; no window has none.
TEST_P(KeyStateContract, WindowOfThisThreadHasItsThreadsId) {
  const std::uint32_t thread = platform().GetWindowThreadId(under().OwnerWindow());
  EXPECT_NE(thread, 0u);
  EXPECT_EQ(platform().GetWindowThreadId(under().OwnerWindow()), thread);
  EXPECT_EQ(platform().GetWindowThreadId(WindowHandle::None), 0u);
}

TEST_P(KeyStateContract, KeysAreIndependent) {
  under().SetKey(0x11, true, false);
  under().SetKey(0x12, false, false);
  EXPECT_EQ(platform().GetKeyState(0x11), 0xFF80);
  EXPECT_EQ(platform().GetKeyState(0x12), 0x0000);
}

// --- debugger output -----------------------------------------------------------------------------

// Text in the ANSI code page's range; see TraceCapture for what becomes of the rest under Wine.
TEST_P(DebugOutputContract, EachCallArrivesWholeAndInOrder) {
  const std::vector<std::wstring> texts = {L"Wordpluck: double-click at 12,3\n", L"", L"two\r\nlines\ttab",
                                           std::wstring(6000, L'w') + L"end"};
  for (const auto& text : texts) platform().OutputDebugStringW(text.c_str());
  EXPECT_EQ(under().DebugOutput(), texts);
}

// --- string resources ----------------------------------------------------------------------------

constexpr std::uint32_t kMissingId = 12345;

// The same string loaded as wide text: cut to the buffer's characters and terminated. A buffer of one
// character answers 0 and is not promised a terminator.
TEST_P(StringResourceContract, WideStringIsCutToTheBufferAndTerminated) {
  const auto known = under().KnownString();
  const std::wstring text(known.text.begin(), known.text.end());
  const int length = static_cast<int>(text.size());
  ASSERT_GE(length, 3);

  wchar_t one[2] = {L'x', L'x'};
  EXPECT_EQ(platform().LoadStringW(known.module, known.id, one, 1), 0);
  EXPECT_EQ(one[1], L'x') << "written past the buffer";
  for (const int size : {length + 8, length + 1, length, 2}) {
    SCOPED_TRACE(::testing::Message() << "buffer of " << size);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 16, L'x');
    const int copied = platform().LoadStringW(known.module, known.id, buffer.data(), size);
    const int expected = std::min(length, size - 1);
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(std::wstring(buffer.data(), static_cast<std::size_t>(expected)), text.substr(0, expected));
    EXPECT_EQ(buffer[static_cast<std::size_t>(expected)], L'\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], L'x') << "written past the buffer";
  }
}

// A missing string answers 0 as wide text too; what the buffer holds then is not promised.
TEST_P(StringResourceContract, MissingWideStringAnswersZero) {
  const auto known = under().KnownString();
  for (const ModuleHandle module : {under().ModuleWithoutStrings(), known.module}) {
    wchar_t buffer[16] = {};
    EXPECT_EQ(platform().LoadStringW(module, kMissingId, buffer, 16), 0);
    EXPECT_EQ(buffer[1], L'\0') << "nothing but a terminator is written";
  }
}

// --- the ANSI code page ----------------------------------------------------------------------------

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

}  // namespace wordpluck::testing
