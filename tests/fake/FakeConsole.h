// The process's console and critical sections for the unit tests. It models one console a process
// can have (held already by another part of the process, if a test says so): its title, cursor,
// screen buffer (each cell's character and attribute, written at the cursor as a console does), the
// text attribute and every text written with the attribute it was written in, the close command and
// the break handler; the standard streams reopened on it and closed; and the locks with their enter
// and leave counts. Any faultable call can be made to fail through the shared SeamRecorder, which
// records every call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ConsoleService.h"

namespace wordpluck::testing {

class SeamRecorder;

class FakeConsole : public virtual ConsoleService {
 public:
  static constexpr ConsoleHandle kOutputHandle = static_cast<ConsoleHandle>(0x0C);
  static constexpr ConsoleHandle kInputHandle = static_cast<ConsoleHandle>(0x03);
  static constexpr ConsoleHandle kErrorHandle = static_cast<ConsoleHandle>(0x0B);
  static constexpr std::uint16_t kDefaultAttribute = 0x07;  // light grey on black
  static constexpr const char* kDefaultTitle = "C:\\Program Files\\Editor\\editor.exe";

  explicit FakeConsole(SeamRecorder& seam);
  // A console taken must have been freed, every stream reopened closed, every lock deleted and left.
  ~FakeConsole() override;

  // --- scripting -------------------------------------------------------------------------------
  // Another part of the process holds a console: AllocConsole is refused.
  bool heldElsewhere = false;
  ConsoleSize bufferSize{80, 300};  // the screen buffer of a console AllocConsole makes

  // --- the console, while the process has one of its making ------------------------------------
  bool allocated = false;  // AllocConsole succeeded and FreeConsole has not followed
  int consolesMade = 0;    // AllocConsole calls that succeeded
  std::string title;
  std::uint32_t cursorSize = 25;
  bool cursorVisible = true;
  std::vector<std::uint16_t> cells;  // the attribute of every cell, row after row
  std::wstring characters;           // the character of every cell, row after row
  int cursorX = 0;                   // where the next character written goes
  int cursorY = 0;
  std::uint16_t textAttribute = kDefaultAttribute;
  struct Written {
    std::wstring text;
    std::uint16_t attribute;
  };
  std::vector<Written> written;  // every WriteConsoleW that reached the console, as it was given
  bool closeCommandRemoved = false;
  bool breaksIgnored = false;

  struct Reopened {
    StandardStream which;
    std::string device;
    std::string mode;
    bool closed = false;
  };
  std::vector<Reopened> reopened;      // in order, StreamHandle n + 1 is reopened[n]
  std::vector<StandardStream> closes;  // the streams closed, in order

  struct Lock {
    int entered = 0;
    int left = 0;
    bool deleted = false;
  };
  std::map<std::uintptr_t, Lock> locks;

  // --- the seam --------------------------------------------------------------------------------
  bool AllocConsole() override;
  void FreeConsole() override;
  ConsoleHandle GetStdHandle(StandardStream which) override;
  StreamHandle ReopenStandardStream(StandardStream which, const char* device, const char* mode) override;
  void CloseStandardStream(StreamHandle stream) override;
  bool SetConsoleTitleA(const char* title) override;
  bool SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) override;
  bool GetConsoleScreenBufferSize(ConsoleHandle output, ConsoleSize& size) override;
  bool FillConsoleOutputAttribute(ConsoleHandle output, std::uint16_t attribute,
                                  std::uint32_t count) override;
  bool SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) override;
  bool WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) override;
  void RemoveConsoleCloseCommand() override;
  void IgnoreConsoleBreaks() override;
  LockHandle CreateLock() override;
  void EnterLock(LockHandle lock) override;
  void LeaveLock(LockHandle lock) override;
  void DeleteLock(LockHandle lock) override;

 private:
  // True for the console's output handle while the console exists.
  bool IsOutput(ConsoleHandle handle) const;
  // Puts one character at the cursor as a console in processed output mode does: a line feed starts
  // the next line, a carriage return its own line again; the last line full, the screen scrolls.
  void Put(wchar_t c);
  Lock* LiveLock(LockHandle lock);

  SeamRecorder& seam_;
  std::uintptr_t nextLock_ = 0x7000;
};

}  // namespace wordpluck::testing
