// The settings popup menu and the cursor over USER32.
#pragma once

#include "platform/MenuService.h"

namespace wordpluck::win32 {

// Keeps no state: the caller owns the menu handle from CreatePopupMenu to DestroyMenu.
class Win32Menus : public virtual MenuService {
 public:
  MenuHandle CreatePopupMenu() override;
  bool InsertMenuItemA(MenuHandle menu, std::uint32_t position, std::uint32_t id, const char* text) override;
  bool InsertSeparator(MenuHandle menu, std::uint32_t position) override;
  // Items are found by id here, whereas insertion goes by position.
  std::int32_t CheckMenuItem(MenuHandle menu, std::uint32_t id, std::uint32_t check) override;
  // Returns the chosen id, or 0 when nothing was chosen.
  std::int32_t TrackPopupMenuEx(MenuHandle menu, ScreenPoint at, WindowHandle owner) override;
  void DestroyMenu(MenuHandle menu) override;
  // Writes the point only when it returns true.
  bool GetCursorPos(ScreenPoint& at) override;
  WindowHandle GetRootWindow(WindowHandle window) override;
  bool SetForegroundWindow(WindowHandle window) override;
  bool PostNullMessage(WindowHandle window) override;
};

}  // namespace wordpluck::win32
