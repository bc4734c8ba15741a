#include "plugin/PluginMain.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "platform/VirtualKeys.h"
#include "search/DoubleClickTracker.h"

namespace wordpluck {

namespace {

constexpr int kResourceTextBytes = 80;  // texts loaded from the string table, terminator included
constexpr int kQuestionLength = 80;     // the uninstall question, in characters with the terminator
constexpr std::uint32_t kMessageBoxYesNoQuestion = 0x24;  // MB_YESNO | MB_ICONQUESTION
constexpr int kAnswerYes = 6;                             // IDYES

// Copies at most size - 1 bytes of text and a terminator into the host's buffer; nothing for size 0.
void CopyCut(char* destination, const char* text, std::uintptr_t size) {
  if (size == 0) return;
  std::size_t n = 0;
  while (n + 1 < size && text[n] != '\0') {
    destination[n] = text[n];
    ++n;
  }
  destination[n] = '\0';
}

}  // namespace

// The parts in the order the system sees them made: the locale, the console (closed), then the
// settings with their defaults (which reach the system only later), the string utility and
// the probe record.
PluginMain::PluginMain(Platform& platform) : platform_(platform) {
  platform_.SelectUserCtypeLocale();  // the last word starts empty with the search state
  console_ = std::make_unique<DebugConsole>(platform_);
  trace_ = std::make_unique<Trace>(platform_, console_.get());
  settings_ = std::make_unique<Settings>(platform_, platform_, *trace_, *console_);
  strlib_ = std::make_unique<Tstrlibc>();
  probe_ = std::make_unique<FindBarProbe>();
}

// The settings menu goes first, then the console (closed if open), the string utility and the probe.
PluginMain::~PluginMain() {
  settings_.reset();
  trace_->SetConsole(nullptr);
  console_.reset();
  strlib_.reset();
  probe_.reset();
}

void PluginMain::OnCommand(WindowHandle window) {
  if ((platform_.GetKeyState(kVirtualKeyF3) & kButtonDown) == 0) {
    settings_->ShowMenu(window);
    return;
  }
  RunFindCommand(platform_, platform_, *trace_, *probe_, window, search_.LastWord);
}

void PluginMain::OnEvents(WindowHandle window, std::uint32_t events, std::intptr_t value) {
  wchar_t word[kWordLength + 1] = {};  // this call's own: a nested event gets another
  const host::HostWindow host(platform_, window);

  if ((events & host::kEventStoreValue) != 0) {
    SavedEventValue = value;
    settings_->Init(window);
  }
  // The value kept is the command id of the plug-in's toolbar button.
  if ((events & host::kEventModified) != 0)
    host.Send(host::kUpdateToolbarButton, static_cast<std::uintptr_t>(SavedEventValue), 0);
  if ((events & host::kEventSelectionChanged) != 0) {
    DoubleClickTracker(searchContext(), host, word).Run();
    DebugPrint(L"\n");
  }
  if ((events & host::kEventOtherDocumentActive) != 0) {
    search_.ForgetLastWord();
    DebugPrint(L"document change(%d)\n", static_cast<int>(std::wcslen(search_.LastWord)));
  }
}

SearchContext PluginMain::searchContext() {
  return {platform_, platform_, platform_, platform_, *settings_, search_, *trace_, *strlib_};
}

bool PluginMain::InitInstance() {
  moduleInstance_ = platform_.ModuleInstance();
  return Application::InitInstance();
}

std::int32_t PluginMain::QueryStatus(WindowHandle, std::int32_t* checked) {
  if (checked != nullptr) *checked = 0;
  return 1;
}

std::intptr_t PluginMain::PlugInProc(WindowHandle host, std::uint32_t request, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  switch (request) {
    case host::kRequestName:
      return AnswerText(kStringName, wParam, lParam);
    case host::kRequestVersion:
      return AnswerText(kStringVersion, wParam, lParam);
    case host::kRequestUninstallMethod:
      return host::kUninstallDeleteDll;
    case host::kRequestUninstall:
      return ConfirmUninstall(host);
    case host::kRequestBitmapId:
      return (wParam & 1) != 0 ? kBitmapLarge : kBitmapSmall;
    default:
      return 0;
  }
}

// The host asks for a text's size with a null buffer, then for the text with a buffer of wParam bytes.
std::int32_t PluginMain::AnswerText(std::uint32_t stringId, std::uintptr_t size, std::intptr_t buffer) {
  char text[kResourceTextBytes] = {};
  platform_.LoadStringA(moduleInstance_, stringId, text, kResourceTextBytes);
  text[kResourceTextBytes - 1] = '\0';
  if (buffer != 0) CopyCut(reinterpret_cast<char*>(buffer), text, size);
  return static_cast<std::int32_t>(std::strlen(text)) + 1;
}

// The question is wide text: in the ANSI code page its Japanese would read as question marks on every
// system whose code page is not 932.
std::int32_t PluginMain::ConfirmUninstall(WindowHandle host) {
  wchar_t question[kQuestionLength] = {};
  platform_.LoadStringW(moduleInstance_, kStringUninstallQuestion, question, kQuestionLength);
  question[kQuestionLength - 1] = L'\0';
  const int answer = platform_.MessageBoxW(host, question, L"EmEditor", kMessageBoxYesNoQuestion);
  return answer == kAnswerYes ? 1 : 0;
}

void PluginMain::DebugPrint(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  trace_->PrintV(format, args);
  va_end(args);
}

}  // namespace wordpluck
