#include "search/ClipboardCopy.h"

#include <cstring>
#include <cwchar>

#include "platform/Owned.h"
#include "support/TraceLines.h"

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

void CopyToClipboard(const SearchContext& context, const host::HostWindow& host, const wchar_t* text) {
  if (!context.options.copyToClipboard) return;
  ClipboardService& clipboard = context.clipboard;
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  // The block is ours until the system takes it.
  Owned block(clipboard.GlobalAlloc(kGlobalMoveableZeroed, bytes), MemoryHandle::None,
              [&clipboard](MemoryHandle memory) { clipboard.GlobalFree(memory); });
  if (!block) return;

  void* data = clipboard.GlobalLock(block.get());
  if (data == nullptr) return;
  std::memcpy(data, text, bytes);
  clipboard.GlobalUnlock(block.get());

  if (!OpenWithRetries(clipboard, host.handle())) {
    context.trace.Print(trace::kClipboardBusy);
    return;
  }
  if (clipboard.EmptyClipboard() && clipboard.SetClipboardData(kUnicodeText, block.get())) block.release();
  clipboard.CloseClipboard();
}

}  // namespace wordpluck
