#include "platform/win32/Win32Menus.h"

#include <windows.h>

namespace wordpluck::win32 {

namespace {
HMENU ToMenu(MenuHandle menu) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu)); }
HWND ToWindow(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
}  // namespace

MenuHandle Win32Menus::CreatePopupMenu() {
  return static_cast<MenuHandle>(reinterpret_cast<std::uintptr_t>(::CreatePopupMenu()));
}

bool Win32Menus::InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id,
                                 const char* text) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING;
  item.wID = id;
  item.dwTypeData = const_cast<char*>(text);  // the system only reads it
  return ::InsertMenuItemA(ToMenu(menu), position, TRUE, &item) != FALSE;
}

bool Win32Menus::InsertSeparator(MenuHandle menu, std::uint32_t position) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE;
  item.fType = MFT_SEPARATOR;
  return ::InsertMenuItemA(ToMenu(menu), position, TRUE, &item) != FALSE;
}

std::int32_t Win32Menus::CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) {
  return static_cast<std::int32_t>(::CheckMenuItem(ToMenu(menu), id, MF_BYCOMMAND | check));
}

std::int32_t Win32Menus::TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) {
  return static_cast<std::int32_t>(
      ::TrackPopupMenuEx(ToMenu(menu), TPM_RETURNCMD, at.x, at.y, ToWindow(owner), nullptr));
}

void Win32Menus::DestroyMenu(MenuHandle menu) { ::DestroyMenu(ToMenu(menu)); }

bool Win32Menus::GetCursorPos(ScreenPoint& at) {
  POINT point;
  if (!::GetCursorPos(&point)) return false;
  at = {point.x, point.y};
  return true;
}

}  // namespace wordpluck::win32
