#include "platform/win32/Win32DebugWindow.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

namespace {

constexpr UINT kDefaultDpi = 96;      // USER_DEFAULT_SCREEN_DPI
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, from Windows 8.1 on
// The characters of a row the list view draws: it asks for the text of a row in a buffer of 260
// characters, and the column is measured on the same text.
constexpr std::size_t kShownCharacters = 260;
// Room beside the text in the column, at 96 dots an inch: the list view's own margins.
constexpr int kColumnMargin = 16;

// What a window holds beside its list view, behind GWLP_USERDATA.
struct DebugWindowState {
  DebugWindowRows* rows = nullptr;
  HFONT font = nullptr;
  UINT dpi = kDefaultDpi;
  int widest = 0;  // pixels of the widest row measured, in the font of dpi
};

HWND ListOf(HWND window) { return ::GetDlgItem(window, Win32DebugWindow::kListId); }

DebugWindowState* StateOf(HWND window) {
  return reinterpret_cast<DebugWindowState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The DPI the window is shown at: its monitor's where user32 has GetDpiForWindow (Windows 10 1607 and
// later; it answers the system's DPI to a program that is not aware of monitors), else the system's.
UINT DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto getDpiForWindow =
      user32 == nullptr ? nullptr
                        : reinterpret_cast<GetDpiForWindowFn>(
                              reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetDpiForWindow")));
  UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  if (dpi == 0) {
    const HDC screen = ::GetDC(nullptr);
    dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
  }
  return dpi != 0 ? dpi : kDefaultDpi;
}

int Scaled(int size, UINT dpi) {
  return ::MulDiv(size, static_cast<int>(dpi), static_cast<int>(kDefaultDpi));
}

HFONT CreateFixedPitchFont(UINT dpi) {
  const int height = -::MulDiv(Win32DebugWindow::kFontPoints, static_cast<int>(dpi), 72);
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
}

// The one column is as wide as the widest row, or the view when that is wider: the list view's
// horizontal scroll bar then reaches the end of every row, however wide its characters.
void FitColumn(HWND window, const DebugWindowState& state) {
  RECT client{};
  ::GetClientRect(ListOf(window), &client);
  const int width = std::max(static_cast<int>(client.right), state.widest + Scaled(kColumnMargin, state.dpi));
  ::SendMessageW(ListOf(window), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(width, 0));
}

bool IsAscii(const wchar_t* text, int length) {
  for (int i = 0; i < length; ++i)
    if (text[i] >= 0x80) return false;
  return true;
}

// The advance of every ASCII character in the font selected into dc when it is of fixed pitch (the
// system may have given another face than the one asked for); 0 when the characters differ.
int FixedAsciiAdvance(HDC dc) {
  TEXTMETRICW metrics{};
  // TMPF_FIXED_PITCH set means a variable pitch.
  if (::GetTextMetricsW(dc, &metrics) == FALSE || (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0)
    return 0;
  SIZE size{};
  return ::GetTextExtentPoint32W(dc, L"0", 1, &size) != FALSE ? static_cast<int>(size.cx) : 0;
}

// Widens the column to the rows first to last - 1 where one is wider than any measured before: each
// update measures only the rows it brings. An ASCII row of a fixed-pitch font is as wide as its
// characters times their one advance, which costs no call: the trace of a walk is thousands of such
// rows. Any other row (wide characters, or those another face stands in for) is measured by the system.
void MeasureRows(HWND window, DebugWindowState& state, std::size_t first, std::size_t last) {
  if (first >= last || state.rows == nullptr) return;
  const HWND list = ListOf(window);
  const HDC dc = ::GetDC(list);
  if (dc == nullptr) return;
  const HGDIOBJ old = ::SelectObject(dc, state.font);
  const int asciiAdvance = FixedAsciiAdvance(dc);
  wchar_t text[kShownCharacters];
  int widest = state.widest;
  for (std::size_t row = first; row < last; ++row) {
    state.rows->CopyRowText(row, text, kShownCharacters);
    const int length = ::lstrlenW(text);
    SIZE size{};
    if (asciiAdvance > 0 && IsAscii(text, length)) {
      widest = std::max(widest, length * asciiAdvance);
    } else if (::GetTextExtentPoint32W(dc, text, length, &size) != FALSE) {
      widest = std::max(widest, static_cast<int>(size.cx));
    }
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  if (widest == state.widest) return;
  state.widest = widest;
  FitColumn(window, state);
}

// Gives the list view a font for dpi and deletes the one it had; a font that cannot be made leaves
// the old one. The widest row is as wide in the new font as the DPIs say.
void ApplyDpi(HWND window, DebugWindowState& state, UINT dpi) {
  const HFONT font = CreateFixedPitchFont(dpi);
  if (font == nullptr) return;
  const HFONT old = state.font;
  state.font = font;
  state.widest = ::MulDiv(state.widest, static_cast<int>(dpi), static_cast<int>(state.dpi));
  state.dpi = dpi;
  ::SendMessageW(ListOf(window), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old != nullptr) ::DeleteObject(old);
  FitColumn(window, state);
}

std::size_t RowCountOf(HWND list) {
  return static_cast<std::size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// The selected rows, in ascending order: the list view gives them so whichever way the user made the
// selection.
std::vector<std::size_t> SelectedRows(HWND list) {
  std::vector<std::size_t> rows;
  int row = -1;
  while ((row = static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                MAKELPARAM(LVNI_SELECTED, 0)))) >= 0)
    rows.push_back(static_cast<std::size_t>(row));
  return rows;
}

void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Runs in the window's procedure, between the plug-in's calls, where no exception may leave: memory
// that runs out copies nothing.
void CopySelectedRows(HWND window) {
  DebugWindowState* state = StateOf(window);
  if (state == nullptr || state->rows == nullptr) return;
  try {
    const std::vector<std::size_t> rows = SelectedRows(ListOf(window));
    if (!rows.empty()) state->rows->CopyRows(FromNative<WindowHandle>(window), rows);
  } catch (const std::bad_alloc&) {
  }
}

void SelectAllRows(HWND window) { SetRowState(ListOf(window), -1, LVIS_SELECTED, LVIS_SELECTED); }

// LVN_GETDISPINFO: the row's text straight from the plug-in's rows into the list view's buffer, an
// empty text for a row dropped since the list view was last told the count.
void AnswerRowText(const DebugWindowState& state, NMLVDISPINFOW& info) {
  if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr || info.item.cchTextMax <= 0) return;
  if (state.rows == nullptr || info.item.iItem < 0) {
    info.item.pszText[0] = L'\0';
    return;
  }
  state.rows->CopyRowText(static_cast<std::size_t>(info.item.iItem), info.item.pszText,
                          static_cast<std::size_t>(info.item.cchTextMax));
}

LRESULT OnListNotify(HWND window, const NMHDR& header) {
  DebugWindowState* state = StateOf(window);
  if (state == nullptr) return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      AnswerRowText(*state, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    case LVN_ODFINDITEMW:
      // Typing a letter finds no row: the rows are traces, not names to jump to.
      return -1;
    case LVN_KEYDOWN: {
      const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
      if (::GetKeyState(VK_CONTROL) >= 0) return 0;
      if (key == 'C' || key == VK_INSERT) CopySelectedRows(window);
      if (key == 'A') SelectAllRows(window);
      return 0;
    }
    default:
      return 0;
  }
}

// WM_CONTEXTMENU from the list view (a right click, Shift+F10, the menu key): Copy, greyed while no
// row is selected, and Select All, at the pointer, or for the keyboard (at -1, -1) at the view's
// corner.
void ShowContextMenu(HWND window, LPARAM at) {
  const HWND list = ListOf(window);
  const HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return;
  const bool selected = ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
  ::AppendMenuW(menu, MF_STRING | (selected ? 0u : MF_GRAYED), Win32DebugWindow::kMenuCopy, L"&Copy\tCtrl+C");
  ::AppendMenuW(menu, MF_STRING, Win32DebugWindow::kMenuSelectAll, L"Select &All\tCtrl+A");
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at == -1) {
    point = {0, 0};
    ::ClientToScreen(list, &point);
  }
  const auto chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         point.x, point.y, 0, window, nullptr));
  ::DestroyMenu(menu);
  if (chosen == Win32DebugWindow::kMenuCopy) CopySelectedRows(window);
  if (chosen == Win32DebugWindow::kMenuSelectAll) SelectAllRows(window);
}

