#pragma once

#include "host/HostWindow.h"
#include "search/SearchContext.h"

namespace wordpluck {

// Asks the host for a find in files of the word over the document's folder, or with "Search Project"
// over the repository it is in, leaving out the user's patterns, what the repository ignores, the
// document itself and the large files under the folder, as the settings say. When the
// host accepts, the selection is set again from the word's start and the word goes to the clipboard.
// The walk of the folder tree keeps the editor answering and shows its progress on the status bar
// when it is long; Esc calls it off, and then nothing is asked of the host, selected or copied.
void FindInFiles(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                 host::SelectionPoints& points);

// True for the extensions of C/C++ sources, compared without regard to case; extension keeps its dot.
bool IsCppSource(const wchar_t* extension);

}  // namespace wordpluck
