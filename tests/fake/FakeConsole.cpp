/*
 * Answers console, standard-stream and lock calls from members a test can set and read, after
 * telling the shared recorder, which can make some of them fail. Handles tie the parts together:
 * AllocConsole and ReopenStandardStream enter them in the handle map, and a close marks the entry
 * closed instead of erasing it, so that a second close is noticed. Screen calls succeed only
 * between AllocConsole and FreeConsole. Where the runtime fills the slots, streams must be closed
 * before FreeConsole, which would otherwise close their handles first. The destructor reports what
 * is left over.
 */
#include "fake/FakeConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fake/SeamRecorder.h"

namespace wordpluck::testing {

FakeConsole::FakeConsole(SeamRecorder& seam) : seam_(seam) {}

namespace {
std::string Hex(std::uintptr_t value) {
  // The longest text is "0x", sixteen digits and the terminator, 19 characters.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}
}  // namespace

// The checks are EXPECTs, so one run reports all leftovers. Runtime handles are covered by the
// check on their streams, not by the loop over handles.
FakeConsole::~FakeConsole() {
  EXPECT_FALSE(allocated) << "console never freed";
  for (const Reopened& stream : reopened)
    EXPECT_TRUE(stream.closed) << "stream reopened on " << stream.device << " left open";
  for (const auto& [value, handle] : handles) {
    if (handle.kind == Kind::Console) {
      EXPECT_FALSE(handle.open) << "standard handle " << Hex(value) << " of a console left open";
    }
    if (handle.mustStayOpen) {
      EXPECT_TRUE(handle.open) << "the process's own handle " << Hex(value) << " closed";
    }
  }
  for (const auto& [handle, lock] : locks) {
    EXPECT_TRUE(lock.deleted) << "lock never deleted";
    EXPECT_EQ(lock.entered, lock.left) << "lock left held";
  }
}

// Only the value 0x0C counts: a reopened stream's runtime handle, such as 0x10000, is refused.
bool FakeConsole::IsOutput(ConsoleHandle handle) const { return allocated && handle == kOutputHandle; }

// The handle enters no slot by itself; a test that wants it there assigns it. Values run 0x200,
// 0x204 and so on.
ConsoleHandle FakeConsole::AddProcessHandle(bool mustStayOpen) {
  const std::uintptr_t value = nextProcessHandle_;
  nextProcessHandle_ += 4;
  handles[value] = {Kind::Process, true, mustStayOpen};
  return static_cast<ConsoleHandle>(value);
}

bool FakeConsole::HandleOpen(ConsoleHandle handle) const {
  const auto it = handles.find(static_cast<std::uintptr_t>(handle));
  return it != handles.end() && it->second.open;
}

int FakeConsole::OpenConsoleHandles() const {
  // Entries are counted by value, so a first console that fills all slots gives 3, or 2 when error
  // shares output's handle.
  int open = 0;
  for (const auto& [value, handle] : handles) open += handle.kind == Kind::Console && handle.open ? 1 : 0;
  return open;
}

// A process has one console at most: a second AllocConsole is refused like one made elsewhere. Each
// console's handles have the same values, so one of the last console's still open is reported here,
// before the new console takes its value.
bool FakeConsole::AllocConsole() {
  if (seam_.Fails(SeamCall::AllocConsole) || heldElsewhere || allocated) return false;
  for (auto& [value, handle] : handles) {
    if (handle.kind != Kind::Console || !handle.open) continue;
    ADD_FAILURE() << "standard handle " << Hex(value) << " of the last console left open";
    // Marked closed so that the destructor does not report it again if the new console leaves that
    // slot unfilled.
    handle.open = false;
  }
  // The order output, input, error must match the slot order that Slot indexes by.
  const ConsoleHandle made[3] = {kOutputHandle, kInputHandle,
                                 errorSharesOutput ? kOutputHandle : kErrorHandle};
  for (std::size_t slot = 0; slot < standardHandles.size(); ++slot) {
    // Remembered for FreeConsole, which must leave alone a slot that kept its startup handle.
    filled_[slot] = !keepsStartupHandles || standardHandles[slot] == ConsoleHandle::None;
    if (!filled_[slot]) continue;
    standardHandles[slot] = made[slot];
    handles[static_cast<std::uintptr_t>(made[slot])] = {Kind::Console};
  }
  allocated = true;
  ++consolesMade;
  title = kDefaultTitle;
  cursorSize = 25;
  cursorVisible = true;
  // The default 80 by 300 buffer gives 24000 cells. Put compares this size with the current
  // bufferSize later.
  const std::size_t count =
      static_cast<std::size_t>(bufferSize.width) * static_cast<std::size_t>(bufferSize.height);
  cells.assign(count, kDefaultAttribute);
  characters.assign(count, L' ');
  cursorX = cursorY = 0;
  textAttribute = kDefaultAttribute;
  return true;
}

// Like Wine's, FreeConsole closes what each slot the console filled holds now (a value two slots
// hold, once), whoever put it there, and leaves the slots as they are.
void FakeConsole::FreeConsole() {
  seam_.Record(SeamCall::FreeConsole);
  EXPECT_TRUE(allocated) << "freed a console the process did not take";
  std::vector<ConsoleHandle> closed;
  for (std::size_t slot = 0; slot < standardHandles.size(); ++slot) {
    const ConsoleHandle held = standardHandles[slot];
    if (!filled_[slot] || held == ConsoleHandle::None ||
        std::find(closed.begin(), closed.end(), held) != closed.end())
      continue;
    // With errorSharesOutput two slots hold 0x0C; without this list the second would be reported
    // as a double close.
    closed.push_back(held);
    CloseFromSlot(held);
  }
  // With no slot marked as filled, a further call closes nothing.
  filled_ = {};
  allocated = false;
}

// Unlike CloseConsoleHandle it takes a handle of any kind. A process handle put in a filled slot
// is closed here too, and the destructor reports it if it had to stay open.
void FakeConsole::CloseFromSlot(ConsoleHandle value) {
  const auto it = handles.find(static_cast<std::uintptr_t>(value));
  if (it == handles.end()) return;  // no handle: the close fails, and nobody sees it
  EXPECT_TRUE(it->second.open) << "FreeConsole closes handle " << Hex(it->first)
                               << " a second time: a slot still held it after it was closed";
  it->second.open = false;
}

ConsoleHandle FakeConsole::GetStdHandle(StandardStream which) {
  // Invalid means the call failed; an empty slot answers None.
  if (seam_.Fails(SeamCall::GetStdHandle)) return ConsoleHandle::Invalid;
  return Slot(which);
}

bool FakeConsole::SetStdHandle(StandardStream which, ConsoleHandle handle) {
  if (seam_.Fails(SeamCall::SetStdHandle)) return false;
  // The value replaced stays open, and once no slot holds it FreeConsole will not close it.
  Slot(which) = handle;
  return true;
}

// The slots are not touched: a filled slot that still holds the value makes FreeConsole close it a
// second time, which fails the test.
void FakeConsole::CloseConsoleHandle(ConsoleHandle value) {
  seam_.Record(SeamCall::CloseConsoleHandle);
  const auto it = handles.find(static_cast<std::uintptr_t>(value));
  if (it == handles.end() || it->second.kind != Kind::Console) {
    ADD_FAILURE() << "closed handle " << Hex(static_cast<std::uintptr_t>(value)) << ", which no console made";
    // A runtime or process handle stays open in the map, so this mistake causes no further
    // reports.
    return;
  }
  EXPECT_TRUE(it->second.open) << "console handle " << Hex(it->first) << " closed twice";
  it->second.open = false;
}

bool FakeConsole::IsHandleOpen(ConsoleHandle handle) {
  seam_.Record(SeamCall::IsHandleOpen);
  return HandleOpen(handle);
}

// Wine's runtime puts the stream's new handle in the stream's standard slot.
StreamHandle FakeConsole::ReopenStandardStream(StandardStream which, const char* device, const char* mode) {
  if (seam_.Fails(SeamCall::ReopenStandardStream)) return StreamHandle::None;
  // Entries are never removed from reopened, so values are not reused: 0x10000, then 0x10004.
  const auto handle = static_cast<ConsoleHandle>(kFirstRuntimeHandle + 4 * reopened.size());
  handles[static_cast<std::uintptr_t>(handle)] = {Kind::Runtime};
  reopened.push_back({which, device, mode, handle});
  // The slot's former handle stays open. After output is reopened, slot 0 holds 0x10000 and the
  // console's 0x0C needs its own CloseConsoleHandle.
  if (!runtimeLeavesSlots) Slot(which) = handle;
  // Taken after the push_back, so the first stream is 1.
  return static_cast<StreamHandle>(reopened.size());
}

// The runtime closes the stream's handle and, Wine's, empties the slot that holds it. A handle that
// FreeConsole has closed already makes the fclose fail: the runtime closed a value that was no
// longer its own.
bool FakeConsole::CloseStandardStream(StreamHandle stream) {
  seam_.Record(SeamCall::CloseStandardStream);
  const auto n = static_cast<std::size_t>(stream);
  if (n < 1 || n > reopened.size()) {
    ADD_FAILURE() << "closed a stream that was not reopened";
    return false;
  }
  Reopened& closing = reopened[n - 1];
  EXPECT_FALSE(closing.closed) << "stream closed twice";
  closing.closed = true;
  closes.push_back(closing.which);
  Handle& handle = handles.at(static_cast<std::uintptr_t>(closing.handle));
  EXPECT_TRUE(handle.open) << "fclose of the stream on " << closing.device
                           << " closes a handle that FreeConsole closed already";
  // Read before the flag is cleared, since it is the result: false when something closed the
  // handle earlier.
  const bool wasOpen = handle.open;
  handle.open = false;
  // A slot given another value since the reopening keeps it.
  if (!runtimeLeavesSlots && Slot(closing.which) == closing.handle) Slot(closing.which) = ConsoleHandle::None;
  return wasOpen;
}

bool FakeConsole::SetConsoleTitleA(const char* text) {
  if (seam_.Fails(SeamCall::SetConsoleTitleA) || !allocated) return false;
  title = text;
  return true;
}

bool FakeConsole::SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) {
  // The cursor size is a percentage of the cell's height, hence 1 to 100.
  if (seam_.Fails(SeamCall::SetConsoleCursorInfo) || !IsOutput(output) || size < 1 || size > 100)
    return false;
  cursorSize = size;
  cursorVisible = visible;
  return true;
}

bool FakeConsole::GetConsoleScreenBufferSize(ConsoleHandle output, ConsoleSize& size) {
  if (seam_.Fails(SeamCall::GetConsoleScreenBufferSize) || !IsOutput(output)) return false;
  size = bufferSize;
  return true;
}

// Like the system, the fill stops at the buffer's last cell.
bool FakeConsole::FillConsoleOutputAttribute(ConsoleHandle output, std::uint16_t attribute,
                                             std::uint32_t count) {
  if (seam_.Fails(SeamCall::FillConsoleOutputAttribute) || !IsOutput(output)) return false;
  // A count of 30000 on the default buffer fills 24000 cells. Characters and textAttribute stay as
  // they are.
  const std::size_t n = std::min<std::size_t>(count, cells.size());
  std::fill(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n), attribute);
  return true;
}

