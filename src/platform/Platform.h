// The seam between the plug-in's logic and the operating system.
//
// The core calls the system only through these interfaces. Each method forwards to one platform
// call (or a few that always go together) and decides nothing, so that every branch of the core can
// be driven by the models in tests/models. The Win32 adapter in src/platform/win32 implements them for
// the DLL. Handles are opaque to the core; text is wchar_t (UTF-16 on Windows) or narrow text in the
// ANSI code page where the system takes narrow text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CodePageService.h"
#include "platform/DebugWindowService.h"
#include "platform/FileService.h"
#include "platform/Handles.h"
#include "platform/LockService.h"
#include "platform/MenuService.h"
#include "platform/ThreadService.h"
#include "platform/WindowService.h"

namespace wordpluck {

// WM_QUIT: the message that asks the thread's message loop to end; its wParam is the exit code.
constexpr std::uint32_t kQuitMessage = 0x0012;
// The key messages: WM_KEYDOWN, WM_KEYUP and WM_CHAR.
constexpr std::uint32_t kKeyDownMessage = 0x0100;
constexpr std::uint32_t kKeyUpMessage = 0x0101;
constexpr std::uint32_t kCharMessage = 0x0102;

// One message taken from the thread's queue, field by field as the system gives it (MSG), so that
// the core can read what it is and hand it back whole to be dispatched.
struct ThreadMessage {
  WindowHandle window = WindowHandle::None;
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::uint32_t time = 0;
  std::int32_t x = 0;  // the pointer's position when the message was posted, in screen coordinates
  std::int32_t y = 0;
};

// Window messages to the host and the thread's message queue (USER32).
class MessageService {
 public:
  virtual ~MessageService() = default;
  // SendMessageA: delivers the message synchronously and answers the window procedure's result.
  virtual std::intptr_t SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) = 0;
  // PeekMessageW for any window of the thread, all messages, PM_REMOVE: true when it took a message
  // (WM_QUIT too) out of the queue into taken, false when none waits. Sent messages from other
  // threads are delivered during the call, as the system does.
  virtual bool PeekMessageW(ThreadMessage& taken) = 0;
  // PeekMessageW for any window of the thread, all messages, PM_NOREMOVE | PM_QS_SENDMESSAGE: delivers
  // the messages other threads and programs sent to the thread's windows, and nothing else: no posted
  // message or input is looked at or taken, so no message hook runs. True when one was delivered.
  virtual bool AnswerSentMessages() = 0;
  // PeekMessageW for any window of the thread, WM_KEYDOWN to WM_CHAR, PM_NOREMOVE: the first key
  // message waiting, into first, left in the queue; false when none waits.
  virtual bool PeekKeyMessage(ThreadMessage& first) = 0;
  // PeekMessageW for any window of the thread, WM_KEYDOWN to WM_CHAR, PM_REMOVE: takes the first key
  // message waiting out of the queue, undispatched; false when none waits.
  virtual bool RemoveKeyMessage() = 0;
  // RedrawWindow(GetAncestor(window, GA_ROOT), no rectangle, no region, RDW_UPDATENOW |
  // RDW_ALLCHILDREN): paints now, through WM_PAINT sent to each window procedure, whatever waits to be
  // painted in the top-level window that window belongs to and in all its children.
  virtual void PaintTopLevelNow(WindowHandle window) = 0;
  // TranslateMessage, then DispatchMessageW, for a message PeekMessageW took.
  virtual void TranslateAndDispatchMessageW(const ThreadMessage& taken) = 0;
  // MsgWaitForMultipleObjectsEx on no handles for up to milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE:
  // true as soon as input or a message waits in the thread's queue, false when the time ran out.
  virtual bool WaitForInput(std::uint32_t milliseconds) = 0;
  // PostQuitMessage.
  virtual void PostQuitMessage(int exitCode) = 0;
  // GetTickCount64: milliseconds since the system started, never going back; long work reads it to
  // pace what it does besides its work (progress, the debug window, answering the queue).
  virtual std::uint64_t TickCount() = 0;
};

// Key states, and which thread the keyboard's input goes to (USER32).
class KeyboardService {
 public:
  virtual ~KeyboardService() = default;
  // GetKeyState: bit 15 set while the key is down, bit 0 toggled at each press. The state is the
  // thread's: it changes only as the thread retrieves the key's messages from its queue.
  virtual std::uint16_t GetKeyState(int virtualKey) = 0;
  // GetAsyncKeyState: bit 15 set while the key is down on the keyboard at the moment of the call,
  // whichever window or program has the keyboard; 0 when the system refuses to tell (another desktop
  // is active). The other bits mean nothing reliable.
  virtual std::uint16_t GetAsyncKeyState(int virtualKey) = 0;
  // GetForegroundWindow: the window the user works in, whose thread gets the keyboard's input; None
  // while none is (the foreground is changing).
  virtual WindowHandle GetForegroundWindow() = 0;
  // GetWindowThreadProcessId without the process: the id of the thread that made window, 0 when there
  // is no such window.
  virtual std::uint32_t GetWindowThreadId(WindowHandle window) = 0;
};

// Global memory (KERNEL32), the clipboard (USER32) and the wait between two tries to open it.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // GlobalAlloc: None on failure.
  virtual MemoryHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) = 0;
  // GlobalLock: the block's address, or null on failure.
  virtual void* GlobalLock(MemoryHandle block) = 0;
  // GlobalUnlock.
  virtual void GlobalUnlock(MemoryHandle block) = 0;
  // GlobalFree.
  virtual void GlobalFree(MemoryHandle block) = 0;
  // OpenClipboard for owner, a window of this thread: true when the clipboard is now open for it.
  virtual bool OpenClipboard(WindowHandle owner) = 0;
  // EmptyClipboard: true on success; the window the clipboard was opened for owns it now.
  virtual bool EmptyClipboard() = 0;
  // SetClipboardData: true when the system took the block (it then owns it).
  virtual bool SetClipboardData(std::uint32_t format, MemoryHandle block) = 0;
  // CloseClipboard.
  virtual void CloseClipboard() = 0;
  // Sleep: returns after milliseconds, without looking at the thread's queue.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// Debugger output (KERNEL32).
class DebugOutputService {
 public:
  virtual ~DebugOutputService() = default;
  // OutputDebugStringW.
  virtual void OutputDebugStringW(const wchar_t* text) = 0;
};

// The module's resources and the message box (USER32).
class ModuleService {
 public:
  virtual ~ModuleService() = default;
  // The module instance handle of the library the plug-in is running in.
  virtual ModuleHandle ModuleInstance() = 0;
  // LoadStringW into a buffer of size characters, size at least 2: copies the string resource, cut to
  // size - 1 characters and terminated; answers the number of characters copied, 0 when there is no
  // such string (the buffer is then not always written).
  virtual int LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) = 0;
  // MessageBoxW: the button chosen (IDYES 6, IDNO 7, ...), 0 when the box could not be shown.
  virtual int MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                          std::uint32_t type) = 0;
};

// Everything the plug-in asks of the system. The services of their own header are virtual bases, so
// that an implementation can be put together from one class per concern.
class Platform : public MessageService,
                 public KeyboardService,
                 public ClipboardService,
                 public DebugOutputService,
                 public ModuleService,
                 public virtual CodePageService,
                 public virtual FileService,
                 public virtual WindowService,
                 public virtual MenuService,
                 public virtual DebugWindowService,
                 public virtual LockService,
                 public virtual ThreadService {};

}  // namespace wordpluck
