#include "winshared/ListLook.h"

// After windows.h, which it needs.
#include <commctrl.h>

namespace wordpluck::testing {
inline namespace winshared {

bool ListLook::SystemColours() const {
  return (ink == CLR_DEFAULT || ink == GetSysColor(COLOR_WINDOWTEXT)) && paper == GetSysColor(COLOR_WINDOW);
}

ListLook ReadListLook(HWND list) {
  ListLook look;
  look.ink = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0));
  look.paper = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
  look.font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  const HDC dc = GetDC(list);
  const HGDIOBJ old = SelectObject(dc, look.font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // TMPF_FIXED_PITCH set means a variable pitch.
  look.fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  return look;
}

}  // namespace winshared
}  // namespace wordpluck::testing
