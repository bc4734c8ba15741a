#include "support/ClipboardText.h"

#include <cstring>

#include "platform/Owned.h"

namespace wordpluck {

namespace {
constexpr std::uint32_t kGlobalMoveableZeroed = 0x42;  // GMEM_MOVEABLE | GMEM_ZEROINIT
constexpr std::uint32_t kUnicodeText = 13;             // CF_UNICODETEXT
// Clipboard history, a clipboard manager or a remote session holds the clipboard open for a moment
// now and then: tries again over about 50 ms before the copy counts as failed.
constexpr int kOpenTries = 6;
constexpr std::uint32_t kOpenRetryWaitMs = 10;

bool OpenWithRetries(ClipboardService& clipboard, WindowHandle owner) {
  for (int attempt = 1;; ++attempt) {
    if (clipboard.OpenClipboard(owner)) return true;
    if (attempt == kOpenTries) return false;
    clipboard.Sleep(kOpenRetryWaitMs);
  }
}
}  // namespace

ClipboardWrite WriteClipboardText(ClipboardService& clipboard, WindowHandle owner, const wchar_t* text,
                                  std::size_t length) {
  const std::size_t bytes = (length + 1) * sizeof(wchar_t);
  // The block is ours until the system takes it.
  Owned block(clipboard.GlobalAlloc(kGlobalMoveableZeroed, bytes), MemoryHandle::None,
              [&clipboard](MemoryHandle memory) { clipboard.GlobalFree(memory); });
  if (!block) return ClipboardWrite::Refused;

  void* data = clipboard.GlobalLock(block.get());
  if (data == nullptr) return ClipboardWrite::Refused;
  auto* characters = static_cast<wchar_t*>(data);
  if (length > 0) std::memcpy(characters, text, length * sizeof(wchar_t));
  characters[length] = L'\0';
  clipboard.GlobalUnlock(block.get());

  if (!OpenWithRetries(clipboard, owner)) return ClipboardWrite::Busy;
  const bool written = clipboard.EmptyClipboard() && clipboard.SetClipboardData(kUnicodeText, block.get());
  if (written) block.release();
  clipboard.CloseClipboard();
  return written ? ClipboardWrite::Written : ClipboardWrite::Refused;
}

}  // namespace wordpluck
