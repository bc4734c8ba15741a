// The seam implemented over Win32: each method forwards to the system call it names.
#pragma once

#include "platform/Platform.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Menus.h"
#include "platform/win32/Win32Windows.h"

namespace wordpluck::win32 {

class Win32Platform final : public Platform,
                            public Win32Files,
                            public Win32Windows,
                            public Win32Menus,
                            public Win32Console {
 public:
  std::intptr_t SendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
  bool PeekMessageA() override;
  bool WaitForInput(std::uint32_t milliseconds) override;
  bool GetAndDispatchMessage(int& exitCode) override;
  void PostQuitMessage(int exitCode) override;

  std::uint16_t GetKeyState(int virtualKey) override;

  MemoryHandle GlobalAlloc(std::uint32_t flags, std::size_t bytes) override;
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
  int LoadStringA(ModuleHandle module, std::uint32_t id, char* buffer, int size) override;
  int LoadStringW(ModuleHandle module, std::uint32_t id, wchar_t* buffer, int size) override;
  int MessageBoxW(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                  std::uint32_t type) override;
  void SelectUserCtypeLocale() override;
};

}  // namespace wordpluck::win32
