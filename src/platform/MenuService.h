// The settings popup menu, the cursor, and the front window the menu needs (USER32).
#pragma once

#include <cstdint>

#include "platform/Handles.h"

namespace wordpluck {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class MenuService {
 public:
  virtual ~MenuService() = default;
  // CreatePopupMenu: None on failure.
  virtual MenuHandle CreatePopupMenu() = 0;
  // InsertMenuItemA by position, with MIIM_ID | MIIM_STRING alone: the item's id and text.
  virtual bool InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id,
                               const char* text) = 0;
  // InsertMenuItemA by position, with MIIM_FTYPE and the type MFT_SEPARATOR alone: a separator.
  virtual bool InsertSeparator(MenuHandle menu, std::uint32_t position) = 0;
  // CheckMenuItem with MF_BYCOMMAND and check (MF_CHECKED 0x8 or MF_UNCHECKED 0): the previous state, or
  // -1 when there is no such item.
  virtual std::int32_t CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) = 0;
  // TrackPopupMenuEx with TPM_RETURNCMD alone, no exclusion rectangle: the chosen id, 0 when dismissed.
  virtual std::int32_t TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) = 0;
  // DestroyMenu.
  virtual void DestroyMenu(MenuHandle menu) = 0;
  // GetCursorPos: false on failure.
  virtual bool GetCursorPos(ScreenPoint& at) = 0;
  // GetAncestor with GA_ROOT: the top-level window that window belongs to (itself when it is one);
  // None on failure.
  virtual WindowHandle GetRootWindow(WindowHandle window) = 0;
  // SetForegroundWindow: false when the system did not bring the window to the front.
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  // PostMessageW(window, WM_NULL, 0, 0): false when the message could not be posted.
  virtual bool PostNullMessage(WindowHandle window) = 0;
};

}  // namespace wordpluck
