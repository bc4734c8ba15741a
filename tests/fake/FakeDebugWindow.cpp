#include "fake/FakeDebugWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wordpluck::testing {

FakeDebugWindow::~FakeDebugWindow() { EXPECT_EQ(LiveDebugWindows(), 0) << "debug window left undestroyed"; }

void FakeDebugWindow::CloseByUser(WindowHandle window) {
  Window* target = Live(window);
  ASSERT_NE(target, nullptr) << "no such debug window to close";
  target->shown = false;
}

void FakeDebugWindow::CloseEveryDebugWindow() {
  for (auto& [handle, window] : windows_) window.shown = false;
}

const FakeDebugWindow::Window* FakeDebugWindow::DebugWindowOf(WindowHandle window) const {
  const auto it = windows_.find(static_cast<std::uintptr_t>(window));
  return it == windows_.end() ? nullptr : &it->second;
}

const FakeDebugWindow::Window* FakeDebugWindow::OnlyDebugWindow() const {
  return windows_.size() == 1 ? &windows_.begin()->second : nullptr;
}

const FakeDebugWindow::Window* FakeDebugWindow::LatestDebugWindow() const {
  return windows_.empty() ? nullptr : &windows_.rbegin()->second;
}

int FakeDebugWindow::LiveDebugWindows() const {
  return static_cast<int>(std::count_if(windows_.begin(), windows_.end(),
                                        [](const auto& entry) { return !entry.second.destroyed; }));
}

FakeDebugWindow::Window* FakeDebugWindow::Live(WindowHandle window) {
  const auto it = windows_.find(static_cast<std::uintptr_t>(window));
  return it == windows_.end() || it->second.destroyed ? nullptr : &it->second;
}

WindowHandle FakeDebugWindow::CreateDebugWindow(const wchar_t* title) {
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

bool FakeDebugWindow::AppendDebugText(WindowHandle window, const wchar_t* text) {
  Window* target = Live(window);
  if (target == nullptr) return false;
  const std::wstring added = text != nullptr ? text : L"";
  if (target->text.size() + added.size() > textLimit) return false;
  target->text += added;
  return true;
}

bool FakeDebugWindow::RemoveLeadingDebugText(WindowHandle window, std::size_t count) {
  Window* target = Live(window);
  if (target == nullptr) return false;
  const std::size_t removed = std::min(count, target->text.size());
  target->text.erase(0, removed);
  return removed == count;
}

void FakeDebugWindow::DestroyDebugWindow(WindowHandle window) {
  Window* target = Live(window);
  EXPECT_NE(target, nullptr) << "destroyed a debug window that is not there";
  if (target != nullptr) target->destroyed = true;
}

}  // namespace wordpluck::testing
