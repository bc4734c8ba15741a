// The debug console over KERNEL32 and the C runtime's standard streams, and critical sections.
#pragma once

#include "platform/ConsoleService.h"

namespace wordpluck::win32 {

// Holds no console, stream or lock of its own: callers keep the handles and pass them in with each
// call. Its only state is whether the break handler is in place.
class Win32Console : public virtual ConsoleService {
 public:
  Win32Console() = default;
  // Takes away a break handler it installed: the handler's code goes when the library is unloaded.
  ~Win32Console() override;
  // A copy would carry the flag along, and both destructors would then take away the one handler.
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  bool AllocConsole() override;
  void FreeConsole() override;
  ConsoleHandle GetStdHandle(StandardStream which) override;
  bool SetStdHandle(StandardStream which, ConsoleHandle handle) override;
  void CloseConsoleHandle(ConsoleHandle handle) override;
  bool IsHandleOpen(ConsoleHandle handle) override;
  // The handle is zero when the device could not be opened.
  StreamHandle ReopenStandardStream(StandardStream which, const char* device, const char* mode) override;
  bool CloseStandardStream(StreamHandle stream) override;
  bool SetConsoleTitleA(const char* title) override;
  bool SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) override;
  // Writes size only when it returns true.
  bool GetConsoleScreenBufferSize(ConsoleHandle output, ConsoleSize& size) override;
  bool FillConsoleOutputAttribute(ConsoleHandle output, std::uint16_t attribute,
                                  std::uint32_t count) override;
  bool SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) override;
  bool WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) override;
  void RemoveConsoleCloseCommand() override;
  void IgnoreConsoleBreaks() override;
  // The caller owns the lock and ends it with DeleteLock.
  LockHandle CreateLock() override;
  void EnterLock(LockHandle lock) override;
  void LeaveLock(LockHandle lock) override;
  void DeleteLock(LockHandle lock) override;

 private:
  // True only between a successful installation and destruction; it prevents a second installation
  // and tells the destructor whether there is one to undo.
  bool breakHandlerInstalled_ = false;
};

}  // namespace wordpluck::win32
