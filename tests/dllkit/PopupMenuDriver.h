// Drives, from the test, a popup menu that a window of the test owns. While TrackPopupMenuEx runs the
// menu's own loop, the loop tells the owner that it is idle (WM_ENTERIDLE with MSGF_MENU and the menu's
// window in lParam). The driver, subclassing the owner for as long as it lives, then reads the menu's
// items back (MN_GETHMENU on the menu's window gives the menu) and posts to the menu's window the keys
// that choose an item or dismiss the menu. It acts at the first such message of each menu shown.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "dllkit/ProcedureInFront.h"

namespace wordpluck::dllkit {

class PopupMenuDriver {
 public:
  struct Item {
    UINT id = 0;
    std::string text;
    bool separator = false;
    bool checked = false;
  };

  // The keys that choose the nth item (from 1) that is not a separator, counting from the top.
  static std::vector<WPARAM> Choose(int nth) {
    std::vector<WPARAM> keys(static_cast<std::size_t>(nth), VK_DOWN);
    keys.push_back(VK_RETURN);
    return keys;
  }
  static std::vector<WPARAM> Dismiss() { return {VK_ESCAPE}; }

  PopupMenuDriver(HWND owner, std::vector<WPARAM> keys)
      : owner_(owner), front_(owner, &PopupMenuDriver::Proc), keys_(std::move(keys)) {
    SetPropW(owner_, kProperty, this);
  }
  ~PopupMenuDriver() { RemovePropW(owner_, kProperty); }
  PopupMenuDriver(const PopupMenuDriver&) = delete;
  PopupMenuDriver& operator=(const PopupMenuDriver&) = delete;

  // The next menu shown gets these keys.
  void Next(std::vector<WPARAM> keys) {
    keys_ = std::move(keys);
    acted_ = false;
  }

  int menusSeen() const { return menusSeen_; }
  HMENU menu() const { return menu_; }
  HWND menuWindow() const { return menuWindow_; }
  RECT menuRect() const { return menuRect_; }
  // The items as the menu showed them, check marks included.
  const std::vector<Item>& items() const { return items_; }

  // A menu's items, by position, as the system holds them.
  static std::vector<Item> ReadItems(HMENU menu) {
    std::vector<Item> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      const auto position = static_cast<UINT>(i);
      const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
      char text[128] = {};
      GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
      Item item;
      item.id = GetMenuItemID(menu, i);
      item.text = text;
      item.separator = (state & MF_SEPARATOR) != 0;
      item.checked = (state & MF_CHECKED) != 0;
      items.push_back(item);
    }
    return items;
  }

 private:
  static constexpr const wchar_t* kProperty = L"WordpluckPopupMenuDriver";
  static constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<PopupMenuDriver*>(GetPropW(window, kProperty));
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !self->acted_)
      self->Act(reinterpret_cast<HWND>(lParam));
    return self->front_.CallNext(window, message, wParam, lParam);
  }

  void Act(HWND menuWindow) {
    acted_ = true;
    ++menusSeen_;
    menuWindow_ = menuWindow;
    menu_ = reinterpret_cast<HMENU>(SendMessageW(menuWindow, kGetMenu, 0, 0));
    GetWindowRect(menuWindow, &menuRect_);
    items_ = ReadItems(menu_);
    for (WPARAM key : keys_) PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
  }

  HWND owner_;
  ProcedureInFront front_;
  std::vector<WPARAM> keys_;
  bool acted_ = false;
  int menusSeen_ = 0;
  HWND menuWindow_ = nullptr;
  HMENU menu_ = nullptr;
  RECT menuRect_{};
  std::vector<Item> items_;
};

}  // namespace wordpluck::dllkit
