/*
 * Models debug windows in memory, as map entries keyed by handle values that count upward. Entries
 * are marked destroyed or abandoned and stay in the map, so a test can still read a window's last
 * state. Apart from the DebugWindowOf lookup, calls on a handle go through Live, which turns an
 * unknown, destroyed or abandoned one into null. The destructor then checks that no window is
 * still live.
 */
#include "fake/FakeDebugWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

namespace wordpluck::testing {

FakeDebugWindow::~FakeDebugWindow() {
  EXPECT_EQ(LiveDebugWindows(), 0) << "debug window left undestroyed, with the plug-in's procedure";
}

// A failed ASSERT returns from this method only, so the calling test runs on unless it checks for
// a fatal failure.
void FakeDebugWindow::CloseByUser(WindowHandle window) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to close";
  // Only the flag changes: the window stays live, keeps its text and must still be destroyed.
  target->shown = false;
}

void FakeDebugWindow::CloseEveryDebugWindow() {
  for (auto& [handle, window] : windows_) window.shown = false;
}

void FakeDebugWindow::SelectByUser(WindowHandle window, std::size_t start, std::size_t end) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to select in";
  ASSERT_LE(start, end);
  // The end may equal the length: in a text of 5 characters (5, 5) is a caret at the end, while
  // (2, 6) fails.
  ASSERT_LE(end, target->text.size());
  target->selectionStart = start;
  target->selectionEnd = end;
}

const FakeDebugWindow::Window* FakeDebugWindow::DebugWindowOf(WindowHandle window) const {
  const auto it = windows_.find(static_cast<std::uintptr_t>(window));
  return it == windows_.end() ? nullptr : &it->second;
}

// Destroyed windows count too, so one destroyed and one made after it give null.
const FakeDebugWindow::Window* FakeDebugWindow::OnlyDebugWindow() const {
  return windows_.size() == 1 ? &windows_.begin()->second : nullptr;
}

// The map is ordered by handle and handles only grow, so the last entry is the newest, destroyed
// or not.
const FakeDebugWindow::Window* FakeDebugWindow::LatestDebugWindow() const {
  return windows_.empty() ? nullptr : &windows_.rbegin()->second;
}

WindowHandle FakeDebugWindow::LatestDebugWindowHandle() const {
  return windows_.empty() ? WindowHandle::None : static_cast<WindowHandle>(windows_.rbegin()->first);
}

int FakeDebugWindow::LiveDebugWindows() const {
  return static_cast<int>(std::count_if(windows_.begin(), windows_.end(), [](const auto& entry) {
    return !entry.second.destroyed && !entry.second.abandoned;
  }));
}

FakeDebugWindow::Window* FakeDebugWindow::Live(WindowHandle window) {
  const auto it = windows_.find(static_cast<std::uintptr_t>(window));
  return it == windows_.end() || it->second.destroyed || it->second.abandoned ? nullptr : &it->second;
}

WindowHandle FakeDebugWindow::CreateDebugWindow(const wchar_t* title) {
  // A handle is not given out twice, so a stale one cannot reach a newer window.
  const std::uintptr_t handle = nextWindow_++;
  windows_[handle].title = title != nullptr ? title : L"";
  return static_cast<WindowHandle>(handle);
}

void FakeDebugWindow::ShowDebugWindow(WindowHandle window) {
  if (Window* target = Live(window)) {
    target->shown = true;
    ++target->timesShown;
  }
}

void FakeDebugWindow::HideDebugWindow(WindowHandle window) {
  if (Window* target = Live(window)) target->shown = false;
}

bool FakeDebugWindow::IsDebugWindowShown(WindowHandle window) {
  const Window* target = Live(window);
  return target != nullptr && target->shown;
}

// The selection moves as in the real view, by the same rule: a selection stays on its text, a caret
// at the end follows it, a caret elsewhere stays on its character; a selection whose text all went
// leaves the caret at the end.
bool FakeDebugWindow::UpdateDebugText(WindowHandle window, std::size_t dropped, const wchar_t* appended) {
  Window* target = Live(window);
  if (target == nullptr) return false;
  const std::size_t added = appended != nullptr ? std::wcslen(appended) : 0;
  // Clamped because the sizes are unsigned: dropping more than the text holds would wrap the
  // subtraction below.
  const std::size_t drop = std::min(dropped, target->text.size());
  // Checked before anything changes, so a refusal leaves text, selection and update count alone.
  // With 10 characters, 4 dropped, 7 appended and a limit of 12, the result would be 13 and is
  // refused.
  if (target->text.size() - drop + added > textLimit) return false;
  DebugTextLines& lines = target->lines;
  // SelectByUser writes only the window's own fields, so the selection is handed over before the
  // update and copied back after it.
  lines.Select(target->selectionStart, target->selectionEnd);
  lines.Update(dropped, appended);
  target->text = lines.text();
  target->selectionStart = lines.SelectionStart();
  target->selectionEnd = lines.SelectionEnd();
  ++target->updates;
  return true;
}

bool FakeDebugWindow::IsDebugWindowOfThisThread(WindowHandle window) {
  return Live(window) != nullptr && !callsFromAnotherThread;
}

bool FakeDebugWindow::IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) {
  return Live(window) != nullptr && other != WindowHandle::None && windowsOfAnotherThread.count(other) == 0;
}

void FakeDebugWindow::DestroyDebugWindow(WindowHandle window) {
  Window* target = Live(window);
  EXPECT_NE(target, nullptr) << "destroyed a debug window that is not there";
  // Windows refuses DestroyWindow of another thread's window: it stays, with its procedure.
  EXPECT_FALSE(callsFromAnotherThread) << "DestroyWindow from another thread than the window's";
  // A call refused for its thread leaves the window live, so the destructor reports it too unless
  // a later call destroys it.
  if (target != nullptr && !callsFromAnotherThread) target->destroyed = true;
}

void FakeDebugWindow::AbandonDebugWindow(WindowHandle window) {
  Window* target = Live(window);
  EXPECT_NE(target, nullptr) << "abandoned a debug window that is not there";
  if (target != nullptr) target->abandoned = true;
}

}  // namespace wordpluck::testing
