#include "platform/win32/Win32DebugText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/DebugTextLines.h"

namespace wordpluck::win32 {

// The view's own state beside its text: the font and its measures, the scroll position and whether
// the mouse is selecting.
struct DebugTextState {
  DebugTextLines text;
  HFONT font = nullptr;
  int lineHeight = 16;
  int charWidth = 8;
  std::size_t top = 0;  // the first line in sight
  int left = 0;         // pixels scrolled to the right
  bool selecting = false;
};

namespace {

constexpr int kMargin = 4;  // pixels left of the text, as an edit control leaves them

int XOf(LPARAM point) { return static_cast<short>(LOWORD(point)); }
int YOf(LPARAM point) { return static_cast<short>(HIWORD(point)); }

DebugTextState* StateOf(HWND view) {
  return reinterpret_cast<DebugTextState*>(::GetWindowLongPtrW(view, GWLP_USERDATA));
}

// --- measuring, drawing and the caret ------------------------------------------------------------

// Whole lines the client area holds, at least one.
int VisibleLines(HWND view, const DebugTextState& state) {
  RECT client{};
  ::GetClientRect(view, &client);
  return std::max(1, static_cast<int>(client.bottom) / state.lineHeight);
}

// The height of a line and the width of a character in the view's font.
void Measure(HWND view, DebugTextState& state) {
  const HDC dc = ::GetDC(view);
  const HGDIOBJ old =
      ::SelectObject(dc, state.font != nullptr ? state.font : ::GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(view, dc);
  state.lineHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  state.charWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
}

// The first line in sight when the last line is at the bottom.
std::size_t MaxTop(HWND view, const DebugTextState& state) {
  const auto visible = static_cast<std::size_t>(VisibleLines(view, state));
  return state.text.lines() > visible ? state.text.lines() - visible : 0;
}

// The scroll bars for the lines and the longest line, with the scroll position held within them.
void UpdateScrollBars(HWND view, DebugTextState& state) {
  state.top = std::min(state.top, MaxTop(view, state));
  RECT client{};
  ::GetClientRect(view, &client);
  SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  vertical.nMax = static_cast<int>(state.text.lines()) - 1;
  vertical.nPage = static_cast<UINT>(VisibleLines(view, state));
  vertical.nPos = static_cast<int>(state.top);
  ::SetScrollInfo(view, SB_VERT, &vertical, TRUE);
  const int width = static_cast<int>(state.text.longest() + 1) * state.charWidth + kMargin;
  state.left = std::max(0, std::min(state.left, width - static_cast<int>(client.right)));
  SCROLLINFO horizontal{
      sizeof horizontal, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  horizontal.nMax = width - 1;
  horizontal.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.right)));
  horizontal.nPos = state.left;
  ::SetScrollInfo(view, SB_HORZ, &horizontal, TRUE);
}

// The caret, while the view has the focus: at the selection's moving end, hidden out of sight when
// that is scrolled away.
void PlaceCaret(HWND view, const DebugTextState& state) {
  if (::GetFocus() != view) return;
  const std::size_t line = state.text.LineOf(state.text.caret());
  const auto visible = static_cast<std::size_t>(VisibleLines(view, state));
  if (line < state.top || line > state.top + visible) {
    ::SetCaretPos(-state.charWidth, -state.lineHeight);
    return;
  }
  const HDC dc = ::GetDC(view);
  const HGDIOBJ old =
      ::SelectObject(dc, state.font != nullptr ? state.font : ::GetStockObject(SYSTEM_FIXED_FONT));
  SIZE size{};
  const std::size_t start = state.text.LineStart(line);
  ::GetTextExtentPoint32W(dc, state.text.At(start),
                          static_cast<int>(std::min(state.text.caret() - start, state.text.LineLength(line))),
                          &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(view, dc);
  ::SetCaretPos(kMargin - state.left + size.cx, static_cast<int>(line - state.top) * state.lineHeight);
}

// Scrolls to a first line (held between the first and MaxTop) and a pixel offset to the right.
void ScrollTo(HWND view, DebugTextState& state, long long top, int left) {
  state.top =
      static_cast<std::size_t>(std::max(0LL, std::min(top, static_cast<long long>(MaxTop(view, state)))));
  state.left = left;
  UpdateScrollBars(view, state);
  PlaceCaret(view, state);
  ::InvalidateRect(view, nullptr, TRUE);
}

// WM_PAINT: the lines in sight in the parent's colours, the selection in the system's highlight.
void Paint(HWND view, DebugTextState& state) {
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(view, &paint);
  auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
      ::GetParent(view), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(view)));
  if (brush == nullptr) brush = ::GetSysColorBrush(COLOR_WINDOW);
  const COLORREF ink = ::GetTextColor(dc);
  const COLORREF paper = ::GetBkColor(dc);
  ::FillRect(dc, &paint.rcPaint, brush);
  const HGDIOBJ old =
      ::SelectObject(dc, state.font != nullptr ? state.font : ::GetStockObject(SYSTEM_FIXED_FONT));
  ::SetBkMode(dc, OPAQUE);
  const std::size_t visible = static_cast<std::size_t>(VisibleLines(view, state)) + 1;
  const std::size_t from = state.text.SelectionStart();
  const std::size_t to = state.text.SelectionEnd();
  for (std::size_t line = state.top; line < state.text.lines() && line < state.top + visible; ++line) {
    const std::size_t start = state.text.LineStart(line);
    const std::size_t length = state.text.LineLength(line);
    const int y = static_cast<int>(line - state.top) * state.lineHeight;
    // The line in three runs: before the selection, in it, after it.
    const std::size_t cuts[4] = {start, std::clamp(from, start, start + length),
                                 std::clamp(to, start, start + length), start + length};
    int x = kMargin - state.left;
    for (int run = 0; run < 3; ++run) {
      const int count = static_cast<int>(cuts[run + 1] - cuts[run]);
      if (count == 0) continue;
      const bool selected = run == 1;
      ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
      ::SetBkColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : paper);
      const wchar_t* chars = state.text.At(cuts[run]);
      ::TextOutW(dc, x, y, chars, count);
      SIZE size{};
      ::GetTextExtentPoint32W(dc, chars, count, &size);
      x += size.cx;
    }
  }
  ::SelectObject(dc, old);
  ::EndPaint(view, &paint);
}

