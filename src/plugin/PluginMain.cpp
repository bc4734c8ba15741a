#include "plugin/PluginMain.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "support/WideFormat.h"

namespace wordpluck {

namespace {

constexpr int kResourceTextBytes = 80;      // texts loaded from the string table, terminator included
constexpr int kQuestionLength = 80;         // the uninstall question, in characters with the terminator
constexpr std::size_t kTraceBuffer = 2048;  // characters of a formatted trace line, terminator included
constexpr std::size_t kTraceCount = 2046;   // output beyond this is cut
constexpr std::size_t kTraceFormatLimit = 1024;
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

PluginMain::PluginMain(Platform& platform)
    : CtrlorAlt(1),
      ToClipboard(0),
      SaveHistory(1),
      IgnoreSelf(1),
      IgnoreLarge(1),
      DebugDisplay(0),
      platform_(platform) {
  platform_.SelectUserCtypeLocale();
  std::wmemset(LastWord, L'\0', kWordLength + 1);
  console_ = std::make_unique<DebugConsole>(platform_);
  strlib_ = std::make_unique<Tstrlibc>();
  probe_ = std::make_unique<FindBarProbe>();
}

PluginMain::~PluginMain() {
  if (settingsMenu_ != MenuHandle::None) platform_.DestroyMenu(settingsMenu_);
  console_.reset();
  strlib_.reset();
  probe_.reset();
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
    case kRequestName:
      return AnswerText(kStringName, wParam, lParam);
    case kRequestVersion:
      return AnswerText(kStringVersion, wParam, lParam);
    case kRequestNoAction:
      return 1;
    case kRequestUninstall:
      return ConfirmUninstall(host);
    case kRequestBitmapId:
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
  wchar_t line[kTraceBuffer] = {};
  if (format == nullptr || std::wcslen(format) >= kTraceFormatLimit) return;
  va_list args;
  va_start(args, format);
  FormatWideCut(line, kTraceBuffer, kTraceCount, format, args);
  va_end(args);
  platform_.OutputDebugStringW(line);
  if (console_) console_->Write(line);
}

}  // namespace wordpluck
