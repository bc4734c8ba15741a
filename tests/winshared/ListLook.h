// How the debug window's list view paints its rows: the colours it draws in (its own, which follow the
// system's window colours and so high contrast) and the font.
#pragma once

#include <windows.h>

namespace wordpluck::testing {
inline namespace winshared {

struct ListLook {
  COLORREF ink = 0;      // LVM_GETTEXTCOLOR: CLR_DEFAULT is the system's window text colour
  COLORREF paper = 0;    // LVM_GETBKCOLOR
  HFONT font = nullptr;  // the control's font; null: the system's
  bool fixedPitch = false;
  // The ink and paper are the system's window text and window colours.
  bool SystemColours() const;
};

ListLook ReadListLook(HWND list);

}  // namespace winshared
}  // namespace wordpluck::testing
