// OnEvents: the editor's events, handled in a fixed order.
#include <cwchar>

#include "plugin/PluginMain.h"
#include "search/DoubleClickTracker.h"

namespace wordpluck {

void PluginMain::OnEvents(WindowHandle window, std::uint32_t events, std::intptr_t value) {
  wchar_t word[kWordLength + 1] = {};  // this call's own: a nested event gets another
  const host::HostWindow host(platform_, window);

  if ((events & host::kEventStoreValue) != 0) {
    SavedEventValue = value;
    InitSettings(window);
  }
  if ((events & host::kEventSendValue) != 0)
    host.Send(host::kSendEventValue, static_cast<std::uintptr_t>(SavedEventValue), 0);
  if ((events & host::kEventSelectionChanged) != 0) {
    DoubleClickTracker(*this, host, word).Run();
    DebugPrint(L"\n");
  }
  if ((events & host::kEventDocumentChanged) != 0) {
    std::wmemset(LastWord, L'\0', kWordLength + 1);
    DebugPrint(L"document change(%d)\n", static_cast<int>(std::wcslen(LastWord)));
  }
}

}  // namespace wordpluck
