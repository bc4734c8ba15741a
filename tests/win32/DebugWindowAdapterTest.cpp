// The debug window of the Win32 adapter as a user meets it: a top-level window whose read-only edit
// control shows the text black on light grey in a fixed-pitch font, scrolled to its end, that the
// user can select and copy from but not change; closed with Alt+F4 it only hides; destroyed, it takes
// its font and its window class with it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kit/DebugWindowProbe.h"
#include "platform/win32/Win32DebugWindow.h"
#include "winkit/EditLook.h"

namespace wordpluck::win32 {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

// Dispatches what this thread's queue holds, as the editor's message loop would.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class DebugWindowAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = adapter_.CreateDebugWindow(L"Wordpluck DebugWindow");
    ASSERT_NE(window_, WindowHandle::None);
    frame_ = ToHwnd(window_);
    text_ = e2e::DebugWindowTextControl(frame_);
    adapter_.ShowDebugWindow(window_);
    PumpMessages();
  }
  void TearDown() override {
    if (window_ != WindowHandle::None) adapter_.DestroyDebugWindow(window_);
    PumpMessages();
  }

  Win32DebugWindow adapter_;
  WindowHandle window_ = WindowHandle::None;
  HWND frame_ = nullptr;
  HWND text_ = nullptr;
};

TEST_F(DebugWindowAdapter, TopLevelWindowWithAReadOnlyEditFillingItsClientArea) {
  EXPECT_EQ(GetAncestor(frame_, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(frame_, GW_OWNER), nullptr) << "unowned, so the taskbar shows it";
  EXPECT_NE(GetWindowLongW(frame_, GWL_STYLE) & WS_SYSMENU, 0);
  wchar_t className[16] = {};
  GetClassNameW(text_, className, 16);
  EXPECT_EQ(_wcsicmp(className, L"Edit"), 0);
  const LONG style = GetWindowLongW(text_, GWL_STYLE);
  EXPECT_NE(style & ES_READONLY, 0);
  EXPECT_NE(style & ES_MULTILINE, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);

  EXPECT_TRUE(SetWindowPos(frame_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER));
  RECT client{};
  RECT text{};
  GetClientRect(frame_, &client);
  GetClientRect(text_, &text);
  RECT outer{};
  GetWindowRect(text_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right) << "the edit control follows the window's size";
  EXPECT_EQ(outer.bottom - outer.top, client.bottom);
}

TEST_F(DebugWindowAdapter, BlackOnLightGreyInAFixedPitchFont) {
  const testing::EditLook look = testing::ReadEditLook(frame_, text_);

  EXPECT_EQ(look.ink, RGB(0, 0, 0));
  EXPECT_EQ(look.paper, RGB(192, 192, 192));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(look.brush), GetStockObject(LTGRAY_BRUSH)) << "a brush nobody frees";
  ASSERT_NE(look.font, nullptr) << "the control keeps the system's font";
  EXPECT_TRUE(look.fixedPitch);
}

// The user selects and copies, but typing, pasting and cutting change nothing.
TEST_F(DebugWindowAdapter, UserCanCopyTheTextButNotChangeIt) {
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"sel(0x01)[7:0]\r\n"));
  SetFocus(text_);
  PostMessageW(text_, WM_CHAR, L'x', 1);
  PumpMessages();
  SendMessageW(text_, WM_CUT, 0, 0);
  EXPECT_EQ(e2e::DebugWindowText(frame_), L"sel(0x01)[7:0]\r\n");

  SendMessageW(text_, EM_SETSEL, 0, 9);
  SendMessageW(text_, WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(frame_));
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"(none)";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, L"sel(0x01)");
}

// Lines that arrive while the user selects, and old lines dropped before the selection, leave the
// selection on the same text; with no selection the caret follows the end.
TEST_F(DebugWindowAdapter, SelectionTheUserMadeStaysOnItsText) {
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"old\r\nsel(0x01)[7:0]\r\n"));
  SendMessageW(text_, EM_SETSEL, 5, 14);  // "sel(0x01)"
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"newer\r\n"));
  ASSERT_TRUE(adapter_.RemoveLeadingDebugText(window_, 5));  // "old\r\n"
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 9u);

  SendMessageW(text_, EM_SETSEL, 3, 3);  // only the caret
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"newest"));
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const auto length = static_cast<DWORD>(GetWindowTextLengthW(text_));
  EXPECT_EQ(start, length);
  EXPECT_EQ(end, length);
}

// Each append leaves the end in view, as a removal at the front does.
TEST_F(DebugWindowAdapter, NewestLineStaysInView) {
  std::wstring lines;
  for (int i = 0; i < 300; ++i) lines += L"line " + std::to_wstring(i) + L"\r\n";
  ASSERT_TRUE(adapter_.AppendDebugText(window_, lines.c_str()));
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"newest"));
  const auto count = SendMessageW(text_, EM_GETLINECOUNT, 0, 0);
  const auto first = SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_EQ(count, 301);
  EXPECT_GT(first, 250) << "the window shows the oldest lines, not the newest";

  ASSERT_TRUE(adapter_.RemoveLeadingDebugText(window_, 8));  // "line 0\r\n"
  EXPECT_GT(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 250);
}

TEST_F(DebugWindowAdapter, AltF4OnlyHidesTheWindow) {
  ASSERT_TRUE(adapter_.AppendDebugText(window_, L"kept\r\n"));
  SetFocus(text_);
  // Alt held (bit 29, the context code) with F4, as the keyboard reports it to the focused control.
  PostMessageW(text_, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
  PumpMessages();

  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_FALSE(adapter_.IsDebugWindowShown(window_));
  EXPECT_EQ(e2e::DebugWindowText(frame_), L"kept\r\n");
}

TEST_F(DebugWindowAdapter, MinimisedWindowIsShownRestored) {
  ShowWindow(frame_, SW_MINIMIZE);
  adapter_.ShowDebugWindow(window_);
  EXPECT_FALSE(IsIconic(frame_));
  EXPECT_TRUE(adapter_.IsDebugWindowShown(window_));
}

TEST_F(DebugWindowAdapter, DestroyTakesTheFontAndTheWindowClassWithIt) {
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(text_, WM_GETFONT, 0, 0));
  ASSERT_NE(GetObjectType(font), 0u);
  WNDCLASSEXW info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32DebugWindow::kClassName, &info));

  adapter_.DestroyDebugWindow(window_);
  window_ = WindowHandle::None;

  EXPECT_FALSE(IsWindow(frame_));
  EXPECT_EQ(GetObjectType(font), 0u) << "the font was not deleted";
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32DebugWindow::kClassName, &info))
      << "the window class is still registered";
}

}  // namespace
}  // namespace wordpluck::win32