LRESULT CALLBACK DebugWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close box, Alt+F4, the taskbar's Close window and SC_CLOSE all come here: the window
      // only hides, and goes when the plug-in destroys it.
      ::ShowWindow(window, SW_HIDE);
      return 0;
    case WM_SIZE:
      ::MoveWindow(ListOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      if (const DebugWindowState* state = StateOf(window)) FitColumn(window, *state);
      return 0;
    case WM_SETFOCUS:
      ::SetFocus(ListOf(window));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && header->hwndFrom == ListOf(window)) return OnListNotify(window, *header);
      return 0;
    }
    case WM_CONTEXTMENU:
      ShowContextMenu(window, lParam);
      return 0;
    case WM_SYSCOLORCHANGE:
      // A common control learns of new system colours (high contrast switched on or off) only from
      // its top-level window.
      ::SendMessageW(ListOf(window), WM_SYSCOLORCHANGE, wParam, lParam);
      return 0;
    case kDpiChanged: {
      // Moved to a monitor of another DPI: the font for the new DPI (the high word, the vertical one,
      // which the font's height follows) and the rectangle the system suggests for it.
      if (DebugWindowState* state = StateOf(window)) ApplyDpi(window, *state, HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested != nullptr)
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// The module this code is in: the DLL in the editor, the test program in the tests.
HINSTANCE ThisModule() {
  // The module is looked up by an address inside it, and its reference count is left unchanged, so
  // no FreeLibrary is owed and the lookup does not hold up an unload.
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DebugWindowProc), &module);
  return module;
}