bool FakeConsole::SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) {
  if (seam_.Fails(SeamCall::SetConsoleTextAttribute) || !IsOutput(output)) return false;
  // Applies to later writes; cells already written keep their attribute.
  textAttribute = attribute;
  return true;
}

bool FakeConsole::WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) {
  if (seam_.Fails(SeamCall::WriteConsoleW) || !IsOutput(output)) return false;
  // Recorded whole before Put sees it, so the text is kept even when the screen holds no cells.
  written.push_back({std::wstring(text, length), textAttribute});
  for (std::uint32_t i = 0; i < length; ++i) Put(text[i]);
  return true;
}

// A screen buffer of no cells (a test may make one) shows nothing.
void FakeConsole::Put(wchar_t c) {
  const int width = bufferSize.width;
  const int height = bufferSize.height;
  // A screen of no cells, or one the test resized after it was made, keeps no characters.
  const auto area =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  // Keeps the index below within both containers, whose sizes were fixed when the console was
  // made.
  if (area == 0 || cells.size() != area || characters.size() != area) return;
  if (c == L'\r') {
    cursorX = 0;
    return;
  }
  if (c != L'\n') {
    // At width 80, column 5 of row 2 is cell 165.
    const auto cell = static_cast<std::size_t>(cursorY) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(cursorX);
    characters[cell] = c;
    cells[cell] = textAttribute;
    // A character in the last column falls through to the line feed's steps, so 80 characters and
    // then a line feed move the cursor down two rows.
    if (++cursorX < width) return;
  }
  cursorX = 0;
  if (++cursorY < height) return;
  // The cursor stays on the last row while the top row is dropped and a blank one added in the
  // current attribute. Both containers keep their size, which the area check relies on.
  cursorY = height - 1;
  const auto row = static_cast<std::ptrdiff_t>(width);
  characters.erase(0, static_cast<std::size_t>(width)).append(static_cast<std::size_t>(width), L' ');
  cells.erase(cells.begin(), cells.begin() + row);
  cells.insert(cells.end(), static_cast<std::size_t>(width), textAttribute);
}

