#include "search/FindInDocument.h"

#include <cwchar>

#include "plugin/PluginMain.h"
#include "search/VirtualKeys.h"

namespace wordpluck {

namespace {
constexpr std::uintptr_t kFindOptionsWithHistory = 0xC00C1;
constexpr std::uintptr_t kFindOptionsWithoutHistory = 0x800C1;
constexpr std::uintptr_t kFindOptionOtherModifier = 0x2;
}  // namespace

void FindInDocument(PluginMain& app, const host::HostWindow& host, const wchar_t* word,
                    host::SelectionPoints& points) {
  app.DebugPrint(L"\n b S[X:%d,Y:%d] E[X:%d,Y:%d] (%s:%s)", OneBased(points.start.x),
                 OneBased(points.start.y), OneBased(points.end.x), OneBased(points.end.y), app.LastWord,
                 word);
  const bool otherModifier =
      (app.platform().GetKeyState(app.settings().OtherModifier()) & kModifierDown) != 0;
  const bool isNewWord = std::wcscmp(app.LastWord, word) != 0;

  std::uintptr_t options =
      app.settings().SavesHistory() ? kFindOptionsWithHistory : kFindOptionsWithoutHistory;
  if (otherModifier) options |= kFindOptionOtherModifier;

  if (host.SendAddress(host::kFindText, options, word) != 0) {
    app.RestoreSelection(host, points);
    if (isNewWord) {
      app.CopyToClipboard(host, word);
      std::wcsncpy(app.LastWord, word, kWordLength);
      app.LastWord[kWordLength] = L'\0';
    }
  }
  if (otherModifier) host.RunCommand(host::kCommandAfterFindNext);
}

}  // namespace wordpluck