// The character under a point of the client area.
std::size_t HitTest(HWND view, const DebugTextState& state, int x, int y) {
  const long long row = static_cast<long long>(state.top) + (y < 0 ? -1 : y / state.lineHeight);
  if (row < 0) return 0;
  if (static_cast<std::size_t>(row) >= state.text.lines()) return state.text.size();
  const auto line = static_cast<std::size_t>(row);
  const std::size_t length = state.text.LineLength(line);
  const int reach = x + state.left - kMargin;
  if (reach <= 0 || length == 0) return state.text.LineStart(line);
  const HDC dc = ::GetDC(view);
  const HGDIOBJ old =
      ::SelectObject(dc, state.font != nullptr ? state.font : ::GetStockObject(SYSTEM_FIXED_FONT));
  int fit = 0;
  SIZE size{};
  ::GetTextExtentExPointW(dc, state.text.At(state.text.LineStart(line)), static_cast<int>(length),
                          reach + state.charWidth / 2, &fit, nullptr, &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(view, dc);
  return state.text.LineStart(line) + std::min(static_cast<std::size_t>(fit), length);
}

// --- selection and clipboard ---------------------------------------------------------------------

// WM_COPY: the selected characters to the clipboard as Unicode text; nothing when none is selected.
void Copy(HWND view, const DebugTextState& state) {
  const std::size_t count = state.text.SelectionEnd() - state.text.SelectionStart();
  if (count == 0 || !::OpenClipboard(view)) return;
  ::EmptyClipboard();
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(wchar_t));
  auto* chars = block != nullptr ? static_cast<wchar_t*>(::GlobalLock(block)) : nullptr;
  if (chars != nullptr) {
    std::memcpy(chars, state.text.At(state.text.SelectionStart()), count * sizeof(wchar_t));
    chars[count] = L'\0';
    ::GlobalUnlock(block);
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) ::GlobalFree(block);
  } else if (block != nullptr) {
    ::GlobalFree(block);
  }
  ::CloseClipboard();
}

// Selects from anchor to caret (held to the text) and shows the selection and the caret there.
void Select(HWND view, DebugTextState& state, std::size_t anchor, std::size_t caret) {
  state.text.Select(anchor, caret);
  PlaceCaret(view, state);
  ::InvalidateRect(view, nullptr, TRUE);
}

void SelectAll(HWND view, DebugTextState& state) { Select(view, state, 0, state.text.size()); }

// --- scrolling -----------------------------------------------------------------------------------

