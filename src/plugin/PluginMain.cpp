#include "plugin/PluginMain.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "search/DoubleClickTracker.h"
#include "search/Gesture.h"
#include "support/TraceLines.h"

namespace wordpluck {

namespace {

constexpr int kResourceTextLength = 80;  // characters of a string-table text, terminator included
constexpr int kQuestionLength = 80;      // the uninstall question, in characters with the terminator
constexpr std::uint32_t kMessageBoxYesNoQuestion = 0x24;  // MB_YESNO | MB_ICONQUESTION
constexpr int kAnswerYes = 6;                             // IDYES

// The debug window gets what a call of the host traced when the call ends, however it ends: lines
// reach it in batches, and the last batch of a call must not wait for the next call.
class FlushAtEnd {
 public:
  explicit FlushAtEnd(DebugWindow& window) : window_(window) {}
  ~FlushAtEnd() {
    try {
      window_.Flush();
    } catch (...) {  // out of memory while an exception unwinds: the lines wait for the next call
    }
  }
  FlushAtEnd(const FlushAtEnd&) = delete;
  FlushAtEnd& operator=(const FlushAtEnd&) = delete;

 private:
  DebugWindow& window_;
};

}  // namespace

// The parts in the order the system sees them made: the library's instance handle, the debug window
// (made only when it is first shown), the settings with their defaults (which reach the system only
// later), the string utility and the probe record. The last word starts empty with the search state.
// Nothing here changes the process: the C runtime's locale stays the editor's.
PluginMain::PluginMain(Platform& platform)
    : platform_(platform), moduleInstance_(platform.ModuleInstance()), walks_(platform) {
  window_ = std::make_unique<DebugWindow>(platform_, platform_, platform_, platform_);
  trace_ = std::make_unique<Trace>(platform_, window_.get());
  settings_ = std::make_unique<Settings>(platform_, platform_, *trace_, *window_);
  strlib_ = std::make_unique<Tstrlibc>(platform_);
  probe_ = std::make_unique<FindBarProbe>();
}

// The settings menu goes first, then the debug window (shown or hidden), the string utility and the
// probe.
PluginMain::~PluginMain() {
  settings_.reset();
  trace_->SetWindow(nullptr);
  window_.reset();
  strlib_.reset();
  probe_.reset();
}

void PluginMain::OnCommand(WindowHandle window) {
  const FlushAtEnd flush(*window_);
  if (DecideGesture(platform_, options_, GestureStart::Command()) == Gesture::FindCommand) {
    RunFindCommand(platform_, platform_, *trace_, *probe_, window, search_.LastWord);
    return;
  }
  settings_->ShowMenu(window);
  // A tracker further out, whose pump ran this command, reads the setting as the menu left it.
  RefreshSearchOptions();
}

void PluginMain::OnEvents(WindowHandle window, std::uint32_t events, std::intptr_t value) {
  const FlushAtEnd flush(*window_);
  wchar_t word[kWordLength + 1] = {};  // this call's own: a nested event gets another
  const host::HostWindow host(platform_, window);

  if ((events & host::kEventStoreValue) != 0) {
    SavedEventValue = value;
    settings_->Init(window);
    RefreshSearchOptions();
  }
  // The value kept is the command id of the plug-in's toolbar button.
  if ((events & host::kEventModified) != 0)
    host.Send(host::kUpdateToolbarButton, static_cast<std::uintptr_t>(SavedEventValue), 0);
  if ((events & host::kEventSelectionChanged) != 0) {
    DoubleClickTracker(searchContext(), host, word).Run();
    DebugPrint(trace::kLineBreak);
  }
  if ((events & host::kEventOtherDocumentActive) != 0) {
    search_.ForgetLastWord();
    DebugPrint(trace::kDocumentChange, static_cast<int>(std::wcslen(search_.LastWord)));
  }
  // A frame closes: its thread may end with it and take the debug window along, so the window goes
  // now when it is that thread's; DebugDisplay shows off in the menu from then on, as for a window
  // the user closed. A frame of another thread leaves it alone.
  if ((events & host::kEventFrameClosing) != 0) window_->CloseWithFrame(window);
  // The editor closes or may free the library: its walks in flight are called off, so that nothing
  // of theirs reaches the editor afterwards, and what the system holds for the plug-in goes now, on
  // the threads that made it and outside the loader lock, so that the unload has nothing left to
  // give back but memory.
  if ((events & host::kEventClose) != 0) {
    walks_.CallOffAll();
    ReleaseSystemObjects();
  }
}

void PluginMain::ReleaseSystemObjects() {
  window_->Release();
  settings_->ReleaseMenu();
}

void PluginMain::FlushDebugWindow() { window_->Flush(); }

SearchContext PluginMain::searchContext() {
  RefreshSearchOptions();
  return {platform_, platform_, platform_, platform_, options_,
          search_,   *trace_,   *strlib_,  platform_, walks_};
}

void PluginMain::RefreshSearchOptions() {
  const Settings& settings = *settings_;
  options_.copyToClipboard = settings.on(Setting::ToClipboard);
  options_.ctrlFindsInFiles = settings.on(Setting::CtrlorAlt);
  options_.keepInHistory = settings.on(Setting::SaveHistory);
  options_.ignoreSelf = settings.on(Setting::IgnoreSelf);
  options_.ignoreLargeFiles = settings.on(Setting::IgnoreLarge);
  options_.searchProject = settings.on(Setting::SearchProject);
}

std::int32_t PluginMain::QueryStatus(WindowHandle, std::int32_t* checked) {
  if (checked != nullptr) *checked = 0;
  return 1;
}

std::intptr_t PluginMain::PlugInProc(WindowHandle host, std::uint32_t request, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  const FlushAtEnd flush(*window_);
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
// The text is narrow, in the ANSI code page the host reads it in; a buffer too small for it gets the
// longest run of whole characters that fits, never half of a double-byte one.
std::int32_t PluginMain::AnswerText(std::uint32_t stringId, std::uintptr_t size, std::intptr_t buffer) {
  wchar_t text[kResourceTextLength] = {};
  platform_.LoadStringW(moduleInstance_, stringId, text, kResourceTextLength);
  text[kResourceTextLength - 1] = L'\0';
  std::wstring wide(text);
  const std::string narrow = strlib_->ToNarrow(wide);
  if (buffer != 0 && size != 0) {
    std::string fits = narrow;
    while (fits.size() >= size) {
      wide.pop_back();
      fits = strlib_->ToNarrow(wide);
    }
    std::memcpy(reinterpret_cast<char*>(buffer), fits.c_str(), fits.size() + 1);
  }
  return static_cast<std::int32_t>(narrow.size()) + 1;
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