void FakeConsole::RemoveConsoleCloseCommand() {
  if (seam_.Fails(SeamCall::RemoveConsoleCloseCommand)) return;
  // Needs a console to act on, whereas IgnoreConsoleBreaks takes effect without one.
  if (allocated) closeCommandRemoved = true;
}

void FakeConsole::IgnoreConsoleBreaks() {
  if (seam_.Fails(SeamCall::IgnoreConsoleBreaks)) return;
  breaksIgnored = true;
}

// InitializeCriticalSection cannot fail.
LockHandle FakeConsole::CreateLock() {
  seam_.Record(SeamCall::CreateLock);
  // Numbers are not reused and deleted locks stay in the map, so LiveLock can tell a use after
  // deletion.
  const std::uintptr_t handle = nextLock_++;
  locks[handle] = Lock{};
  return static_cast<LockHandle>(handle);
}

FakeConsole::Lock* FakeConsole::LiveLock(LockHandle lock) {
  const auto it = locks.find(static_cast<std::uintptr_t>(lock));
  const bool live = it != locks.end() && !it->second.deleted;
  EXPECT_TRUE(live) << "lock used that does not exist";
  // Callers must check for null: the test has failed by then, but the call still has to return.
  return live ? &it->second : nullptr;
}

void FakeConsole::EnterLock(LockHandle lock) {
  seam_.Record(SeamCall::EnterLock);
  // Nothing blocks here; entering twice needs two leaves, as with a real critical section.
  if (Lock* held = LiveLock(lock)) ++held->entered;
}

void FakeConsole::LeaveLock(LockHandle lock) {
  seam_.Record(SeamCall::LeaveLock);
  Lock* held = LiveLock(lock);
  if (held == nullptr) return;
  EXPECT_LT(held->left, held->entered) << "lock left that is not held";
  ++held->left;
}

void FakeConsole::DeleteLock(LockHandle lock) {
  seam_.Record(SeamCall::DeleteLock);
  Lock* held = LiveLock(lock);
  if (held == nullptr) return;
  EXPECT_EQ(held->entered, held->left) << "lock deleted while held";
  // Set even when the lock is still held, so later use is reported as well.
  held->deleted = true;
}

}  // namespace wordpluck::testing