// A scroll bar's request: the new position from the old, a line, a page and the thumb.
long long Scrolled(HWND view, int bar, WPARAM request, long long position, long long page, long long last) {
  switch (LOWORD(request)) {
    case SB_LINEUP:
      return position - 1;
    case SB_LINEDOWN:
      return position + 1;
    case SB_PAGEUP:
      return position - page;
    case SB_PAGEDOWN:
      return position + page;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return last;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      ::GetScrollInfo(view, bar, &info);
      return info.nTrackPos;
    }
    default:
      return position;
  }
}

// WM_VSCROLL: by a line, a page of the lines in sight, or to the thumb.
void OnVerticalScroll(HWND view, DebugTextState& state, WPARAM request) {
  const long long top = static_cast<long long>(state.top);
  ScrollTo(view, state,
           Scrolled(view, SB_VERT, request, top, VisibleLines(view, state),
                    static_cast<long long>(MaxTop(view, state))),
           state.left);
}

// WM_HSCROLL: by a character, a page of the view's width, or to the thumb.
void OnHorizontalScroll(HWND view, DebugTextState& state, WPARAM request) {
  RECT client{};
  ::GetClientRect(view, &client);
  long long left = Scrolled(view, SB_HORZ, request, state.left, client.right, 1LL << 30);
  if (LOWORD(request) == SB_LINEUP) left = state.left - state.charWidth;
  if (LOWORD(request) == SB_LINEDOWN) left = state.left + state.charWidth;
  ScrollTo(view, state, static_cast<long long>(state.top), static_cast<int>(std::min(left, 1LL << 30)));
}

// WM_MOUSEWHEEL: three lines a notch.
void OnWheel(HWND view, DebugTextState& state, WPARAM wParam) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  ScrollTo(view, state, static_cast<long long>(state.top) - 3LL * notches, state.left);
}

// EM_LINESCROLL: by lines down and characters right (negative: up and left).
void ScrollBy(HWND view, DebugTextState& state, long long lines, int characters) {
  ScrollTo(view, state, static_cast<long long>(state.top) + lines, state.left + characters * state.charWidth);
}

// --- the edit control's messages -----------------------------------------------------------------

// WM_GETTEXT: as much of the text as a buffer of size characters holds, terminated; the characters
// copied.
LRESULT CopyTextInto(const DebugTextState& state, std::size_t size, wchar_t* buffer) {
  if (size == 0 || buffer == nullptr) return 0;
  const std::size_t count = std::min(size - 1, state.text.size());
  std::memcpy(buffer, state.text.At(0), count * sizeof(wchar_t));
  buffer[count] = L'\0';
  return static_cast<LRESULT>(count);
}

// EM_GETSEL: the selection's start and end in full where asked for, and packed in 16 bits each.
LRESULT AnswerSelection(const DebugTextState& state, DWORD* start, DWORD* end) {
  if (start != nullptr) *start = static_cast<DWORD>(state.text.SelectionStart());
  if (end != nullptr) *end = static_cast<DWORD>(state.text.SelectionEnd());
  return MAKELONG(std::min<std::size_t>(state.text.SelectionStart(), 0xFFFF),
                  std::min<std::size_t>(state.text.SelectionEnd(), 0xFFFF));
}

// EM_SETSEL: a start of -1 takes the selection away and leaves the caret, an end of -1 is the end.
void SetSelection(HWND view, DebugTextState& state, INT_PTR start, INT_PTR end) {
  if (start < 0) {
    Select(view, state, state.text.caret(), state.text.caret());
  } else {
    Select(view, state, static_cast<std::size_t>(start),
           end < 0 ? state.text.size() : static_cast<std::size_t>(end));
  }
}

// EM_LINEINDEX: where a line starts (-1: the caret's line), or -1 past the last line.
LRESULT LineIndex(const DebugTextState& state, INT_PTR line) {
  const std::size_t asked = line < 0 ? state.text.LineOf(state.text.caret()) : static_cast<std::size_t>(line);
  return asked < state.text.lines() ? static_cast<LRESULT>(state.text.LineStart(asked)) : -1;
}

// EM_LINEFROMCHAR: the line of a position (-1: of the caret), a position past the end on the last line.
LRESULT LineFromChar(const DebugTextState& state, INT_PTR position) {
  const std::size_t at =
      position < 0 ? state.text.caret() : std::min(static_cast<std::size_t>(position), state.text.size());
  return static_cast<LRESULT>(state.text.LineOf(at));
}

// --- font, size and focus ------------------------------------------------------------------------

