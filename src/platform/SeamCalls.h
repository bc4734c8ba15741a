// Every method of the seam once, by service, with what it answers when the system refuses it: the
// list that the tests' recording and fault layer, their call names and their forwarding platform are
// made from. The core never includes it; it reads as a second index of Platform.h and the service
// headers, and a method missing here fails the build of every layer over the seam.
//
// FAULT(Result, Name, (parameters), (arguments), failure, when) is a call the system can refuse: an
// allocation, an open, a read, a host message. failure is what the call answers then; when says what
// a refused call leaves: SKIPPED, nothing (the system did not do it), or MADE, what the call did
// stands and only its answer is the failure (fclose closes its stream whether or not it could write
// what the stream held).
// CALL(Result, Name, (parameters), (arguments)) is one that cannot fail, or whose failure nobody can
// see: a release, a close (but a stream's), a key or queue state, a window's state flags, a
// conversion.
//
// A new method of the seam is its declaration in its service's header, one line here, and its
// answer in the fake and in the Win32 adapter.
#pragma once

#include <utility>

#include "platform/Platform.h"

// clang-format off

#define WORDPLUCK_SEAM_MESSAGE_CALLS(FAULT, CALL)                                                          \
  FAULT(std::intptr_t, SendMessageA,                                                                       \
        (WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam),          \
        (window, message, wParam, lParam), 0, SKIPPED)                                                     \
  CALL(bool, PeekMessageW, (ThreadMessage & taken), (taken))                                               \
  CALL(bool, AnswerSentMessages, (), ())                                                                   \
  CALL(bool, PeekKeyMessage, (ThreadMessage & first), (first))                                             \
  CALL(bool, RemoveKeyMessage, (), ())                                                                     \
  CALL(void, PaintTopLevelNow, (WindowHandle window), (window))                                            \
  CALL(void, TranslateAndDispatchMessageW, (const ThreadMessage& taken), (taken))                          \
  FAULT(bool, WaitForInput, (std::uint32_t milliseconds), (milliseconds), false, SKIPPED)                  \
  CALL(void, PostQuitMessage, (int exitCode), (exitCode))                                                  \
  CALL(std::uint64_t, TickCount, (), ())

#define WORDPLUCK_SEAM_KEYBOARD_CALLS(FAULT, CALL)                                                         \
  CALL(std::uint16_t, GetKeyState, (int virtualKey), (virtualKey))                                         \
  CALL(std::uint16_t, GetAsyncKeyState, (int virtualKey), (virtualKey))                                    \
  CALL(WindowHandle, GetForegroundWindow, (), ())                                                          \
  CALL(std::uint32_t, GetWindowThreadId, (WindowHandle window), (window))

#define WORDPLUCK_SEAM_CLIPBOARD_CALLS(FAULT, CALL)                                                        \
  FAULT(MemoryHandle, GlobalAlloc, (std::uint32_t flags, std::size_t bytes), (flags, bytes),                \
        MemoryHandle::None, SKIPPED)                                                                       \
  FAULT(void*, GlobalLock, (MemoryHandle block), (block), nullptr, SKIPPED)                                \
  CALL(void, GlobalUnlock, (MemoryHandle block), (block))                                                  \
  CALL(void, GlobalFree, (MemoryHandle block), (block))                                                    \
  FAULT(bool, OpenClipboard, (WindowHandle owner), (owner), false, SKIPPED)                                \
  FAULT(bool, EmptyClipboard, (), (), false, SKIPPED)                                                      \
  FAULT(bool, SetClipboardData, (std::uint32_t format, MemoryHandle block), (format, block), false,        \
        SKIPPED)                                                                                           \
  CALL(void, CloseClipboard, (), ())                                                                       \
  CALL(void, Sleep, (std::uint32_t milliseconds), (milliseconds))

#define WORDPLUCK_SEAM_DEBUG_OUTPUT_CALLS(FAULT, CALL)                                                     \
  CALL(void, OutputDebugStringW, (const wchar_t* text), (text))

#define WORDPLUCK_SEAM_MODULE_CALLS(FAULT, CALL)                                                           \
  CALL(ModuleHandle, ModuleInstance, (), ())                                                               \
  FAULT(int, LoadStringW, (ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size),              \
        (module, id, buffer, size), 0, SKIPPED)                                                            \
  FAULT(int, MessageBoxW,                                                                                  \
        (WindowHandle owner, const wchar_t* text, const wchar_t* caption, std::uint32_t type),              \
        (owner, text, caption, type), 0, SKIPPED)

#define WORDPLUCK_SEAM_CODE_PAGE_CALLS(FAULT, CALL)                                                        \
  CALL(std::uint32_t, AnsiCodePage, (), ())                                                                \
  CALL(int, WideToAnsi,                                                                                    \
       (std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size, bool* usedDefault),   \
       (flags, text, length, buffer, size, usedDefault))                                                   \
  CALL(int, AnsiToWide, (std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size),    \
       (flags, text, length, buffer, size))

