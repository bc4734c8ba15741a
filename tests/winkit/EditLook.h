// How a window paints its read-only text (an edit control, or the debug window's text, which asks
// alike): the colours and brush it answers WM_CTLCOLORSTATIC with, and the font the text draws in.
#pragma once

#include <windows.h>

namespace wordpluck::testing {

struct EditLook {
  COLORREF ink = 0;
  COLORREF paper = 0;
  HBRUSH brush = nullptr;  // what the window answered
  HFONT font = nullptr;    // the control's font; null: the system's
  bool fixedPitch = false;
};

// Asks window, as the edit control text would when it paints, and reads the control's font.
EditLook ReadEditLook(HWND window, HWND text);

}  // namespace wordpluck::testing