// WM_SIZE: the scroll bars and the caret for the new size, and everything drawn again.
void Refit(HWND view, DebugTextState& state) {
  UpdateScrollBars(view, state);
  PlaceCaret(view, state);
  ::InvalidateRect(view, nullptr, TRUE);
}

// The caret of the view that has the focus: as high as a line, where the selection ends.
void MakeCaret(HWND view, const DebugTextState& state) {
  ::CreateCaret(view, nullptr, 1, state.lineHeight);
  PlaceCaret(view, state);
  ::ShowCaret(view);
}

// WM_SETFONT: lines and characters measured in the font, the caret made again for its height.
void SetFont(HWND view, DebugTextState& state, HFONT font, bool redraw) {
  state.font = font;
  Measure(view, state);
  UpdateScrollBars(view, state);
  if (::GetFocus() == view) {
    ::DestroyCaret();
    MakeCaret(view, state);
  }
  if (redraw) ::InvalidateRect(view, nullptr, TRUE);
}

// --- keys and mouse ------------------------------------------------------------------------------

// WM_KEYDOWN of a read-only text: Ctrl+C and Ctrl+Insert copy, Ctrl+A selects all, the arrows up and
// down and the page keys scroll, Home scrolls to the lines' start (Ctrl+Home to the top too), Ctrl+End
// puts the caret at the end, in sight. False for a key left to DefWindowProcW.
bool OnKeyDown(HWND view, DebugTextState& state, WPARAM key) {
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const long long page = VisibleLines(view, state);
  const long long top = static_cast<long long>(state.top);
  switch (key) {
    case 'C':
    case VK_INSERT:
      if (control) Copy(view, state);
      return true;
    case 'A':
      if (control) SelectAll(view, state);
      return true;
    case VK_UP:
      ScrollTo(view, state, top - 1, state.left);
      return true;
    case VK_DOWN:
      ScrollTo(view, state, top + 1, state.left);
      return true;
    case VK_PRIOR:
      ScrollTo(view, state, top - page, state.left);
      return true;
    case VK_NEXT:
      ScrollTo(view, state, top + page, state.left);
      return true;
    case VK_HOME:
      ScrollTo(view, state, control ? 0 : top, 0);
      return true;
    case VK_END:
      if (control) {
        Select(view, state, state.text.size(), state.text.size());
        ScrollTo(view, state, static_cast<long long>(MaxTop(view, state)), state.left);
      }
      return true;
    default:
      return false;
  }
}

// WM_LBUTTONDOWN: the view takes the focus and the mouse, and the caret goes to the character under
// the pointer; with Shift the selection stretches from its anchor to there.
void StartSelecting(HWND view, DebugTextState& state, WPARAM keys, LPARAM point) {
  ::SetFocus(view);
  ::SetCapture(view);
  state.selecting = true;
  const std::size_t hit = HitTest(view, state, XOf(point), YOf(point));
  Select(view, state, (keys & MK_SHIFT) != 0 ? state.text.anchor() : hit, hit);
}

// WM_MOUSEMOVE while the button is down: the selection ends under the pointer, and the view scrolls a
// line when the pointer is above or below it.
void ExtendSelection(HWND view, DebugTextState& state, LPARAM point) {
  if (!state.selecting) return;
  const int y = YOf(point);
  RECT client{};
  ::GetClientRect(view, &client);
  if (y < 0) ScrollTo(view, state, static_cast<long long>(state.top) - 1, state.left);
  if (y >= client.bottom) ScrollTo(view, state, static_cast<long long>(state.top) + 1, state.left);
  Select(view, state, state.text.anchor(), HitTest(view, state, XOf(point), y));
}

// WM_LBUTTONUP gives the mouse back; WM_CAPTURECHANGED says another window took it.
void StopSelecting(DebugTextState& state, bool releaseCapture) {
  if (!state.selecting) return;
  state.selecting = false;
  if (releaseCapture) ::ReleaseCapture();
}

// WM_CONTEXTMENU: Copy and Select All, as an edit control's own menu offers them to a read-only text,
// at the pointer, or at the view's top-left corner when asked from the keyboard.
void ShowContextMenu(HWND view, DebugTextState& state, LPARAM point) {
  enum : UINT { kCopy = 1, kSelectAll = 2 };
  const HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return;
  ::AppendMenuW(menu, MF_STRING | (state.text.HasSelection() ? 0u : MF_GRAYED), kCopy, L"&Copy\tCtrl+C");
  ::AppendMenuW(menu, MF_STRING, kSelectAll, L"Select &All\tCtrl+A");
  POINT at = {XOf(point), YOf(point)};
  if (point == -1) {
    at = {0, 0};
    ::ClientToScreen(view, &at);
  }
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, view, nullptr));
  ::DestroyMenu(menu);
  if (chosen == kCopy) Copy(view, state);
  if (chosen == kSelectAll) SelectAll(view, state);
}

