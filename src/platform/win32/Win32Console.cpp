/*
 * Carries out console calls by turning the core's opaque handles back into Windows handles or C
 * runtime pointers and reducing the system's answer to a bool or a handle. The process's standard
 * handles and the runtime's stdin, stdout and stderr are separate sets, so redirecting one through
 * here leaves the other as it was. The break handler flag ties IgnoreConsoleBreaks to the
 * destructor. A lock runs from CreateLock through paired enter and leave calls to a single
 * DeleteLock.
 */
#include "platform/win32/Win32Console.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {
CRITICAL_SECTION* ToSection(LockHandle lock) { return ToNative<CRITICAL_SECTION*>(lock); }

// Output leaves the switch by break, so a value outside the enumeration also gets the output id.
DWORD StandardHandleId(StandardStream which) {
  switch (which) {
    case StandardStream::Input:
      return STD_INPUT_HANDLE;
    case StandardStream::Error:
      return STD_ERROR_HANDLE;
    case StandardStream::Output:
      break;
  }
  return STD_OUTPUT_HANDLE;
}

FILE* RuntimeStream(StandardStream which) {
  switch (which) {
    case StandardStream::Input:
      return stdin;
    case StandardStream::Error:
      return stderr;
    case StandardStream::Output:
      break;
  }
  return stdout;
}

// Ctrl+C and Ctrl+Break would end the process, which is the editor's: they are swallowed. Every other
// event goes on to the next handler.
BOOL WINAPI SwallowBreaks(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }
}  // namespace

// The flag is set only when the system accepted the handler, so nothing is removed that was not
// added.
Win32Console::~Win32Console() {
  if (breakHandlerInstalled_) ::SetConsoleCtrlHandler(&SwallowBreaks, FALSE);
}

bool Win32Console::AllocConsole() { return ::AllocConsole() != FALSE; }

void Win32Console::FreeConsole() { ::FreeConsole(); }

// INVALID_HANDLE_VALUE, the call's failure, has the bits of ConsoleHandle::Invalid.
ConsoleHandle Win32Console::GetStdHandle(StandardStream which) {
  return FromNative<ConsoleHandle>(::GetStdHandle(StandardHandleId(which)));
}

bool Win32Console::SetStdHandle(StandardStream which, ConsoleHandle handle) {
  return ::SetStdHandle(StandardHandleId(which), ToNative<HANDLE>(handle)) != FALSE;
}

void Win32Console::CloseConsoleHandle(ConsoleHandle handle) { ::CloseHandle(ToNative<HANDLE>(handle)); }

// Used as a probe: the query fails for a value that is not an open handle, and the flags it
// fetches are dropped.
bool Win32Console::IsHandleOpen(ConsoleHandle handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(ToNative<HANDLE>(handle), &flags) != FALSE;
}

// freopen closes the stream's old file before it opens the device, so after a failure, answered as
// a zero handle, the old target is gone too.
StreamHandle Win32Console::ReopenStandardStream(StandardStream which, const char* device, const char* mode) {
  return FromNative<StreamHandle>(std::freopen(device, mode, RuntimeStream(which)));
}

// fclose flushes what is still buffered, so a late write error also answers false; the stream must
// not be used afterwards either way.
bool Win32Console::CloseStandardStream(StreamHandle stream) {
  return std::fclose(ToNative<FILE*>(stream)) == 0;
}

bool Win32Console::SetConsoleTitleA(const char* title) { return ::SetConsoleTitleA(title) != FALSE; }

bool Win32Console::SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) {
  const CONSOLE_CURSOR_INFO info = {size, visible ? TRUE : FALSE};
  return ::SetConsoleCursorInfo(ToNative<HANDLE>(output), &info) != FALSE;
}

bool Win32Console::GetConsoleScreenBufferSize(ConsoleHandle output, ConsoleSize& size) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(ToNative<HANDLE>(output), &info)) return false;
  // dwSize is the whole buffer in character cells, not the visible part; on failure size is left
  // untouched.
  size = {info.dwSize.X, info.dwSize.Y};
  return true;
}

bool Win32Console::FillConsoleOutputAttribute(ConsoleHandle output, std::uint16_t attribute,
                                              std::uint32_t count) {
  DWORD filled = 0;
  // Starts at the top left cell and runs on from row to row, so a count of 80 * 25 = 2000 covers a
  // whole buffer of that size.
  return ::FillConsoleOutputAttribute(ToNative<HANDLE>(output), attribute, count, COORD{0, 0}, &filled) !=
         FALSE;
}

bool Win32Console::SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) {
  return ::SetConsoleTextAttribute(ToNative<HANDLE>(output), attribute) != FALSE;
}

bool Win32Console::WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) {
  DWORD written = 0;
  return ::WriteConsoleW(ToNative<HANDLE>(output), text, length, &written, nullptr) != FALSE;
}

void Win32Console::RemoveConsoleCloseCommand() {
  // Closing a console window ends the process attached to it, so the command is taken off its
  // menu. A process without a console has no window, and nothing happens.
  if (HWND window = ::GetConsoleWindow(); window != nullptr)
    ::DeleteMenu(::GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
}

void Win32Console::IgnoreConsoleBreaks() {
  // The system keeps a list and would add the same handler twice, while the destructor removes it
  // once.
  if (breakHandlerInstalled_) return;
  // A failed installation leaves the flag false, so a later call tries again.
  breakHandlerInstalled_ = ::SetConsoleCtrlHandler(&SwallowBreaks, TRUE) != FALSE;
}

// The section lives on the heap so that its address, the handle, stays put until DeleteLock.
LockHandle Win32Console::CreateLock() {
  auto section = std::make_unique<CRITICAL_SECTION>();
  ::InitializeCriticalSection(section.get());
  // Ownership passes from the unique_ptr to the handle here; without DeleteLock the section would
  // leak.
  return FromNative<LockHandle>(section.release());
}

// A thread that already holds the section may enter again, and must then leave as many times as it
// entered.
void Win32Console::EnterLock(LockHandle lock) { ::EnterCriticalSection(ToSection(lock)); }

void Win32Console::LeaveLock(LockHandle lock) { ::LeaveCriticalSection(ToSection(lock)); }

void Win32Console::DeleteLock(LockHandle lock) {
  // Takes the ownership back: the section is deleted first and its memory freed at the end of the
  // scope. No thread may hold or wait for it by then.
  std::unique_ptr<CRITICAL_SECTION> section(ToSection(lock));
  ::DeleteCriticalSection(section.get());
}

}  // namespace wordpluck::win32
