#pragma once

#include "host/HostWindow.h"
#include "search/Gesture.h"
#include "search/SearchContext.h"

namespace wordpluck {

// Finds the word's next occurrence in the document; on success puts the selection back on the word
// and, for a new word, copies it to the clipboard and remembers it as the last word. gesture is
// FindInDocument or FindWithCaseThenReplace: the latter finds the word with its case and then opens
// the Replace dialog, whether or not the word was found.
void FindInDocument(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                    host::SelectionPoints& points, Gesture gesture);

}  // namespace wordpluck