#define WORDPLUCK_SEAM_FILE_CALLS(FAULT, CALL)                                                             \
  FAULT(FindHandle, FindFirstFileExW, (const std::wstring& pattern, DirectoryEntry& entry),                \
        (pattern, entry), FindHandle::Invalid, SKIPPED)                                                    \
  FAULT(bool, FindNextFileW, (FindHandle search, DirectoryEntry& entry), (search, entry), false, SKIPPED)  \
  CALL(void, FindClose, (FindHandle search), (search))                                                     \
  FAULT(bool, FileExists, (const std::wstring& name), (name), false, SKIPPED)                              \
  FAULT(StreamHandle, OpenStream, (const std::wstring& name, const wchar_t* mode), (name, mode),           \
        StreamHandle::None, SKIPPED)                                                                       \
  FAULT(StreamHandle, CreateNewStream, (const std::wstring& name, const wchar_t* mode), (name, mode),      \
        StreamHandle::None, SKIPPED)                                                                       \
  FAULT(bool, ReadLine, (StreamHandle stream, char* buffer, int count), (stream, buffer, count), false,    \
        SKIPPED)                                                                                           \
  FAULT(int, ReadBytes, (StreamHandle stream, char* buffer, int count), (stream, buffer, count), -1,        \
        SKIPPED)                                                                                           \
  FAULT(bool, WriteText, (StreamHandle stream, const char* text), (stream, text), false, SKIPPED)          \
  FAULT(bool, CloseStream, (StreamHandle stream), (stream), false, MADE)                                   \
  FAULT(bool, RemoveFile, (const std::wstring& name), (name), false, SKIPPED)

#define WORDPLUCK_SEAM_WINDOW_CALLS(FAULT, CALL)                                                           \
  FAULT(WindowHandle, GetParent, (WindowHandle window), (window), WindowHandle::None, SKIPPED)             \
  FAULT(void, EnumChildWindows, (WindowHandle parent, const std::function<bool(WindowHandle)>& visit),     \
        (parent, visit), void(), SKIPPED)                                                                  \
  FAULT(int, GetWindowTextTimeout, (WindowHandle window, wchar_t* text, int count, std::uint32_t milliseconds), \
        (window, text, count, milliseconds), -1, SKIPPED)                                                  \
  FAULT(int, GetClassNameW, (WindowHandle window, wchar_t* name, int count), (window, name, count), 0,     \
        SKIPPED)                                                                                           \
  FAULT(WindowHandle, GetOwner, (WindowHandle window), (window), WindowHandle::None, SKIPPED)              \
  CALL(bool, IsWindowUnicode, (WindowHandle window), (window))                                             \
  CALL(bool, IsWindowVisible, (WindowHandle window), (window))                                             \
  CALL(bool, IsWindowEnabled, (WindowHandle window), (window))                                             \
  CALL(bool, IsIconic, (WindowHandle window), (window))                                                    \
  CALL(bool, IsZoomed, (WindowHandle window), (window))                                                    \
  CALL(bool, IsWindow, (WindowHandle window), (window))                                                    \
  FAULT(bool, GetWindowRect, (WindowHandle window, ScreenRect& rect), (window, rect), false, SKIPPED)

#define WORDPLUCK_SEAM_MENU_CALLS(FAULT, CALL)                                                             \
  FAULT(MenuHandle, CreatePopupMenu, (), (), MenuHandle::None, SKIPPED)                                    \
  FAULT(bool, InsertMenuItemA, (MenuHandle menu, std::uint32_t position, std::uint32_t id, const char* text), \
        (menu, position, id, text), false, SKIPPED)                                                        \
  FAULT(bool, InsertSeparator, (MenuHandle menu, std::uint32_t position), (menu, position), false, SKIPPED) \
  FAULT(std::int32_t, CheckMenuItem, (MenuHandle menu, std::uint32_t id, std::uint32_t check),             \
        (menu, id, check), -1, SKIPPED)                                                                    \
  FAULT(std::int32_t, TrackPopupMenuEx, (MenuHandle menu, ScreenPoint at, WindowHandle owner),             \
        (menu, at, owner), 0, SKIPPED)                                                                     \
  CALL(void, DestroyMenu, (MenuHandle menu), (menu))                                                       \
  FAULT(bool, GetCursorPos, (ScreenPoint & at), (at), false, SKIPPED)                                      \
  FAULT(WindowHandle, GetRootWindow, (WindowHandle window), (window), WindowHandle::None, SKIPPED)         \
  FAULT(bool, SetForegroundWindow, (WindowHandle window), (window), false, SKIPPED)                        \
  FAULT(bool, PostNullMessage, (WindowHandle window), (window), false, SKIPPED)

#define WORDPLUCK_SEAM_DEBUG_WINDOW_CALLS(FAULT, CALL)                                                     \
  FAULT(WindowHandle, CreateDebugWindow, (const wchar_t* title, DebugWindowRows& rows), (title, rows),      \
        WindowHandle::None, SKIPPED)                                                                       \
  CALL(void, ShowDebugWindow, (WindowHandle window), (window))                                             \
  CALL(void, HideDebugWindow, (WindowHandle window), (window))                                             \
  CALL(bool, IsDebugWindowShown, (WindowHandle window), (window))                                          \
  FAULT(bool, UpdateDebugRows, (WindowHandle window, std::size_t dropped, std::size_t rows),               \
        (window, dropped, rows), false, SKIPPED)                                                           \
  CALL(bool, IsDebugWindowOfThisThread, (WindowHandle window), (window))                                   \
  CALL(bool, IsDebugWindowOfThreadOf, (WindowHandle window, WindowHandle other), (window, other))          \
  CALL(void, DestroyDebugWindow, (WindowHandle window), (window))                                          \
  CALL(void, AbandonDebugWindow, (WindowHandle window), (window))

