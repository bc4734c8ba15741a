/*
 * Plays the system and the host window for the code under test: calls change in-memory models and
 * are recorded, and tests script the answers beforehand. Posted actions wait in queue_, move to
 * taken_ when PeekMessageW hands out their message, and run when that message is dispatched. Time
 * is the counter nowMs, which sleeps and timed-out waits advance without waiting that long. Global
 * blocks pass from allocation to either GlobalFree or the clipboard, and the destructor checks
 * that none is left over.
 */
#include "models/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace wordpluck::testing {
inline namespace models {

FakeSystem::~FakeSystem() {
  // Whatever the plug-in did, it must leave no block behind and the clipboard closed.
  EXPECT_EQ(LiveBlocks(), 0) << "global memory leaked";
  EXPECT_FALSE(clipboardOpen) << "clipboard left open";
  EXPECT_TRUE(taken_.empty()) << "a message taken from the queue was never dispatched";
}

void FakeSystem::Press(int virtualKey) {
  // The low bit flips at each press and survives the release. From 0, Press gives 0xFF81, Release
  // leaves 0x0001, and the next Press gives 0xFF80.
  const std::uint16_t toggle = static_cast<std::uint16_t>((keys_[virtualKey] & 1) ^ 1);
  keys_[virtualKey] = static_cast<std::uint16_t>(0xFF80 | toggle);
}

void FakeSystem::Release(int virtualKey) {
  keys_[virtualKey] = static_cast<std::uint16_t>(keys_[virtualKey] & 1);
}

void FakeSystem::Post(std::function<void()> action) { queue_.push_back({std::move(action), 0}); }

void FakeSystem::PostQuit(int exitCode) { queue_.push_back({nullptr, exitCode}); }

int FakeSystem::LiveBlocks() const {
  int live = 0;
  // A block handed to the clipboard no longer counts, since SetClipboardData took it over from the
  // caller.
  for (const auto& [handle, block] : blocks_) live += (!block.freed && !block.owned_by_clipboard) ? 1 : 0;
  return live;
}

std::wstring FakeSystem::TraceText() const {
  std::wstring all;
  for (const auto& line : traces) all += line;
  return all;
}

std::intptr_t FakeSystem::SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
  EXPECT_EQ(window, kHostWindow) << "message " << message << " sent to another window";
  // For this message lParam carries a pointer to wide text. The text is copied with the current
  // clock time before the editor model handles the message.
  if (message == host::kSetStatusText && lParam != 0)
    statusTexts.push_back({nowMs, reinterpret_cast<const wchar_t*>(lParam)});
  return editor.Handle(message, wParam, lParam);
}

bool FakeSystem::PeekMessageW(ThreadMessage& taken) {
  taken = ThreadMessage{};
  if (!queue_.empty()) {
    QueuedMessage next = std::move(queue_.front());
    queue_.pop_front();
    // An empty action marks a quit queued by PostQuit. It leaves in its turn among the posted
    // messages and puts nothing in taken_, so it must not be dispatched.
    if (!next.action) {
      taken.message = kQuitMessage;
      taken.wParam = static_cast<std::uintptr_t>(next.exitCode);
      return true;
    }
    taken.window = kHostWindow;
    taken.message = kPostedMessage;
    // The lParam is a number given to one message only, and TranslateAndDispatchMessageW finds the
    // action by it. An entry still in taken_ at the end fails the test in the destructor.
    taken.lParam = nextTaken_++;
    taken_[taken.lParam] = std::move(next.action);
    return true;
  }
  // The pending quit comes only once no posted message is left; taking it clears it.
  if (!quit_) return false;
  taken.message = kQuitMessage;
  taken.wParam = static_cast<std::uintptr_t>(*quit_);
  quit_.reset();
  return true;
}

bool FakeSystem::AnswerSentMessages() {
  answeredAtMs.push_back(nowMs);
  if (whileAnsweringSent) whileAnsweringSent();
  return false;
}

bool FakeSystem::PeekKeyMessage(ThreadMessage& first) {
  if (keyMessages.empty()) return false;
  first = keyMessages.front();
  return true;
}

bool FakeSystem::RemoveKeyMessage() {
  if (keyMessages.empty()) return false;
  keyMessages.pop_front();
  return true;
}

WaitEnd FakeSystem::WaitForObjectOrSentMessage(SyncHandle object, std::uint32_t milliseconds) {
  // An object signalled in time leaves the clock where it was. A wait of 50 that runs out takes
  // about 1 ms of real time but moves nowMs on by 50.
  if (WaitReal(object, std::min<std::uint32_t>(milliseconds, 1))) return WaitEnd::Signalled;
  nowMs += milliseconds;
  return WaitEnd::TimedOut;
}

void FakeSystem::PaintTopLevelNow(WindowHandle window) {
  EXPECT_EQ(window, kHostWindow) << "painted another window than the host's";
  paintedAtMs.push_back(nowMs);
}

void FakeSystem::TranslateAndDispatchMessageW(const ThreadMessage& taken) {
  if (taken.message == kQuitMessage) {
    ADD_FAILURE() << "WM_QUIT dispatched: it has no window, and the loop it asks to end never sees it";
    return;
  }
  const auto found = taken_.find(taken.lParam);
  if (taken.message != kPostedMessage || found == taken_.end()) {
    ADD_FAILURE() << "dispatched message " << taken.message << " that the queue did not give";
    return;
  }
  // The action is moved out and its entry erased before it runs, because it may itself take and
  // dispatch messages, which changes taken_. Erasing first also makes a second dispatch of the
  // same message fail.
  const std::function<void()> action = std::move(found->second);
  taken_.erase(found);
  ++dispatched;
  action();
}

