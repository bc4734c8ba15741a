/*
 * Keeps popup menus in a map from handle to item list and answers the menu calls from it, with no
 * real window involved. Calls that act on a menu look it up through Live, which refuses unknown
 * and destroyed handles, and both kinds of insertion end in Insert. Showing a menu returns at once
 * with the scripted choice and records the items and the foreground window of that moment.
 */
#include "models/FakeMenus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wordpluck::testing {
inline namespace models {

namespace {
constexpr std::uint32_t kChecked = 0x8;  // MF_CHECKED
}  // namespace

FakeMenus::~FakeMenus() { EXPECT_EQ(LiveMenus(), 0) << "menu left undestroyed"; }

const FakeMenus::Menu* FakeMenus::MenuOf(MenuHandle menu) const {
  const auto it = menus_.find(static_cast<std::uintptr_t>(menu));
  return it == menus_.end() ? nullptr : &it->second;
}

FakeMenus::Menu* FakeMenus::Live(MenuHandle menu) {
  const auto it = menus_.find(static_cast<std::uintptr_t>(menu));
  // A destroyed menu stays in the map with its flag set: a test can still read its items through
  // MenuOf, while the calls that go through here treat it as gone.
  return it == menus_.end() || it->second.destroyed ? nullptr : &it->second;
}

int FakeMenus::LiveMenus() const {
  return static_cast<int>(
      std::count_if(menus_.begin(), menus_.end(), [](const auto& entry) { return !entry.second.destroyed; }));
}

MenuHandle FakeMenus::CreatePopupMenu() {
  // Handles count up from 0x3000 and are not used again, so an old handle cannot come to mean a
  // newer menu.
  const std::uintptr_t handle = nextMenu_++;
  menus_[handle] = Menu{};
  return static_cast<MenuHandle>(handle);
}

// As the system does, a position past the last item appends.
bool FakeMenus::Insert(MenuHandle menu, std::uint32_t position, Item item) {
  Menu* target = Live(menu);
  if (target == nullptr) return false;
  // In a menu of two items, position 1 inserts between them and position 9 is cut to 2, the end.
  const std::size_t at = std::min<std::size_t>(position, target->items.size());
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return true;
}

bool FakeMenus::InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id, const char* text) {
  Item item;
  item.id = id;
  item.text = text != nullptr ? text : "";
  return Insert(menu, position, std::move(item));
}

bool FakeMenus::InsertSeparator(MenuHandle menu, std::uint32_t position) {
  Item item;
  item.separator = true;
  return Insert(menu, position, std::move(item));
}

std::int32_t FakeMenus::CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) {
  Menu* target = Live(menu);
  if (target == nullptr) return -1;
  for (Item& item : target->items) {
    if (item.separator || item.id != id) continue;
    // The answer is the state before the change: 8 if the item was checked, 0 if not. Separators
    // are passed over, as their id stays 0 and could match.
    const std::int32_t previous = item.checked ? static_cast<std::int32_t>(kChecked) : 0;
    item.checked = (check & kChecked) != 0;
    return previous;
  }
  return -1;
}

std::int32_t FakeMenus::TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) {
  const Menu* target = Live(menu);
  EXPECT_NE(target, nullptr) << "a menu that does not exist cannot be shown";
  if (target == nullptr) return 0;
  // The items are copied, so check marks changed after this call do not alter the record.
  tracks.push_back({menu, at, owner, target->items, foreground});
  return choice;
}

void FakeMenus::DestroyMenu(MenuHandle menu) {
  Menu* target = Live(menu);
  EXPECT_NE(target, nullptr) << "destroyed a menu that is not alive";
  if (target != nullptr) target->destroyed = true;
}

bool FakeMenus::GetCursorPos(ScreenPoint& at) {
  at = cursor;
  return true;
}

WindowHandle FakeMenus::GetRootWindow(WindowHandle window) {
  const auto it = roots.find(window);
  return it != roots.end() ? it->second : window;
}

bool FakeMenus::SetForegroundWindow(WindowHandle window) {
  foreground = window;
  return true;
}

bool FakeMenus::PostNullMessage(WindowHandle window) {
  nullsPosted.push_back(window);
  return true;
}

}  // namespace models
}  // namespace wordpluck::testing
