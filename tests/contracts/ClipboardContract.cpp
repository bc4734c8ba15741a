// The seam's contract, held alike against the fake and the system. Global memory and the clipboard: what the
// copy of a found word relies on.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"

namespace wordpluck::testing {
inline namespace contracts {

WORDPLUCK_CONTRACT_NAME(ClipboardContract)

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

}  // namespace

}  // namespace contracts
}  // namespace wordpluck::testing