// --- the procedure -------------------------------------------------------------------------------

LRESULT CALLBACK DebugTextProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  DebugTextState* state = StateOf(view);
  if (state == nullptr) return ::DefWindowProcW(view, message, wParam, lParam);
  DebugTextState& s = *state;
  switch (message) {
    case WM_PAINT:
      Paint(view, s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_SIZE:
      Refit(view, s);
      return 0;
    case WM_SETFONT:
      SetFont(view, s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS:
      MakeCaret(view, s);
      return 0;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      return 0;

    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.text.size());
    case WM_GETTEXT:
      return CopyTextInto(s, wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_SETTEXT:
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return 0;  // read-only
    case WM_COPY:
      Copy(view, s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case EM_GETSEL:
      return AnswerSelection(s, reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL:
      SetSelection(view, s, static_cast<INT_PTR>(wParam), static_cast<INT_PTR>(lParam));
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(s.text.lines());
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(s.top);
    case EM_LINEINDEX:
      return LineIndex(s, static_cast<INT_PTR>(wParam));
    case EM_LINEFROMCHAR:
      return LineFromChar(s, static_cast<INT_PTR>(wParam));
    case EM_LINESCROLL:
      ScrollBy(view, s, static_cast<long long>(lParam), static_cast<int>(wParam));
      return TRUE;

    case WM_VSCROLL:
      OnVerticalScroll(view, s, wParam);
      return 0;
    case WM_HSCROLL:
      OnHorizontalScroll(view, s, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(view, s, wParam);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(view, s, wParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
      StartSelecting(view, s, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      ExtendSelection(view, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      StopSelecting(s, true);
      return 0;
    case WM_CAPTURECHANGED:
      StopSelecting(s, false);
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(view, s, lParam);
      return 0;

    case WM_NCDESTROY:
      ::SetWindowLongPtrW(view, GWLP_USERDATA, 0);
      delete state;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(view, message, wParam, lParam);
}

}  // namespace

bool RegisterDefaultProcedureClass(HINSTANCE module, const wchar_t* name, LPCWSTR cursor) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = module;
  windowClass.hCursor = ::LoadCursorW(nullptr, cursor);
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  windowClass.lpszClassName = name;
  return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND DebugText::Create(HWND parent, int id, HINSTANCE module) {
  if (!RegisterDefaultProcedureClass(module, kClassName, reinterpret_cast<LPCWSTR>(IDC_IBEAM)))
    return nullptr;
  RECT client{};
  ::GetClientRect(parent, &client);
  const HWND view = ::CreateWindowExW(
      0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 0, 0, client.right,
      client.bottom, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
  if (view == nullptr) return nullptr;
  auto* state = new (std::nothrow) DebugTextState;
  if (state == nullptr) {
    ::DestroyWindow(view);
    return nullptr;
  }
  ::SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  ::SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DebugTextProc));
  Measure(view, *state);
  UpdateScrollBars(view, *state);
  return view;
}

std::size_t DebugText::Update(HWND view, std::size_t dropped, const wchar_t* appended) {
  DebugTextState* state = StateOf(view);
  if (state == nullptr) return 0;
  DebugTextState& s = *state;
  const DebugTextLines::Change change = s.text.Update(dropped, appended);
  // The view follows the caret to the end, or stays on the lines it showed.
  if (change.caretAtEnd)
    s.top = MaxTop(view, s);
  else
    s.top = s.top > change.linesDropped ? s.top - change.linesDropped : 0;
  UpdateScrollBars(view, s);
  PlaceCaret(view, s);
  ::InvalidateRect(view, nullptr, TRUE);
  return s.text.size();
}

void DebugText::Abandon(HWND view) {
  DebugTextState* state = StateOf(view);
  ::SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcW));
  ::SetWindowLongPtrW(view, GWLP_USERDATA, 0);
  delete state;
}

void DebugText::Unregister(HINSTANCE module) { ::UnregisterClassW(kClassName, module); }

}  // namespace wordpluck::win32
