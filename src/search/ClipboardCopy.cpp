/*
 * Passes the word and the host's window to WriteClipboardText when the option is on; a busy
 * clipboard is only traced, so the caller learns nothing of it.
 */
#include "search/ClipboardCopy.h"

#include <cwchar>

#include "support/ClipboardText.h"
#include "support/TraceLines.h"

namespace wordpluck {

void CopyToClipboard(const SearchContext& context, const host::HostWindow& host, const wchar_t* text) {
  if (!context.options.copyToClipboard) return;
  if (WriteClipboardText(context.clipboard, host.handle(), text, std::wcslen(text)) == ClipboardWrite::Busy)
    context.trace.Print(trace::kClipboardBusy);
}

}  // namespace wordpluck
