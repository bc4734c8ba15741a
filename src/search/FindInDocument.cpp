/*
 * Turns the settings and the other modifier's key state into find options and sends the host one
 * search. Only a hit restores the selection and, for a new word, updates the clipboard and the
 * shared last word.
 */
#include "search/FindInDocument.h"

#include <cwchar>

#include "platform/VirtualKeys.h"
#include "search/ClipboardCopy.h"
#include "search/Selection.h"

namespace wordpluck {

void FindInDocument(const SearchContext& context, const host::HostWindow& host, const wchar_t* word,
                    host::SelectionPoints& points) {
  wchar_t* lastWord = context.state.LastWord;
  context.trace.Print(L"\n b S[X:%d,Y:%d] E[X:%d,Y:%d] (%s:%s)", OneBased(points.start.x),
                      OneBased(points.start.y), OneBased(points.end.x), OneBased(points.end.y), lastWord,
                      word);
  const bool otherModifier =
      (context.keyboard.GetKeyState(context.settings.OtherModifier()) & kModifierDown) != 0;
  const bool isNewWord = std::wcscmp(lastWord, word) != 0;

  std::uintptr_t options = host::find_option::kFindWord;
  if (context.settings.SavesHistory()) options |= host::find_option::kKeepInHistory;
  // With the other modifier the word is found with its case, then the Replace dialog opens on it.
  if (otherModifier) options |= host::find_option::kMatchCase;

  if (host.SendAddress(host::kFindText, options, word) != 0) {
    RestoreSelection(host, points);
    if (isNewWord) {
      CopyToClipboard(context, host, word);
      // wcsncpy writes no terminator when word has kWordLength characters or more, so the buffer's
      // extra last element is set by hand.
      std::wcsncpy(lastWord, word, host::kWordLength);
      lastWord[host::kWordLength] = L'\0';
    }
  }
  // Outside the success test, so the command runs even when the find returned 0.
  if (otherModifier) host.RunCommand(host::kCommandReplace);
}

}  // namespace wordpluck
