// The debug console (KERNEL32 console calls, the C runtime's standard streams, a critical section).
#pragma once

#include <cstdint>

#include "platform/Handles.h"

namespace wordpluck {

enum class StandardStream { Output, Input, Error };

struct ConsoleSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
};

class ConsoleService {
 public:
  virtual ~ConsoleService() = default;
  // AllocConsole: false when the process has a console already or none can be made.
  virtual bool AllocConsole() = 0;
  // FreeConsole.
  virtual void FreeConsole() = 0;
  // GetStdHandle for the stream: None when there is none, Invalid when it cannot be read.
  virtual ConsoleHandle GetStdHandle(StandardStream which) = 0;
  // SetStdHandle: the stream's standard handle is handle from now on (None: no handle).
  virtual bool SetStdHandle(StandardStream which, ConsoleHandle handle) = 0;
  // CloseHandle of a standard handle that AllocConsole made.
  virtual void CloseConsoleHandle(ConsoleHandle handle) = 0;
  // GetHandleInformation: true when the handle is one the process has open.
  virtual bool IsHandleOpen(ConsoleHandle handle) = 0;
  // freopen of the C runtime's stream on device ("CONOUT$", "CONIN$") with mode: the stream, None on
  // failure.
  virtual StreamHandle ReopenStandardStream(StandardStream which, const char* device, const char* mode) = 0;
  // fclose of a stream ReopenStandardStream gave: true when it answered 0.
  virtual bool CloseStandardStream(StreamHandle stream) = 0;
  // SetConsoleTitleA.
  virtual bool SetConsoleTitleA(const char* title) = 0;
  // SetConsoleCursorInfo with the size (1 to 100) and visibility.
  virtual bool SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) = 0;
  // GetConsoleScreenBufferInfo: the buffer's size.
  virtual bool GetConsoleScreenBufferSize(ConsoleHandle output, ConsoleSize& size) = 0;
  // FillConsoleOutputAttribute from the top-left cell (0, 0) over count cells.
  virtual bool FillConsoleOutputAttribute(ConsoleHandle output, std::uint16_t attribute,
                                          std::uint32_t count) = 0;
  // SetConsoleTextAttribute.
  virtual bool SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) = 0;
  // WriteConsoleW of length characters.
  virtual bool WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) = 0;
  // Takes Close off the console window's system menu (GetConsoleWindow, GetSystemMenu, DeleteMenu
  // SC_CLOSE), so that closing the console cannot end the host.
  virtual void RemoveConsoleCloseCommand() = 0;
  // Installs a console control handler that swallows Ctrl+C and Ctrl+Break (SetConsoleCtrlHandler).
  virtual void IgnoreConsoleBreaks() = 0;

  // A critical section: InitializeCriticalSection, Enter, Leave, DeleteCriticalSection.
  virtual LockHandle CreateLock() = 0;
  virtual void EnterLock(LockHandle lock) = 0;
  virtual void LeaveLock(LockHandle lock) = 0;
  virtual void DeleteLock(LockHandle lock) = 0;
};

}  // namespace wordpluck
