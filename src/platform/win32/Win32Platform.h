// The seam implemented over Win32: each method forwards to the system call it names.
#pragma once

#include "platform/Platform.h"
#include "platform/win32/Win32DebugWindow.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Menus.h"
#include "platform/win32/Win32Threads.h"
#include "platform/win32/Win32Windows.h"

namespace wordpluck::win32 {

// Joins the Win32 adapters into one object usable as a Platform. Files, windows, menus, the debug
// window and threads come from the bases; messages, keys, the clipboard, resources and code page
// conversion are added here. The only state declared here is the module handle, set at
// construction and not changed afterwards.
class Win32Platform final : public Platform,
                            public Win32Files,
                            public Win32Windows,
                            public Win32Menus,
                            public Win32DebugWindow,
                            public Win32Threads {
 public:
  // module is the library's instance handle, which ModuleInstance answers.
  explicit Win32Platform(ModuleHandle module = ModuleHandle::None) : module_(module) {}

  std::intptr_t SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
  bool PeekMessageW(ThreadMessage& taken) override;
  bool AnswerSentMessages() override;
  // Leaves the message queued, so repeated calls can report the same one until RemoveKeyMessage or
  // another taking peek removes it.
  bool PeekKeyMessage(ThreadMessage& first) override;
  bool RemoveKeyMessage() override;
  void PaintTopLevelNow(WindowHandle window) override;
  void TranslateAndDispatchMessageW(const ThreadMessage& taken) override;
  bool WaitForInput(std::uint32_t milliseconds) override;
  void PostQuitMessage(int exitCode) override;
  // Milliseconds since the system started, in 64 bits, so differences do not suffer the 32-bit
  // wrap after about 49.7 days.
  std::uint64_t TickCount() override;

  std::uint16_t GetKeyState(int virtualKey) override;
  // Reads the key as it is now, while GetKeyState follows the keyboard messages this thread has
  // already taken from its queue.
  std::uint16_t GetAsyncKeyState(int virtualKey) override;
  WindowHandle GetForegroundWindow() override;
  std::uint32_t GetWindowThreadId(WindowHandle window) override;

  MemoryHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) override;
  // The pointer holds until the matching GlobalUnlock; a null result means the lock failed.
  void* GlobalLock(MemoryHandle block) override;
  void GlobalUnlock(MemoryHandle block) override;
  void GlobalFree(MemoryHandle block) override;
  bool OpenClipboard(WindowHandle owner) override;
  bool EmptyClipboard() override;
  bool SetClipboardData(std::uint32_t format, MemoryHandle block) override;
  void CloseClipboard() override;
  void Sleep(std::uint32_t milliseconds) override;

  void OutputDebugStringW(const wchar_t* text) override;

  ModuleHandle ModuleInstance() override;
  int LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) override;
  int MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                  std::uint32_t type) override;

  std::uint32_t AnsiCodePage() override;
  int WideToAnsi(std::uint32_t flags, const wchar_t* text, int length, char* buffer, int size,
                 bool* usedDefault) override;
  int AnsiToWide(std::uint32_t flags, const char* text, int length, wchar_t* buffer, int size) override;

 private:
  ModuleHandle module_;
};

}  // namespace wordpluck::win32
