// The plug-in's one writer of the clipboard: a text goes on it as Unicode text, the clipboard opened for
// an owner window, waiting a short while for a clipboard another program holds.
#pragma once

#include <cstddef>

#include "platform/Platform.h"

namespace wordpluck {

enum class ClipboardWrite { Written, Busy, Refused };

// Puts length characters of text (no terminator needed) on the clipboard, which owner opens: emptied
// while opened for no window, the clipboard has no owner, and Windows then refuses the data. Busy when
// another program kept the clipboard open through every try; Refused when the system refused the
// memory or the data.
ClipboardWrite WriteClipboardText(ClipboardService& clipboard, WindowHandle owner, const wchar_t* text,
                                  std::size_t length);

}  // namespace wordpluck
