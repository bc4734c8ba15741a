/*
 * Builds a popup menu, shows it and reports the choice. The caller creates the menu, inserts and
 * checks items, tracks it and destroys it. Tracking blocks until the user chooses or dismisses;
 * with the owner brought to the foreground first, a click elsewhere closes the menu.
 */
#include "platform/win32/Win32Menus.h"

#include <windows.h>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

MenuHandle Win32Menus::CreatePopupMenu() { return FromNative<MenuHandle>(::CreatePopupMenu()); }

bool Win32Menus::InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id,
                                 const char* text) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  // The mask names the fields the system reads; the others are ignored.
  item.fMask = MIIM_ID | MIIM_STRING;
  item.wID = id;
  item.dwTypeData = const_cast<char*>(text);  // the system only reads it
  // TRUE makes position a zero-based index rather than the id of an existing item.
  return ::InsertMenuItemA(ToNative<HMENU>(menu), position, TRUE, &item) != FALSE;
}

bool Win32Menus::InsertSeparator(MenuHandle menu, std::uint32_t position) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE;
  item.fType = MFT_SEPARATOR;
  return ::InsertMenuItemA(ToNative<HMENU>(menu), position, TRUE, &item) != FALSE;
}

std::int32_t Win32Menus::CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) {
  // Gives the item's previous check state, or -1 when the menu has no item with that id.
  return static_cast<std::int32_t>(::CheckMenuItem(ToNative<HMENU>(menu), id, MF_BYCOMMAND | check));
}

std::int32_t Win32Menus::TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) {
  // TPM_RETURNCMD makes the result the chosen item's id. Dismissal and failure both give 0, so an
  // item with id 0 could not be told from them.
  return static_cast<std::int32_t>(
      ::TrackPopupMenuEx(ToNative<HMENU>(menu), TPM_RETURNCMD, at.x, at.y, ToNative<HWND>(owner), nullptr));
}

void Win32Menus::DestroyMenu(MenuHandle menu) { ::DestroyMenu(ToNative<HMENU>(menu)); }

bool Win32Menus::GetCursorPos(ScreenPoint& at) {
  POINT point;
  if (!::GetCursorPos(&point)) return false;
  at = {point.x, point.y};
  return true;
}

WindowHandle Win32Menus::GetRootWindow(WindowHandle window) {
  // GA_ROOT climbs the chain of parents to the top-level window, without going on to that window's
  // owner.
  return FromNative<WindowHandle>(::GetAncestor(ToNative<HWND>(window), GA_ROOT));
}

bool Win32Menus::SetForegroundWindow(WindowHandle window) {
  return ::SetForegroundWindow(ToNative<HWND>(window)) != FALSE;
}

bool Win32Menus::PostNullMessage(WindowHandle window) {
  // WM_NULL does nothing on arrival; it only gives the window's thread a message to process.
  return ::PostMessageW(ToNative<HWND>(window), WM_NULL, 0, 0) != FALSE;
}

}  // namespace wordpluck::win32
