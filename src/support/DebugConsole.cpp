#include "support/DebugConsole.h"

#include <cwchar>

namespace wordpluck {

namespace {
constexpr std::uint32_t kWholeCellCursor = 100;
// BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE and no foreground: black on light grey.
constexpr std::uint16_t kBlackOnLightGrey = 0x70;
}  // namespace

DebugConsole::DebugConsole(ConsoleService& console)
    : console_(console), lock_(console.CreateLock(), LockHandle::None, {&console}) {}

// An open console is given back first; the lock goes last, with the members.
DebugConsole::~DebugConsole() {
  if (IsOpen()) Close();
}

bool DebugConsole::Open(const char* title) {
  failedStep_ = nullptr;
  // Refused when the process has a console already, whether this object opened it or not.
  if (!console_.AllocConsole()) return IsOpen();
  // The console is the process's from here: one that cannot be used is given back at once, with the
  // streams already led to it, or nobody would free it.
  failedStep_ = TakeStandardHandles();
  if (failedStep_ == nullptr) failedStep_ = ReopenStandardStreams();
  if (failedStep_ != nullptr) {
    Close();
    return false;
  }
  if (title != nullptr && title[0] != '\0') console_.SetConsoleTitleA(title);
  // Closing a console window ends its process by default, and the process here is the editor.
  console_.RemoveConsoleCloseCommand();
  console_.IgnoreConsoleBreaks();
  ApplyStyle(outputHandle_);
  return IsOpen();
}

void DebugConsole::Write(const wchar_t* text) {
  console_.EnterLock(lock_.get());
  if (IsOpen()) console_.WriteConsoleW(outputHandle_, text, static_cast<std::uint32_t>(std::wcslen(text)));
  console_.LeaveLock(lock_.get());
}

bool DebugConsole::ApplyStyle(ConsoleHandle output) {
  console_.SetConsoleCursorInfo(output, kWholeCellCursor, false);
  ConsoleSize size;  // stays 0 x 0, so nothing is painted, when the size cannot be read
  console_.GetConsoleScreenBufferSize(output, size);
  const auto cells = static_cast<std::uint32_t>(size.width) * static_cast<std::uint32_t>(size.height);
  console_.FillConsoleOutputAttribute(output, kBlackOnLightGrey, cells);
  console_.SetConsoleTextAttribute(output, kBlackOnLightGrey);
  return true;
}

// The step that failed, or null.
const wchar_t* DebugConsole::TakeStandardHandles() {
  if ((outputHandle_ = console_.GetStdHandle(StandardStream::Output)) == ConsoleHandle::None)
    return L"GetStdHandle(STD_OUTPUT_HANDLE)";
  if ((inputHandle_ = console_.GetStdHandle(StandardStream::Input)) == ConsoleHandle::None)
    return L"GetStdHandle(STD_INPUT_HANDLE)";
  if ((errorHandle_ = console_.GetStdHandle(StandardStream::Error)) == ConsoleHandle::None)
    return L"GetStdHandle(STD_ERROR_HANDLE)";
  return nullptr;
}

// So that what other parts print with the C runtime shows in the console too. The step that failed, or
// null.
const wchar_t* DebugConsole::ReopenStandardStreams() {
  outputStream_.reset(console_.ReopenStandardStream(StandardStream::Output, "CONOUT$", "a"));
  if (!outputStream_) return L"freopen(stdout)";
  inputStream_.reset(console_.ReopenStandardStream(StandardStream::Input, "CONIN$", "r"));
  if (!inputStream_) return L"freopen(stdin)";
  errorStream_.reset(console_.ReopenStandardStream(StandardStream::Error, "CONOUT$", "a"));
  if (!errorStream_) return L"freopen(stderr)";
  return nullptr;
}

void DebugConsole::Close() {
  console_.FreeConsole();
  outputStream_.reset();
  inputStream_.reset();
  errorStream_.reset();
  outputHandle_ = inputHandle_ = errorHandle_ = ConsoleHandle::None;
}

}  // namespace wordpluck