bool FakeSystem::WaitForInput(std::uint32_t milliseconds) {
  waits.push_back(milliseconds);
  if (QueueLength() > 0) return true;
  if (whileWaiting) whileWaiting();
  // Looks again because whileWaiting may have posted something. In that case the wait counts as
  // ended by input and neither waitedMs nor nowMs moves.
  if (QueueLength() > 0) return true;
  waitedMs += milliseconds;
  nowMs += milliseconds;
  return false;
}

void FakeSystem::PostQuitMessage(int exitCode) {
  quitsPosted.push_back(exitCode);
  quit_ = exitCode;
}

std::uint64_t FakeSystem::TickCount() {
  // Answers the time before the step. With nowMs at 100 and tickStepMs at 5, successive calls give
  // 100, 105 and 110.
  const std::uint64_t now = nowMs;
  nowMs += tickStepMs;
  return now;
}

// A key no test has touched reads as 0: up, with its toggle off.
std::uint16_t FakeSystem::GetKeyState(int virtualKey) { return keys_[virtualKey]; }

std::uint16_t FakeSystem::GetAsyncKeyState(int virtualKey) { return asyncKeys_[virtualKey]; }

WindowHandle FakeSystem::GetForegroundWindow() { return foregroundWindow; }

std::uint32_t FakeSystem::GetWindowThreadId(WindowHandle window) {
  const auto found = windowThreads.find(window);
  return found != windowThreads.end() ? found->second : 0;
}

MemoryHandle FakeSystem::GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
  allocations.push_back({flags, bytes});
  const std::uintptr_t handle = nextBlock_++;
  // The bytes start as zeros whatever the flags say. Entries stay in blocks_ after GlobalFree,
  // which is how a second free or a late lock is noticed.
  blocks_[handle].bytes.assign(bytes, 0);
  return static_cast<MemoryHandle>(handle);
}

void* FakeSystem::GlobalLock(MemoryHandle block) {
  // A handle that GlobalAlloc never gave makes at() throw std::out_of_range.
  Block& b = blocks_.at(static_cast<std::uintptr_t>(block));
  EXPECT_FALSE(b.freed);
  ++b.locks;
  return b.bytes.data();
}

void FakeSystem::GlobalUnlock(MemoryHandle block) { --blocks_.at(static_cast<std::uintptr_t>(block)).locks; }

void FakeSystem::GlobalFree(MemoryHandle block) {
  Block& b = blocks_.at(static_cast<std::uintptr_t>(block));
  EXPECT_FALSE(b.freed) << "block freed twice";
  EXPECT_FALSE(b.owned_by_clipboard) << "block freed after the clipboard took it";
  b.freed = true;
}

bool FakeSystem::OpenClipboard(WindowHandle owner) {
  clipboardOpen = true;
  clipboardOpenedFor = owner;
  return true;
}

bool FakeSystem::EmptyClipboard() {
  if (!clipboardOpen) return false;  // the system refuses a clipboard this thread has not opened
  clipboardText.reset();
  // Ownership changes here and not in OpenClipboard. Opening for None and then emptying leaves no
  // owner, so SetClipboardData refuses the block.
  clipboardOwner = clipboardOpenedFor;
  return true;
}

bool FakeSystem::SetClipboardData(std::uint32_t format, MemoryHandle block) {
  if (!clipboardOpen) return false;                        // refused, so the block stays the caller's to free
  if (clipboardOwner == WindowHandle::None) return false;  // emptied with no owner
  EXPECT_EQ(format, 13u) << "expected CF_UNICODETEXT";
  Block& b = blocks_.at(static_cast<std::uintptr_t>(block));
  EXPECT_EQ(b.locks, 0) << "block handed over while locked";
  // From here the block belongs to the clipboard: LiveBlocks skips it and GlobalFree on it fails
  // the test.
  b.owned_by_clipboard = true;
  // Reads up to the first null character, so the block must hold wide text with its terminator.
  clipboardText = std::wstring(reinterpret_cast<const wchar_t*>(b.bytes.data()));
  return true;
}

void FakeSystem::Sleep(std::uint32_t milliseconds) {
  sleeps.push_back(milliseconds);
  sleptMs += milliseconds;
  nowMs += milliseconds;
}

void FakeSystem::CloseClipboard() {
  EXPECT_TRUE(clipboardOpen);
  clipboardOpen = false;
}

void FakeSystem::OutputDebugStringW(const wchar_t* text) { traces.emplace_back(text); }

ModuleHandle FakeSystem::ModuleInstance() { return kModule; }

int FakeSystem::LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) {
  EXPECT_EQ(module, kModule);
  EXPECT_GE(size, 1) << "a buffer of no characters asks for the resource itself";
  if (size < 2) return 0;  // no room for a character: the system writes nothing
  const auto it = strings.find(id);
  if (it == strings.end()) return 0;  // the buffer is left as it was
  // One place is kept for the terminator. A text of 5 characters with size 4 is cut to 3, and 3 is
  // returned.
  const std::size_t n = std::min(it->second.size(), static_cast<std::size_t>(size - 1));
  std::wmemcpy(buffer, it->second.data(), n);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

int FakeSystem::MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                            std::uint32_t type) {
  messageBoxes.push_back({owner, text, caption, type});
  return messageBoxAnswer;
}

}  // namespace models
}  // namespace wordpluck::testing
