/*
 * Each window made is a record in windows_, found by its handle. Destroying or abandoning one only
 * sets a flag, so a test can still inspect the record afterwards. Live is the gate that hides such
 * records: the plug-in's calls and the user's actions on one window go through it, while the
 * lookups for tests read the map directly. The rows themselves stay with the plug-in; the record
 * holds a pointer to them and the count last reported by UpdateDebugRows.
 */
#include "models/FakeDebugWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace wordpluck::testing {
inline namespace models {

FakeDebugWindow::~FakeDebugWindow() {
  EXPECT_EQ(LiveDebugWindows(), 0) << "debug window left undestroyed, with the plug-in's procedure";
}

void FakeDebugWindow::CloseByUser(WindowHandle window) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to close";
  target->shown = false;
}

void FakeDebugWindow::CloseEveryDebugWindow() {
  for (auto& [handle, window] : windows_) window.shown = false;
}

void FakeDebugWindow::SelectByUser(WindowHandle window, const std::set<std::size_t>& rows) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to select in";
  // A set is ordered, so its last element is the highest row: with rowCount 3, {0, 2} passes and
  // {3} fails. The empty test comes first because an empty set has no last element to read.
  ASSERT_TRUE(rows.empty() || *rows.rbegin() < target->rowCount) << "no such row";
  target->selected = rows;
}

void FakeDebugWindow::CopyByUser(WindowHandle window) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to copy from";
  // With nothing selected CopyRows is not called at all. Otherwise it gets the rows in ascending
  // order, each once, as the set holds them.
  if (!target->selected.empty())
    target->rows->CopyRows(window,
                           std::vector<std::size_t>(target->selected.begin(), target->selected.end()));
}

std::wstring FakeDebugWindow::Window::Text() const {
  std::wstring text;
  wchar_t row[4096];
  for (std::size_t i = 0; i < rowCount; ++i) {
    // Appending row reads up to its null, so CopyRowText must leave one within the 4096
    // characters.
    rows->CopyRowText(i, row, 4096);
    text += row;
    text += L"\r\n";
  }
  return text;
}

const FakeDebugWindow::Window* FakeDebugWindow::DebugWindowOf(WindowHandle window) const {
  const auto it = windows_.find(static_cast<std::uintptr_t>(window));
  return it == windows_.end() ? nullptr : &it->second;
}

const FakeDebugWindow::Window* FakeDebugWindow::OnlyDebugWindow() const {
  // Destroyed windows still count here: a window destroyed and then made anew gives null.
  return windows_.size() == 1 ? &windows_.begin()->second : nullptr;
}

const FakeDebugWindow::Window* FakeDebugWindow::LatestDebugWindow() const {
  // Handles only grow, 0x5000 then 0x5001, so the map's last key is the newest window.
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

WindowHandle FakeDebugWindow::CreateDebugWindow(const wchar_t* title, DebugWindowRows& rows) {
  const std::uintptr_t handle = nextWindow_++;
  windows_[handle].title = title != nullptr ? title : L"";
  // Only the address is kept, so the rows object must still exist whenever Text or CopyByUser uses
  // this window.
  windows_[handle].rows = &rows;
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

// The selection moves as in the real view: the selected rows after the dropped ones move up with
// them, the selected rows among them go.
bool FakeDebugWindow::UpdateDebugRows(WindowHandle window, std::size_t dropped, std::size_t rows) {
  Window* target = Live(window);
  // A refused update leaves count, selection and updates as they were; exactly rowLimit rows is
  // still taken.
  if (target == nullptr || rows > rowLimit) return false;
  const std::size_t drop = std::min(dropped, target->rowCount);
  std::set<std::size_t> moved;
  // With 5 rows, 2 dropped and 4 now, a selection of {1, 3, 4} becomes {1, 2}: row 1 was dropped,
  // 3 and 4 move up by two. The second test loses rows past the new end.
  for (const std::size_t row : target->selected)
    if (row >= drop && row - drop < rows) moved.insert(row - drop);
  target->selected = moved;
  target->rowCount = rows;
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
  // A refused destroy leaves the window live, so the destructor's count still reports it unless
  // AbandonDebugWindow follows, which works from either thread.
  if (target != nullptr && !callsFromAnotherThread) target->destroyed = true;
}

void FakeDebugWindow::AbandonDebugWindow(WindowHandle window) {
  Window* target = Live(window);
  EXPECT_NE(target, nullptr) << "abandoned a debug window that is not there";
  if (target != nullptr) target->abandoned = true;
}

}  // namespace models
}  // namespace wordpluck::testing
