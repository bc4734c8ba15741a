/*
 * Answers window queries from a tree kept in memory: one map holds each window's record by handle,
 * the other the handles below each parent in creation order. Tests add parents before their
 * children, then set fields through the returned reference. The queries look a handle up through
 * Find, which hides destroyed windows. Destroying sets a flag and erases nothing, so references
 * and child lists outlive it.
 */
#include "models/FakeWindows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wordpluck::testing {
inline namespace models {

namespace {
// Copies text cut to count - 1 characters and terminated, as the system's text queries do.
int CopyCut(const std::wstring& source, wchar_t* destination, int count) {
  if (count <= 0) return 0;
  // One place is kept for the terminator: "Button" with count 4 gives n = min(6, 3) = 3, so "But"
  // is written and 3 returned.
  const int n = std::min(static_cast<int>(source.size()), count - 1);
  std::copy_n(source.begin(), n, destination);
  destination[n] = L'\0';
  return n;
}
}  // namespace

const FakeWindows::Window* FakeWindows::Find(WindowHandle window) const {
  auto it = windows_.find(window);
  // A destroyed window and a handle never added both give null, so callers need a single check.
  return it == windows_.end() || it->second.destroyed ? nullptr : &it->second;
}

void FakeWindows::Destroy(WindowHandle handle) {
  // Throws std::out_of_range for a handle never added; destroying a window twice does no harm.
  windows_.at(handle).destroyed = true;
  // May insert an empty list for a childless window. The lists the outer calls are looping over
  // stay put, as map insertion moves no element.
  for (WindowHandle child : children_[handle]) Destroy(child);
}

FakeWindows::Window& FakeWindows::AddWindow(WindowHandle parent, const std::wstring& className,
                                            const std::wstring& text) {
  const auto handle = static_cast<WindowHandle>(nextHandle_);
  // AddWindowAs does not advance this counter, so a handle chosen there must differ from those
  // given out here: 0x20010, 0x20020 and so on.
  nextHandle_ += 0x10;
  return AddWindowAs(handle, parent, className, text);
}

FakeWindows::Window& FakeWindows::AddWindowAs(WindowHandle handle, WindowHandle parent,
                                              const std::wstring& className, const std::wstring& text) {
  // These checks record a test failure and carry on; they do not stop the insertion.
  EXPECT_EQ(windows_.count(handle), 0u) << "window added twice";
  EXPECT_TRUE(parent == WindowHandle::None || windows_.count(parent) != 0) << "parent not in the tree";
  Window& added = windows_[handle];
  added.handle = handle;
  added.parent = parent;
  added.className = className;
  added.text = text;
  children_[parent].push_back(handle);
  return added;
}

WindowHandle FakeWindows::GetParent(WindowHandle window) {
  const Window* found = Find(window);
  if (found == nullptr) return WindowHandle::None;
  // The fake's top-level windows are popups, whose parent, as the system answers it, is their owner.
  return found->parent != WindowHandle::None ? found->parent : found->owner;
}

void FakeWindows::EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) {
  // None's list holds the top-level windows, so without this return the walk would cover the whole
  // tree.
  if (parent == WindowHandle::None) return;
  Walk(parent, visit);
}

bool FakeWindows::Walk(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) {
  auto it = children_.find(parent);
  if (it == children_.end()) return true;
  // The system takes each level's list before visiting it: windows added meanwhile are not visited.
  const std::vector<WindowHandle> children = it->second;
  for (WindowHandle child : children) {
    // Asked at the child's turn, not when the list was copied, so a window destroyed by an earlier
    // visit is skipped with all below it.
    if (Find(child) == nullptr) continue;
    if (beforeVisit) beforeVisit(child);
    // A false from the visitor passes up through every level and ends the whole walk.
    if (!visit(child) || !Walk(child, visit)) return false;
  }
  return true;
}

int FakeWindows::GetWindowTextTimeout(WindowHandle window, wchar_t* text, int count,
                                      std::uint32_t milliseconds) {
  const Window* found = Find(window);
  // Recorded before the checks, so reads that fail count too.
  textWaits.push_back(milliseconds);
  // -1 tells a failed read from an empty text, which gives 0.
  if (found == nullptr || found->busy) return -1;
  return CopyCut(found->text, text, count);
}

int FakeWindows::GetClassNameW(WindowHandle window, wchar_t* name, int count) {
  const Window* found = Find(window);
  if (found == nullptr) return CopyCut(L"", name, count);
  return CopyCut(found->className, name, count);
}

WindowHandle FakeWindows::GetOwner(WindowHandle window) {
  const Window* found = Find(window);
  if (found == nullptr) return WindowHandle::None;
  return found->owner;
}

bool FakeWindows::IsWindowUnicode(WindowHandle window) {
  const Window* found = Find(window);
  return found != nullptr && found->unicode;
}

bool FakeWindows::IsWindowVisible(WindowHandle window) {
  // Visible only when the window and every window above it have the visible style.
  for (const Window* w = Find(window); w != nullptr; w = Find(w->parent)) {
    if (!w->visible) return false;
    if (w->parent == WindowHandle::None) return true;
  }
  // Reached when the window, or one above it, is not found.
  return false;
}

bool FakeWindows::IsWindowEnabled(WindowHandle window) {
  const Window* found = Find(window);
  return found != nullptr && found->enabled;
}

bool FakeWindows::IsIconic(WindowHandle window) {
  const Window* found = Find(window);
  return found != nullptr && found->iconic;
}

bool FakeWindows::IsZoomed(WindowHandle window) {
  const Window* found = Find(window);
  return found != nullptr && found->zoomed;
}

bool FakeWindows::IsWindow(WindowHandle window) { return Find(window) != nullptr; }

bool FakeWindows::GetWindowRect(WindowHandle window, ScreenRect& rect) {
  const Window* found = Find(window);
  // On failure the caller's rect keeps its old value.
  if (found == nullptr || found->rectFails) return false;
  rect = found->rect;
  return true;
}

}  // namespace models
}  // namespace wordpluck::testing
