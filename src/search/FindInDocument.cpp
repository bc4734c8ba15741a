#include "search/FindInDocument.h"

#include <cwchar>

#include "search/ClipboardCopy.h"
#include "search/Selection.h"
#include "support/TraceLines.h"

namespace wordpluck {

void FindInDocument(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                    host::SelectionPoints& points, Gesture gesture) {
  wchar_t* lastWord = context.state.LastWord;
  context.trace.Print(trace::kFindInDocument, OneBased(points.start.x), OneBased(points.start.y),
                      OneBased(points.end.x), OneBased(points.end.y), lastWord, word);
  const bool withCaseThenReplace = gesture == Gesture::FindWithCaseThenReplace;
  const bool isNewWord = std::wcscmp(lastWord, word) != 0;

  std::uintptr_t options = host::find_option::kFindWord;
  if (context.options.keepInHistory) options |= host::find_option::kKeepInHistory;
  // The word is found with its case, then the Replace dialog opens on it.
  if (withCaseThenReplace) options |= host::find_option::kMatchCase;

  if (host.SendAddress(host::kFindText, options, word) != 0) {
    RestoreSelection(host, points);
    if (isNewWord) {
      CopyToClipboard(context, host, word);
      std::wcsncpy(lastWord, word, host::kWordLength);
      lastWord[host::kWordLength] = L'\0';
    }
  }
  if (withCaseThenReplace) host.RunCommand(host::kCommandReplace);
}

}  // namespace wordpluck