#define WORDPLUCK_SEAM_LOCK_CALLS(FAULT, CALL)                                                             \
  FAULT(LockHandle, CreateLock, (), (), LockHandle::None, SKIPPED)                                         \
  CALL(void, AcquireLock, (LockHandle lock), (lock))                                                       \
  CALL(void, ReleaseLock, (LockHandle lock), (lock))                                                       \
  CALL(void, DestroyLock, (LockHandle lock), (lock))

#define WORDPLUCK_SEAM_THREAD_CALLS(FAULT, CALL)                                                           \
  FAULT(ThreadHandle, StartLibraryThread, (std::function<void()> work), (std::move(work)),                 \
        ThreadHandle::None, SKIPPED)                                                                       \
  CALL(void, CancelSynchronousIo, (ThreadHandle thread), (thread))                                         \
  CALL(void, CloseThread, (ThreadHandle thread), (thread))                                                 \
  FAULT(SyncHandle, CreateEventW, (), (), SyncHandle::None, SKIPPED)                                       \
  CALL(void, SetEvent, (SyncHandle event), (event))                                                        \
  FAULT(SyncHandle, CreateSemaphoreW, (std::int32_t maximum), (maximum), SyncHandle::None, SKIPPED)        \
  CALL(void, ReleaseSemaphore, (SyncHandle semaphore, std::int32_t count), (semaphore, count))             \
  CALL(void, WaitForObject, (SyncHandle object), (object))                                                 \
  CALL(WaitEnd, WaitForObjectOrSentMessage, (SyncHandle object, std::uint32_t milliseconds),               \
       (object, milliseconds))                                                                             \
  CALL(void, CloseObject, (SyncHandle object), (object))

// The services of Platform, each with its list.
#define WORDPLUCK_SEAM_SERVICES(SERVICE)                                                                   \
  SERVICE(MessageService, WORDPLUCK_SEAM_MESSAGE_CALLS)                                                    \
  SERVICE(KeyboardService, WORDPLUCK_SEAM_KEYBOARD_CALLS)                                                  \
  SERVICE(ClipboardService, WORDPLUCK_SEAM_CLIPBOARD_CALLS)                                                \
  SERVICE(DebugOutputService, WORDPLUCK_SEAM_DEBUG_OUTPUT_CALLS)                                           \
  SERVICE(ModuleService, WORDPLUCK_SEAM_MODULE_CALLS)                                                      \
  SERVICE(CodePageService, WORDPLUCK_SEAM_CODE_PAGE_CALLS)                                                 \
  SERVICE(FileService, WORDPLUCK_SEAM_FILE_CALLS)                                                          \
  SERVICE(WindowService, WORDPLUCK_SEAM_WINDOW_CALLS)                                                      \
  SERVICE(MenuService, WORDPLUCK_SEAM_MENU_CALLS)                                                          \
  SERVICE(DebugWindowService, WORDPLUCK_SEAM_DEBUG_WINDOW_CALLS)                                           \
  SERVICE(LockService, WORDPLUCK_SEAM_LOCK_CALLS)                                                          \
  SERVICE(ThreadService, WORDPLUCK_SEAM_THREAD_CALLS)

// Every method of the seam, service by service.
#define WORDPLUCK_SEAM_CALLS(FAULT, CALL)                                                                  \
  WORDPLUCK_SEAM_MESSAGE_CALLS(FAULT, CALL)                                                                \
  WORDPLUCK_SEAM_KEYBOARD_CALLS(FAULT, CALL)                                                               \
  WORDPLUCK_SEAM_CLIPBOARD_CALLS(FAULT, CALL)                                                              \
  WORDPLUCK_SEAM_DEBUG_OUTPUT_CALLS(FAULT, CALL)                                                           \
  WORDPLUCK_SEAM_MODULE_CALLS(FAULT, CALL)                                                                 \
  WORDPLUCK_SEAM_CODE_PAGE_CALLS(FAULT, CALL)                                                              \
  WORDPLUCK_SEAM_FILE_CALLS(FAULT, CALL)                                                                   \
  WORDPLUCK_SEAM_WINDOW_CALLS(FAULT, CALL)                                                                 \
  WORDPLUCK_SEAM_MENU_CALLS(FAULT, CALL)                                                                   \
  WORDPLUCK_SEAM_DEBUG_WINDOW_CALLS(FAULT, CALL)                                                           \
  WORDPLUCK_SEAM_LOCK_CALLS(FAULT, CALL)                                                                   \
  WORDPLUCK_SEAM_THREAD_CALLS(FAULT, CALL)

// clang-format on