// RegisterClassExW of the window's class, whose procedure is DefWindowProcW, so that the class holds
// nothing of the plug-in once a window of it is left behind: true when the class is registered now,
// by this call or an earlier one. Its background, the system's window colour, shows only until the
// list view covers the client area.
bool RegisterWindowClass(HINSTANCE module) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = module;
  windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = Win32DebugWindow::kClassName;
  return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The virtual list view: one column, no header, rows selected as a block with Shift or one by one
// with Ctrl, the selection shown when the window is not active. Its colours are its own defaults,
// the system's window colours.
HWND CreateList(HWND window, HINSTANCE module, HFONT font) {
  RECT client{};
  ::GetClientRect(window, &client);
  const HWND list = ::CreateWindowExW(
      0, WC_LISTVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER |
          LVS_SHOWSELALWAYS,
      0, 0, client.right, client.bottom, window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32DebugWindow::kListId)), module, nullptr);
  if (list == nullptr) return nullptr;
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = client.right;
  if (::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)) != 0) {
    ::DestroyWindow(list);
    return nullptr;
  }
  return list;
}

// The first row in sight and the rows a page holds.
struct View {
  std::size_t top;
  std::size_t perPage;
};

View ViewOf(HWND list) {
  return {static_cast<std::size_t>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0)),
          static_cast<std::size_t>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0))};
}

// Scrolls so that row is the first in sight: the list view scrolls a report view by whole rows, in
// pixels.
void ScrollToTop(HWND list, std::size_t row) {
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  if (::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)) == FALSE) return;
  const auto now = static_cast<int>(ViewOf(list).top);
  const int rowHeight = bounds.bottom - bounds.top;
  ::SendMessageW(list, LVM_SCROLL, 0, (static_cast<int>(row) - now) * rowHeight);
}

// The first dropped rows went: the selected rows after them, the focused row and the selection's
// anchor move up with their text; the selected rows among them go.
struct Selection {
  std::vector<std::size_t> rows;
  int focused;
  int mark;
};

Selection TakeSelection(HWND list) {
  Selection taken{SelectedRows(list),
                  static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                  MAKELPARAM(LVNI_FOCUSED, 0))),
                  static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0))};
  SetRowState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  return taken;
}

void GiveSelectionBack(HWND list, const Selection& taken, std::size_t dropped, std::size_t rows) {
  const auto moved = [dropped, rows](int row) {
    return row >= 0 && static_cast<std::size_t>(row) >= dropped &&
                   static_cast<std::size_t>(row) - dropped < rows
               ? static_cast<int>(static_cast<std::size_t>(row) - dropped)
               : -1;
  };
  for (const std::size_t row : taken.rows) {
    const int at = moved(static_cast<int>(row));
    if (at >= 0) SetRowState(list, at, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (moved(taken.focused) >= 0) SetRowState(list, moved(taken.focused), LVIS_FOCUSED, LVIS_FOCUSED);
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, moved(taken.mark));
}

}  // namespace

