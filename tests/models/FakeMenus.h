// Popup menus and the cursor for the unit tests: each menu's items with their ids, texts, positions
// and check marks, which menus were made and destroyed, the choice TrackPopupMenuEx answers (with a
// record of what it was asked to show, check marks as they were then) and the cursor position. A
// model only: the fault layer (FakePlatform) records its calls and fails them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/MenuService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeMenus : public virtual MenuService {
 public:
  struct Item {
    std::uint32_t id = 0;
    std::string text;
    bool separator = false;
    bool checked = false;
  };
  struct Menu {
    std::vector<Item> items;  // by position
    bool destroyed = false;
  };
  struct Track {
    MenuHandle menu;
    ScreenPoint at;
    WindowHandle owner;
    std::vector<Item> shown;  // the menu's items when it opened
    WindowHandle foreground;  // the front window when it opened
  };

  ~FakeMenus() override;  // every menu made must have been destroyed

  ScreenPoint cursor{320, 240};  // where GetCursorPos says the cursor is
  std::int32_t choice = 0;       // TrackPopupMenuEx's answer: a command id, 0 for a dismissed menu
  std::vector<Track> tracks;     // every TrackPopupMenuEx, in order
  // The window tree as GetRootWindow sees it: a window's top-level window, itself when not listed.
  std::map<WindowHandle, WindowHandle> roots;
  WindowHandle foreground = WindowHandle::None;  // the window SetForegroundWindow last brought up
  std::vector<WindowHandle> nullsPosted;         // every window PostNullMessage posted to, in order

  // The menu of a handle CreatePopupMenu gave; null for any other.
  const Menu* MenuOf(MenuHandle menu) const;
  int LiveMenus() const;

  // The seam.
  MenuHandle CreatePopupMenu() override;
  bool InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id, const char* text) override;
  bool InsertSeparator(MenuHandle menu, std::uint32_t position) override;
  std::int32_t CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) override;
  std::int32_t TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) override;
  void DestroyMenu(MenuHandle menu) override;
  bool GetCursorPos(ScreenPoint& at) override;
  WindowHandle GetRootWindow(WindowHandle window) override;
  bool SetForegroundWindow(WindowHandle window) override;
  bool PostNullMessage(WindowHandle window) override;

 private:
  Menu* Live(MenuHandle menu);  // null for an unknown or destroyed menu
  bool Insert(MenuHandle menu, std::uint32_t position, Item item);

  std::map<std::uintptr_t, Menu> menus_;
  std::uintptr_t nextMenu_ = 0x3000;
};

}  // namespace models
}  // namespace wordpluck::testing
