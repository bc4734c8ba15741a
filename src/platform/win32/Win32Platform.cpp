/*
 * Converts the program's handles and integers to Win32 types, makes the system call and converts
 * the answer back. Queued messages travel as ThreadMessage: PeekMessageW takes one from the queue,
 * and TranslateAndDispatchMessageW rebuilds an MSG from the same fields. The clipboard methods
 * belong in the order open, empty, set, close, with a GlobalAlloc block as the data. The leading
 * :: picks the system function, since the method of the same name would otherwise call itself or
 * fail to match.
 */
#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include "platform/win32/HandleCast.h"

namespace wordpluck::win32 {

std::intptr_t Win32Platform::SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
  return ::SendMessageA(ToNative<HWND>(window), message, wParam, lParam);
}

// Fill copies message numbers unchanged, so the seam's constant must equal the system's; a
// difference stops the build.
static_assert(kQuitMessage == WM_QUIT);

namespace {
void Fill(const MSG& msg, ThreadMessage& into) {
  into.window = FromNative<WindowHandle>(msg.hwnd);
  into.message = msg.message;
  into.wParam = msg.wParam;
  into.lParam = msg.lParam;
  into.time = msg.time;
  into.x = msg.pt.x;
  into.y = msg.pt.y;
}
}  // namespace

bool Win32Platform::PeekMessageW(ThreadMessage& taken) {
  MSG msg;
  // The null window admits messages for any window of the calling thread and those posted to the
  // thread itself. WM_QUIT comes back as an ordinary message with a true result, so the caller has
  // to look for it. On an empty queue taken keeps its old contents.
  if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) == FALSE) return false;
  Fill(msg, taken);
  return true;
}

bool Win32Platform::AnswerSentMessages() {
  MSG msg;
  // The work happens inside the peek: the system delivers waiting sent messages to their window
  // procedures before it returns, so code of this thread's windows can run here. Posted messages
  // stay queued.
  return ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE) != FALSE;
}

static_assert(kKeyDownMessage == WM_KEYDOWN && kKeyUpMessage == WM_KEYUP && kCharMessage == WM_CHAR);

bool Win32Platform::PeekKeyMessage(ThreadMessage& first) {
  MSG msg;
  // The range is inclusive, 0x100 to 0x102: key down, key up and character, but not system keys,
  // which start at 0x104. Windows lets WM_QUIT through any filter, so first.message needs a check
  // before it is taken for a key.
  if (::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_CHAR, PM_NOREMOVE) == FALSE) return false;
  Fill(msg, first);
  return true;
}

bool Win32Platform::RemoveKeyMessage() {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_CHAR, PM_REMOVE) != FALSE;
}

void Win32Platform::PaintTopLevelNow(WindowHandle window) {
  ::RedrawWindow(::GetAncestor(ToNative<HWND>(window), GA_ROOT), nullptr, nullptr,
                 RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// TranslateMessage posts the character message of a key press to the queue, where a later peek
// finds it; the dispatch runs the window procedure before this returns.
void Win32Platform::TranslateAndDispatchMessageW(const ThreadMessage& taken) {
  MSG msg = {};
  msg.hwnd = ToNative<HWND>(taken.window);
  msg.message = taken.message;
  msg.wParam = taken.wParam;
  msg.lParam = taken.lParam;
  msg.time = taken.time;
  msg.pt.x = taken.x;
  msg.pt.y = taken.y;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

bool Win32Platform::WaitForInput(std::uint32_t milliseconds) {
  // With no handles to wait for, WAIT_OBJECT_0 + 0 means input, so the comparison is true for
  // input and false for a timeout. MWMO_INPUTAVAILABLE also counts input that an earlier peek saw
  // but left queued; without it the wait could sleep over such a message.
  return ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
         WAIT_OBJECT_0;
}

void Win32Platform::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

std::uint64_t Win32Platform::TickCount() { return ::GetTickCount64(); }

std::uint16_t Win32Platform::GetKeyState(int virtualKey) {
  // The sign bit of the SHORT says the key is down. Unsigned, a result of -128 becomes 0xFF80, and
  // a mask of 0x8000 finds that bit without sign extension.
  return static_cast<std::uint16_t>(::GetKeyState(virtualKey));
}

std::uint16_t Win32Platform::GetAsyncKeyState(int virtualKey) {
  return static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
}

WindowHandle Win32Platform::GetForegroundWindow() {
  return FromNative<WindowHandle>(::GetForegroundWindow());
}

std::uint32_t Win32Platform::GetWindowThreadId(WindowHandle window) {
  return ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr);
}

MemoryHandle Win32Platform::GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
  return FromNative<MemoryHandle>(::GlobalAlloc(flags, bytes));
}

void* Win32Platform::GlobalLock(MemoryHandle block) { return ::GlobalLock(ToNative<HGLOBAL>(block)); }

void Win32Platform::GlobalUnlock(MemoryHandle block) { ::GlobalUnlock(ToNative<HGLOBAL>(block)); }

void Win32Platform::GlobalFree(MemoryHandle block) { ::GlobalFree(ToNative<HGLOBAL>(block)); }

bool Win32Platform::OpenClipboard(WindowHandle owner) {
  return ::OpenClipboard(ToNative<HWND>(owner)) != FALSE;
}

bool Win32Platform::EmptyClipboard() { return ::EmptyClipboard() != FALSE; }

bool Win32Platform::SetClipboardData(std::uint32_t format, MemoryHandle block) {
  // After success the system owns the block and the caller must not free it; after false it is
  // still the caller's to free.
  return ::SetClipboardData(format, ToNative<HGLOBAL>(block)) != nullptr;
}

void Win32Platform::CloseClipboard() { ::CloseClipboard(); }

void Win32Platform::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32Platform::OutputDebugStringW(const wchar_t* text) { ::OutputDebugStringW(text); }

ModuleHandle Win32Platform::ModuleInstance() { return module_; }

int Win32Platform::LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) {
  return ::LoadStringW(ToNative<HINSTANCE>(module), id, buffer, size);
}

int Win32Platform::MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                               std::uint32_t type) {
  return ::MessageBoxW(ToNative<HWND>(owner), text, caption, type);
}

std::uint32_t Win32Platform::AnsiCodePage() { return ::GetACP(); }

int Win32Platform::WideToAnsi(std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size,
                              bool* usedDefault) {
  BOOL used = FALSE;
  // A size of 0 writes nothing and returns the bytes needed. A length of -1 converts up to and
  // including the terminator, so L"ab" counts 3 bytes; a result of 0 means failure.
  const int written = ::WideCharToMultiByte(CP_ACP, flags, text, length, buffer, size, nullptr,
                                            usedDefault ? &used : nullptr);
  if (usedDefault != nullptr) *usedDefault = used != FALSE;
  return written;
}

int Win32Platform::AnsiToWide(std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size) {
  return ::MultiByteToWideChar(CP_ACP, flags, text, length, buffer, size);
}

}  // namespace wordpluck::win32
