// The debug console: a console window of the plug-in's own that shows every trace line while it is
// open. It starts closed and, once open, stays open until it is destroyed; while open, the C
// runtime's standard streams lead to it too.
#pragma once

#include <array>

#include "platform/ConsoleService.h"
#include "platform/Owned.h"

namespace wordpluck {

class DebugConsole {
 public:
  explicit DebugConsole(ConsoleService& console);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  // Asks for a console for the process and, when one is granted, leads the standard streams to it,
  // titles it (an empty title keeps the system's) and styles it. True when the console is open
  // afterwards: a second Open changes nothing and answers true. When a standard handle or stream
  // cannot be had, the console granted is given back (failedStep() names the step) and the answer is
  // false. The standard handles the process had before are the editor's: never closed here, and back
  // in their slots once the console is given back.
  bool Open(const char* title);

  // The step that failed after the system had granted a console, at the last Open; null when none did.
  const wchar_t* failedStep() const { return failedStep_; }

  // Shows text while the console is open; a closed console shows nothing.
  void Write(const wchar_t* text);

  // Hides the cursor and paints the whole screen buffer, and all later output, black on light grey.
  bool ApplyStyle(ConsoleHandle output);

  // Open exactly while there is an output handle.
  bool IsOpen() const { return outputHandle_ != ConsoleHandle::None; }

 private:
  using Slots = std::array<ConsoleHandle, 3>;  // a handle for each standard stream: output, input, error

  Slots ReadStandardSlots();
  Slots ReadEditorsHandles();
  const wchar_t* TakeStandardHandles();
  const wchar_t* ReopenStandardStreams();
  // Gives the console back with everything it made: the streams, its standard handles, the console.
  void Close();
  bool MadeByConsole(ConsoleHandle handle) const;
  Slots GiveBackConsoleHandles();

  // A standard stream led to the console, closed when the console is given back; a stream that could
  // not be reopened is null and is not closed. A close that fails leaves nothing to do.
  struct StreamCloser {
    ConsoleService* console;
    void operator()(StreamHandle stream) const { console->CloseStandardStream(stream); }
  };
  struct LockDeleter {
    ConsoleService* console;
    void operator()(LockHandle lock) const { console->DeleteLock(lock); }
  };
  using OwnedStream = Owned<StreamHandle, StreamCloser>;

  ConsoleService& console_;
  OwnedStream outputStream_{StreamHandle::None, StreamHandle::None, {&console_}};
  OwnedStream inputStream_{StreamHandle::None, StreamHandle::None, {&console_}};
  OwnedStream errorStream_{StreamHandle::None, StreamHandle::None, {&console_}};
  Owned<LockHandle, LockDeleter> lock_;
  ConsoleHandle outputHandle_ = ConsoleHandle::None;
  ConsoleHandle inputHandle_ = ConsoleHandle::None;
  ConsoleHandle errorHandle_ = ConsoleHandle::None;
  Slots heldBefore_{};  // the standard handles before the open console was made
  const wchar_t* failedStep_ = nullptr;
};

}  // namespace wordpluck
