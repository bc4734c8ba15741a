#pragma once

#include "host/HostWindow.h"
#include "search/SearchContext.h"

namespace wordpluck {

// Finds the word's next occurrence in the document; on success puts the selection back on the word
// and, for a new word, copies it to the clipboard and remembers it as the last word.
void FindInDocument(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                    host::SelectionPoints& points);

}  // namespace wordpluck
