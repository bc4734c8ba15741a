// The process's console and critical sections for the unit tests. It models one console a process
// can have (held already by another part of the process, if a test says so): its title, cursor,
// screen buffer (each cell's character and attribute, written at the cursor as a console does), the
// text attribute and every text written with the attribute it was written in, the close command and
// the break handler; the standard streams reopened on it and closed; and the locks with their enter
// and leave counts. Any faultable call can be made to fail through the shared SeamRecorder, which
// records every call.
//
// It also models the process's three standard handles as Wine does: AllocConsole puts handles of its
// own in the slots, FreeConsole closes whatever the slots it filled hold at that time, and the C
// runtime puts the handle of a reopened stream in its slot and empties the slot when the stream is
// closed. Every handle is followed: a console's handle left open, a handle closed twice (by anybody,
// FreeConsole included) and a close of a handle the console did not make fail the running test.
#pragma once

#include <array>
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
  static constexpr std::uintptr_t kFirstRuntimeHandle = 0x10000;  // the C runtime's, one a reopened stream
  static constexpr std::uintptr_t kFirstProcessHandle = 0x200;
  static constexpr std::uint16_t kDefaultAttribute = 0x07;  // light grey on black
  static constexpr const char* kDefaultTitle = "C:\\Program Files\\Editor\\editor.exe";

  explicit FakeConsole(SeamRecorder& seam);
  // A console taken must have been freed, every stream reopened closed, every handle a console made
  // closed, no handle of the process's own that must stay open closed, every lock deleted and left.
  ~FakeConsole() override;

  // --- scripting -------------------------------------------------------------------------------
  // Another part of the process holds a console: AllocConsole is refused.
  bool heldElsewhere = false;
  ConsoleSize bufferSize{80, 300};  // the screen buffer of a console AllocConsole makes
  // The process was started with its standard handles given: AllocConsole fills only the slots that
  // hold none. Otherwise it puts handles of its own in all three, as Wine does for a windowed program.
  bool keepsStartupHandles = false;
  // AllocConsole makes one handle for standard output and standard error alike.
  bool errorSharesOutput = false;
  // The C runtime leaves the standard slots alone when it reopens and closes a stream, as the Windows
  // runtime does in a windowed program; otherwise it acts as Wine's runtime does.
  bool runtimeLeavesSlots = false;
  // A handle of the process's own (a pipe the editor was started with, say), none of the console's.
  // One that must stay open fails the test when anybody closes it; otherwise the test checks it.
  ConsoleHandle AddProcessHandle(bool mustStayOpen = true);

  // --- the standard handles --------------------------------------------------------------------
  // What GetStdHandle answers, for output, input and error; kept as they are by FreeConsole.
  std::array<ConsoleHandle, 3> standardHandles{};
  ConsoleHandle& Slot(StandardStream which) { return standardHandles[static_cast<std::size_t>(which)]; }
  enum class Kind { Console, Runtime, Process };
  struct Handle {
    Kind kind;
    bool open = true;
    bool mustStayOpen = false;
  };
  std::map<std::uintptr_t, Handle> handles;  // every handle there has been, by value
  bool HandleOpen(ConsoleHandle handle) const;
  int OpenConsoleHandles() const;  // the console's standard handles still open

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
    ConsoleHandle handle;  // the runtime's handle under the stream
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
  bool SetStdHandle(StandardStream which, ConsoleHandle handle) override;
  void CloseConsoleHandle(ConsoleHandle handle) override;
  bool IsHandleOpen(ConsoleHandle handle) override;
  StreamHandle ReopenStandardStream(StandardStream which, const char* device, const char* mode) override;
  bool CloseStandardStream(StreamHandle stream) override;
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
  // FreeConsole's close of what a slot it filled holds.
  void CloseFromSlot(ConsoleHandle handle);

  SeamRecorder& seam_;
  std::array<bool, 3> filled_{};  // the slots the console's AllocConsole filled
  std::uintptr_t nextProcessHandle_ = kFirstProcessHandle;
  std::uintptr_t nextLock_ = 0x7000;
};

}  // namespace wordpluck::testing
