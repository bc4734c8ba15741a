// The copy both searches make after a success: the word goes to the clipboard as Unicode text when
// "ToClipboard" is on.
#pragma once

#include "host/HostWindow.h"
#include "search/SearchContext.h"

namespace wordpluck {

// The clipboard is opened with the host's window as its owner: emptied while opened for no window, the
// clipboard has no owner, and Windows then refuses the data.
void CopyToClipboard(const SearchContext& context, const host::HostWindow& host, const wchar_t* text);

}  // namespace wordpluck