WindowHandle Win32DebugWindow::CreateDebugWindow(const wchar_t* title, DebugWindowRows& rows) {
  const HINSTANCE module = ThisModule();
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  if (::InitCommonControlsEx(&classes) == FALSE || !RegisterWindowClass(module)) return WindowHandle::None;
  auto* state = new (std::nothrow) DebugWindowState;
  const HWND window =
      state == nullptr ? nullptr
                       : ::CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                           CW_USEDEFAULT, kWidth, kHeight, nullptr, nullptr, module, nullptr);
  HWND list = nullptr;
  if (window != nullptr) {
    state->rows = &rows;
    state->dpi = DpiOf(window);
    if (state->dpi != kDefaultDpi)
      ::SetWindowPos(window, nullptr, 0, 0, Scaled(kWidth, state->dpi), Scaled(kHeight, state->dpi),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    state->font = CreateFixedPitchFont(state->dpi);
  }
  if (state != nullptr && state->font != nullptr) list = CreateList(window, module, state->font);
  if (list == nullptr) {
    if (window != nullptr) ::DestroyWindow(window);
    if (state != nullptr && state->font != nullptr) ::DeleteObject(state->font);
    delete state;
    ::UnregisterClassW(kClassName, module);
    return WindowHandle::None;
  }
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DebugWindowProc));
  return FromNative<WindowHandle>(window);
}

// A minimised window needs SW_RESTORE, as SW_SHOW would leave it minimised.
void Win32DebugWindow::ShowDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  ::ShowWindow(native, ::IsIconic(native) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(native);
}

void Win32DebugWindow::HideDebugWindow(WindowHandle window) { ::ShowWindow(ToNative<HWND>(window), SW_HIDE); }

// A minimised window still counts as shown.
bool Win32DebugWindow::IsDebugWindowShown(WindowHandle window) {
  return ::IsWindowVisible(ToNative<HWND>(window)) != FALSE;
}

// The count changes without the list view scrolling or drawing what is not in sight
// (LVSICF_NOSCROLL, LVSICF_NOINVALIDATEALL); when rows were dropped every row in sight changed, and
// the view is scrolled back onto the rows it showed. The last row the list view had may have grown,
// so it is drawn again, and the rows it gains are measured for the column.
bool Win32DebugWindow::UpdateDebugRows(WindowHandle window, std::size_t dropped, std::size_t rows) {
  const HWND native = ToNative<HWND>(window);
  const HWND list = ListOf(native);
  DebugWindowState* state = StateOf(native);
  if (list == nullptr || state == nullptr) return false;
  const std::size_t before = RowCountOf(list);
  const std::size_t drop = std::min(dropped, before);
  const View view = ViewOf(list);
  const bool follows =
      ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0 && view.top + view.perPage >= before;

  Selection taken{};
  if (drop > 0) taken = TakeSelection(list);
  // Only the last row grew: the count stays, and the scroll bars with it.
  if (drop > 0 || rows != before) {
    const LPARAM flags = drop > 0 ? LVSICF_NOSCROLL : LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL;
    ::SendMessageW(list, LVM_SETITEMCOUNT, rows, flags);
  }
  if (drop > 0) GiveSelectionBack(list, taken, drop, rows);

  const std::size_t kept = before - drop;  // the rows the list view had that are still there
  if (kept > 0 && kept <= rows)
    ::SendMessageW(list, LVM_REDRAWITEMS, kept - 1, static_cast<LPARAM>(kept - 1));
  MeasureRows(native, *state, kept > 0 ? kept - 1 : 0, rows);

  if (follows && rows > 0) {
    ::SendMessageW(list, LVM_ENSUREVISIBLE, rows - 1, FALSE);
  } else if (drop > 0) {
    ScrollToTop(list, view.top > drop ? view.top - drop : 0);
  }
  return RowCountOf(list) == rows;
}

bool Win32DebugWindow::IsDebugWindowOfThisThread(WindowHandle window) {
  return ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr) == ::GetCurrentThreadId();
}

bool Win32DebugWindow::IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) {
  const DWORD thread = ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr);
  return thread != 0 && thread == ::GetWindowThreadProcessId(ToNative<HWND>(other), nullptr);
}

void Win32DebugWindow::DestroyDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  DebugWindowState* state = StateOf(native);
  ::DestroyWindow(native);
  if (state != nullptr) {
    if (state->font != nullptr) ::DeleteObject(state->font);
    delete state;
  }
  ::UnregisterClassW(kClassName, ThisModule());
}

void Win32DebugWindow::AbandonDebugWindow(WindowHandle window) {
  const HWND native = ToNative<HWND>(window);
  DebugWindowState* state = StateOf(native);
  ::SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcW));
  ::SetWindowLongPtrW(native, GWLP_USERDATA, 0);
  ::PostMessageW(native, WM_CLOSE, 0, 0);
  if (state != nullptr) {
    if (state->font != nullptr) ::DeleteObject(state->font);
    delete state;
  }
}

}  // namespace wordpluck::win32
