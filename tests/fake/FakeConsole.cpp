#include "fake/FakeConsole.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake/SeamRecorder.h"

namespace wordpluck::testing {

FakeConsole::FakeConsole(SeamRecorder& seam) : seam_(seam) {}

FakeConsole::~FakeConsole() {
  EXPECT_FALSE(allocated) << "console never freed";
  for (const Reopened& stream : reopened)
    EXPECT_TRUE(stream.closed) << "stream reopened on " << stream.device << " left open";
  for (const auto& [handle, lock] : locks) {
    EXPECT_TRUE(lock.deleted) << "lock never deleted";
    EXPECT_EQ(lock.entered, lock.left) << "lock left held";
  }
}

bool FakeConsole::IsOutput(ConsoleHandle handle) const { return allocated && handle == kOutputHandle; }

// A process has one console at most: a second AllocConsole is refused like one made elsewhere.
bool FakeConsole::AllocConsole() {
  if (seam_.Fails(SeamCall::AllocConsole) || heldElsewhere || allocated) return false;
  allocated = true;
  ++consolesMade;
  title = kDefaultTitle;
  cursorSize = 25;
  cursorVisible = true;
  const std::size_t count =
      static_cast<std::size_t>(bufferSize.width) * static_cast<std::size_t>(bufferSize.height);
  cells.assign(count, kDefaultAttribute);
  characters.assign(count, L' ');
  cursorX = cursorY = 0;
  textAttribute = kDefaultAttribute;
  return true;
}

void FakeConsole::FreeConsole() {
  seam_.Record(SeamCall::FreeConsole);
  EXPECT_TRUE(allocated) << "freed a console the process did not take";
  allocated = false;
}

ConsoleHandle FakeConsole::GetStdHandle(StandardStream which) {
  if (seam_.Fails(SeamCall::GetStdHandle) || !allocated) return ConsoleHandle::None;
  switch (which) {
    case StandardStream::Output:
      return kOutputHandle;
    case StandardStream::Input:
      return kInputHandle;
    case StandardStream::Error:
      return kErrorHandle;
  }
  return ConsoleHandle::None;
}

StreamHandle FakeConsole::ReopenStandardStream(StandardStream which, const char* device, const char* mode) {
  if (seam_.Fails(SeamCall::ReopenStandardStream)) return StreamHandle::None;
  reopened.push_back({which, device, mode});
  return static_cast<StreamHandle>(reopened.size());
}

void FakeConsole::CloseStandardStream(StreamHandle stream) {
  seam_.Record(SeamCall::CloseStandardStream);
  const auto n = static_cast<std::size_t>(stream);
  ASSERT_TRUE(n >= 1 && n <= reopened.size()) << "closed a stream that was not reopened";
  EXPECT_FALSE(reopened[n - 1].closed) << "stream closed twice";
  reopened[n - 1].closed = true;
  closes.push_back(reopened[n - 1].which);
}

bool FakeConsole::SetConsoleTitleA(const char* text) {
  if (seam_.Fails(SeamCall::SetConsoleTitleA) || !allocated) return false;
  title = text;
  return true;
}

bool FakeConsole::SetConsoleCursorInfo(ConsoleHandle output, std::uint32_t size, bool visible) {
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
  const std::size_t n = std::min<std::size_t>(count, cells.size());
  std::fill(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n), attribute);
  return true;
}

bool FakeConsole::SetConsoleTextAttribute(ConsoleHandle output, std::uint16_t attribute) {
  if (seam_.Fails(SeamCall::SetConsoleTextAttribute) || !IsOutput(output)) return false;
  textAttribute = attribute;
  return true;
}

bool FakeConsole::WriteConsoleW(ConsoleHandle output, const wchar_t* text, std::uint32_t length) {
  if (seam_.Fails(SeamCall::WriteConsoleW) || !IsOutput(output)) return false;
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
  if (area == 0 || cells.size() != area || characters.size() != area) return;
  if (c == L'\r') {
    cursorX = 0;
    return;
  }
  if (c != L'\n') {
    const auto cell = static_cast<std::size_t>(cursorY) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(cursorX);
    characters[cell] = c;
    cells[cell] = textAttribute;
    if (++cursorX < width) return;
  }
  cursorX = 0;
  if (++cursorY < height) return;
  cursorY = height - 1;
  const auto row = static_cast<std::ptrdiff_t>(width);
  characters.erase(0, static_cast<std::size_t>(width)).append(static_cast<std::size_t>(width), L' ');
  cells.erase(cells.begin(), cells.begin() + row);
  cells.insert(cells.end(), static_cast<std::size_t>(width), textAttribute);
}

void FakeConsole::RemoveConsoleCloseCommand() {
  if (seam_.Fails(SeamCall::RemoveConsoleCloseCommand)) return;
  if (allocated) closeCommandRemoved = true;
}

void FakeConsole::IgnoreConsoleBreaks() {
  if (seam_.Fails(SeamCall::IgnoreConsoleBreaks)) return;
  breaksIgnored = true;
}

// InitializeCriticalSection cannot fail.
LockHandle FakeConsole::CreateLock() {
  seam_.Record(SeamCall::CreateLock);
  const std::uintptr_t handle = nextLock_++;
  locks[handle] = Lock{};
  return static_cast<LockHandle>(handle);
}

FakeConsole::Lock* FakeConsole::LiveLock(LockHandle lock) {
  const auto it = locks.find(static_cast<std::uintptr_t>(lock));
  const bool live = it != locks.end() && !it->second.deleted;
  EXPECT_TRUE(live) << "lock used that does not exist";
  return live ? &it->second : nullptr;
}

void FakeConsole::EnterLock(LockHandle lock) {
  seam_.Record(SeamCall::EnterLock);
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
  held->deleted = true;
}

}  // namespace wordpluck::testing
