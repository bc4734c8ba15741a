#include "support/DebugConsole.h"

#include <algorithm>
#include <cwchar>

namespace wordpluck {

namespace {
constexpr std::uint32_t kWholeCellCursor = 100;
// BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE and no foreground: black on light grey.
constexpr std::uint16_t kBlackOnLightGrey = 0x70;
constexpr std::array<StandardStream, 3> kStreams = {StandardStream::Output, StandardStream::Input,
                                                    StandardStream::Error};
}  // namespace

DebugConsole::DebugConsole(ConsoleService& console)
    : console_(console), lock_(console.CreateLock(), LockHandle::None, {&console}) {}

// An open console is given back first; the lock goes last, with the members.
DebugConsole::~DebugConsole() {
  if (IsOpen()) Close();
}

bool DebugConsole::Open(const char* title) {
  failedStep_ = nullptr;
  // Read before the console is asked for: a handle the process has now (a pipe the editor was started
  // with, say) is the editor's, whether or not AllocConsole puts one of its own in its place.
  const Slots before = ReadEditorsHandles();
  // Refused when the process has a console already, whether this object opened it or not.
  if (!console_.AllocConsole()) return IsOpen();
  heldBefore_ = before;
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

DebugConsole::Slots DebugConsole::ReadStandardSlots() {
  Slots slots;
  for (std::size_t slot = 0; slot < kStreams.size(); ++slot)
    slots[slot] = console_.GetStdHandle(kStreams[slot]);
  return slots;
}

// A slot that names a handle no longer open (Wine's FreeConsole leaves the slots naming the handles it
// closed) holds nothing of the editor's: the new console may well be given that value again.
DebugConsole::Slots DebugConsole::ReadEditorsHandles() {
  Slots slots = ReadStandardSlots();
  for (ConsoleHandle& handle : slots) {
    if (handle != ConsoleHandle::None && handle != ConsoleHandle::Invalid && !console_.IsHandleOpen(handle))
      handle = ConsoleHandle::None;
  }
  return slots;
}

// All three are read even when one cannot be had, so that the close gives back every one it knows; one
// that cannot be read is none of this object's. The step that failed, or null.
const wchar_t* DebugConsole::TakeStandardHandles() {
  Slots taken = ReadStandardSlots();
  for (ConsoleHandle& handle : taken)
    if (handle == ConsoleHandle::Invalid) handle = ConsoleHandle::None;
  outputHandle_ = taken[0];
  inputHandle_ = taken[1];
  errorHandle_ = taken[2];
  if (outputHandle_ == ConsoleHandle::None) return L"GetStdHandle(STD_OUTPUT_HANDLE)";
  if (inputHandle_ == ConsoleHandle::None) return L"GetStdHandle(STD_INPUT_HANDLE)";
  if (errorHandle_ == ConsoleHandle::None) return L"GetStdHandle(STD_ERROR_HANDLE)";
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

// The streams go first, while the console exists: each fclose then closes the runtime's own handle.
// Under Wine, FreeConsole closes whatever the standard slots it filled hold, which after the reopening
// are those handles of the runtime's, so an fclose after it would close values that the system may
// meanwhile have handed to another thread. Then the standard handles AllocConsole made, which nothing
// but this object holds once the streams are reopened; then the console. Last, the slots get back what
// they held before the console: put back earlier, an editor's handle would be closed by Wine's
// FreeConsole, and a slot left as FreeConsole leaves it names a handle that is closed.
void DebugConsole::Close() {
  outputStream_.reset();
  inputStream_.reset();
  errorStream_.reset();
  const Slots left = GiveBackConsoleHandles();
  console_.FreeConsole();
  // A handle left in a slot that could not be emptied went with FreeConsole under Wine; one still open
  // now was in no slot after all, or the system's FreeConsole closes none.
  for (const ConsoleHandle handle : left)
    if (handle != ConsoleHandle::None && console_.IsHandleOpen(handle)) console_.CloseConsoleHandle(handle);
  // One of the editor's that is closed by now (the C runtime closes the handle under a stream it
  // reopens, whoever's it was) is not put back: the slot is left empty instead.
  for (std::size_t slot = 0; slot < kStreams.size(); ++slot) {
    const ConsoleHandle before = heldBefore_[slot];
    const bool open =
        before != ConsoleHandle::None && before != ConsoleHandle::Invalid && console_.IsHandleOpen(before);
    console_.SetStdHandle(kStreams[slot], open ? before : ConsoleHandle::None);
  }
  outputHandle_ = inputHandle_ = errorHandle_ = ConsoleHandle::None;
  heldBefore_ = {};
}

// A handle the process had before the console, in any slot, is the editor's.
bool DebugConsole::MadeByConsole(ConsoleHandle handle) const {
  return handle != ConsoleHandle::None &&
         std::find(heldBefore_.begin(), heldBefore_.end(), handle) == heldBefore_.end();
}

// Closes each standard handle that AllocConsole made, once (the output and the error handle can be one
// value), after taking it out of every slot that still holds it, so that FreeConsole does not close it
// again. A slot that holds none, or another handle now, is left as it is; one that cannot be read may
// hold it, and is emptied all the same. A handle that a slot may still hold is not closed here: it is
// answered, for after FreeConsole.
DebugConsole::Slots DebugConsole::GiveBackConsoleHandles() {
  Slots left{};
  const Slots made = {outputHandle_, inputHandle_, errorHandle_};
  for (std::size_t i = 0; i < made.size(); ++i) {
    const ConsoleHandle handle = made[i];
    const auto earlier = made.begin() + static_cast<std::ptrdiff_t>(i);
    if (!MadeByConsole(handle) || std::find(made.begin(), earlier, handle) != earlier) continue;
    bool mayStillBeHeld = false;
    for (std::size_t slot = 0; slot < made.size(); ++slot) {
      if (made[slot] != handle) continue;
      const ConsoleHandle held = console_.GetStdHandle(kStreams[slot]);
      if (held != handle && held != ConsoleHandle::Invalid) continue;
      if (!console_.SetStdHandle(kStreams[slot], ConsoleHandle::None)) mayStillBeHeld = true;
    }
    if (mayStillBeHeld) {
      left[i] = handle;
    } else {
      console_.CloseConsoleHandle(handle);
    }
  }
  return left;
}

}  // namespace wordpluck
