// Every call of the seam that the fakes answer, by one name each: what the recorder logs, what a
// fault plan names and what a fault sweep counts.
//
// FAULT marks a call the system can refuse, and that a fault plan can therefore make fail: an
// allocation, an open, a read, a host message. CALL marks one that cannot fail, or whose failure
// nobody can see: a release, a close (but a stream's, which writes what it still holds), a key or queue
// state, a window's state flags. A new call of the
// seam is one line here and one line in the fake that answers it.
#pragma once

#include <iosfwd>

namespace wordpluck::testing {

#define WORDPLUCK_SEAM_CALLS(FAULT, CALL) \
  /* messages, keys, the queue */         \
  FAULT(SendMessageA)                     \
  CALL(PeekMessageW)                      \
  CALL(PeekMessageNoRemoveW)              \
  CALL(PaintTopLevelNow)                  \
  CALL(TranslateAndDispatchMessageW)      \
  FAULT(WaitForInput)                     \
  CALL(PostQuitMessage)                   \
  CALL(TickCount)                         \
  CALL(GetKeyState)                       \
  CALL(GetAsyncKeyState)                  \
  CALL(GetForegroundWindow)               \
  CALL(GetWindowThreadId)                 \
  /* global memory, the clipboard */      \
  FAULT(GlobalAlloc)                      \
  FAULT(GlobalLock)                       \
  CALL(GlobalUnlock)                      \
  CALL(GlobalFree)                        \
  FAULT(OpenClipboard)                    \
  FAULT(EmptyClipboard)                   \
  FAULT(SetClipboardData)                 \
  CALL(CloseClipboard)                    \
  CALL(Sleep)                             \
  /* debugger output, the module */       \
  CALL(OutputDebugStringW)                \
  CALL(ModuleInstance)                    \
  FAULT(LoadStringW)                      \
  FAULT(MessageBoxW)                      \
  /* the ANSI code page */                \
  CALL(AnsiCodePage)                      \
  CALL(WideToAnsi)                        \
  CALL(AnsiToWide)                        \
  /* files */                             \
  FAULT(FindFirstFileExW)                 \
  FAULT(FindNextFileW)                    \
  CALL(FindClose)                         \
  FAULT(FileExists)                       \
  FAULT(OpenStream)                       \
  FAULT(CreateNewStream)                  \
  FAULT(ReadLine)                         \
  FAULT(WriteText)                        \
  FAULT(CloseStream)                      \
  FAULT(RemoveFile)                       \
  /* the window tree */                   \
  FAULT(GetParent)                        \
  FAULT(EnumChildWindows)                 \
  FAULT(GetWindowTextTimeout)             \
  FAULT(GetClassNameW)                    \
  FAULT(GetOwner)                         \
  CALL(IsWindowUnicode)                   \
  CALL(IsWindowVisible)                   \
  CALL(IsWindowEnabled)                   \
  CALL(IsIconic)                          \
  CALL(IsZoomed)                          \
  CALL(IsWindow)                          \
  FAULT(GetWindowRect)                    \
  /* menus, the cursor */                 \
  FAULT(CreatePopupMenu)                  \
  FAULT(InsertMenuItemA)                  \
  FAULT(InsertSeparator)                  \
  FAULT(CheckMenuItem)                    \
  FAULT(TrackPopupMenuEx)                 \
  CALL(DestroyMenu)                       \
  FAULT(GetCursorPos)                     \
  FAULT(GetRootWindow)                    \
  FAULT(SetForegroundWindow)              \
  FAULT(PostNullMessage)                  \
  /* the debug window */                  \
  FAULT(CreateDebugWindow)                \
  CALL(ShowDebugWindow)                   \
  CALL(HideDebugWindow)                   \
  CALL(IsDebugWindowShown)                \
  FAULT(UpdateDebugText)                  \
  CALL(IsDebugWindowOfThisThread)         \
  CALL(DestroyDebugWindow)                \
  CALL(AbandonDebugWindow)

#define WORDPLUCK_SEAM_ENUMERATOR(name) name,
enum class SeamCall : int { WORDPLUCK_SEAM_CALLS(WORDPLUCK_SEAM_ENUMERATOR, WORDPLUCK_SEAM_ENUMERATOR) };
#undef WORDPLUCK_SEAM_ENUMERATOR

// The call's name, as the seam spells it.
const char* Name(SeamCall call);
// True for a call marked FAULT.
bool Faultable(SeamCall call);
std::ostream& operator<<(std::ostream& out, SeamCall call);

}  // namespace wordpluck::testing
