// The plug-in's debug window as another program sees it: found by its class among the top-level
// windows, its rows read from its one child, a list view, through the list view's own messages, and
// the console the process must never get.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace wordpluck::dllkit {

// The top-level window of the plug-in's debug window class, hidden or shown; null when there is none.
inline HWND FindDebugWindow() { return FindWindowW(L"WordpluckDebugWindow", nullptr); }

// The window's one child, the list view of the trace's rows.
inline HWND DebugWindowList(HWND window) { return GetWindow(window, GW_CHILD); }

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

inline std::size_t DebugWindowRowCount(HWND window) {
  return static_cast<std::size_t>(SendMessageW(DebugWindowList(window), LVM_GETITEMCOUNT, 0, 0));
}

// One row's text, as LVM_GETITEMTEXTW gives it.
inline std::wstring DebugWindowRow(HWND window, std::size_t row) {
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = 1024;
  const auto length =
      SendMessageW(DebugWindowList(window), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return std::wstring(item.pszText, static_cast<std::size_t>(length));
}

// Every row, each followed by CR LF: the trace as it was written.
inline std::wstring DebugWindowText(HWND window) {
  std::wstring text;
  const std::size_t rows = DebugWindowRowCount(window);
  for (std::size_t row = 0; row < rows; ++row) text += DebugWindowRow(window, row) + L"\r\n";
  return text;
}

// Selects exactly these rows, as LVM_SETITEMSTATE does for a program.
inline void SelectDebugWindowRows(HWND window, const std::vector<std::size_t>& rows) {
  const HWND list = DebugWindowList(window);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = 0;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_SELECTED;
  for (const std::size_t row : rows)
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The rows selected, in ascending order.
inline std::vector<std::size_t> SelectedDebugWindowRows(HWND window) {
  std::vector<std::size_t> rows;
  int row = -1;
  while ((row = static_cast<int>(SendMessageW(DebugWindowList(window), LVM_GETNEXTITEM,
                                              static_cast<WPARAM>(row), MAKELPARAM(LVNI_SELECTED, 0)))) >= 0)
    rows.push_back(static_cast<std::size_t>(row));
  return rows;
}

// The first row in sight.
inline std::size_t DebugWindowTopRow(HWND window) {
  return static_cast<std::size_t>(SendMessageW(DebugWindowList(window), LVM_GETTOPINDEX, 0, 0));
}

// Posts the close to the window as the user's gesture reaches it, and dispatches what the thread's queue
// holds for it.
inline void CloseAsTheUserDoes(HWND window, UINT message, WPARAM wParam) {
  PostMessageW(window, message, wParam, 0);
  MSG msg;
  while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The standard handles of the process, output, input and error.
struct StandardHandles {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  bool operator==(const StandardHandles& other) const {
    return output == other.output && input == other.input && error == other.error;
  }
};

}  // namespace wordpluck::dllkit
