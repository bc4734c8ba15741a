// The debug window's text: a read-only view of lines that draws only the lines in sight, so that
// adding a thousand lines costs what adding one does (an edit control lays out every line it holds
// at each change). It answers the messages of a read-only multiline edit control that a user or a
// program reading it uses: WM_GETTEXT, WM_GETTEXTLENGTH, WM_COPY, EM_GETSEL, EM_SETSEL,
// EM_GETLINECOUNT, EM_GETFIRSTVISIBLELINE, EM_LINEINDEX, EM_LINEFROMCHAR, EM_LINESCROLL,
// WM_SETFONT and WM_GETFONT; the mouse selects, Ctrl+C copies, Ctrl+A selects all, the scroll bars,
// the wheel and the keys scroll. It asks its parent for its colours with WM_CTLCOLORSTATIC. The text,
// its lines and the user's selection, and how an update moves the selection, are DebugTextLines'
// (platform/DebugTextLines.h); the view draws them and turns messages into calls of it.
#pragma once

#include <windows.h>

#include <cstddef>

namespace wordpluck::win32 {

struct DebugTextState;

// RegisterClassExW of a class on light grey with cursor, whose procedure is DefWindowProcW, so that
// the class holds nothing of the plug-in once a window of it is left behind: true when the class is
// registered now, by this call or an earlier one.
bool RegisterDefaultProcedureClass(HINSTANCE module, const wchar_t* name, LPCWSTR cursor);

class DebugText {
 public:
  static constexpr const wchar_t* kClassName = L"WordpluckDebugText";

  // Registers the class (its procedure DefWindowProcW), makes the view as a child of parent and
  // gives it its procedure: the view, or null.
  static HWND Create(HWND parent, int id, HINSTANCE module);
  // Takes the first dropped characters away (all, when it has fewer) and adds appended at the end,
  // with one drawing; the user's selection stays on its text, a caret at the end follows the end with
  // the view, a caret elsewhere keeps its text and the view. Answers the length after.
  static std::size_t Update(HWND view, std::size_t dropped, const wchar_t* appended);
  // Gives the view DefWindowProcW and frees what it holds, from any thread: nothing of this code is
  // called for it afterwards.
  static void Abandon(HWND view);
  // After every view is gone.
  static void Unregister(HINSTANCE module);
};

}  // namespace wordpluck::win32
