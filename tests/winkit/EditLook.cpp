/*
 * Sends the window the message an edit control sends before painting, with a real device context,
 * then reads back the colours the answer left in that context.
 */
#include "winkit/EditLook.h"

namespace wordpluck::testing {

EditLook ReadEditLook(HWND window, HWND text) {
  EditLook look;
  const HDC dc = GetDC(text);
  look.brush = reinterpret_cast<HBRUSH>(
      SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text)));
  look.ink = GetTextColor(dc);
  look.paper = GetBkColor(dc);
  look.font = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
  // GetTextMetricsW measures the selected font, so the control's goes in just for the query.
  const HGDIOBJ old = SelectObject(dc, look.font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  // TMPF_FIXED_PITCH set means a variable pitch.
  look.fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  return look;
}

}  // namespace wordpluck::testing
