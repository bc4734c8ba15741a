// The debug window of the Win32 adapter as a user meets it: a top-level window whose read-only text
// shows the trace black on light grey in a fixed-pitch font sized for the DPI, scrolled to its
// end, that the user can select and copy from but not change; closed with Alt+F4 it only hides;
// moved to a monitor of another DPI it takes the size and font of that DPI; destroyed, it takes its
// font and its window class with it; abandoned from another thread, nothing of it calls this code.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kit/DebugWindowProbe.h"
#include "kit/PopupMenuDriver.h"
#include "platform/win32/Win32DebugText.h"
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

TEST_F(DebugWindowAdapter, TopLevelWindowWithItsTextFillingItsClientArea) {
  EXPECT_EQ(GetAncestor(frame_, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(frame_, GW_OWNER), nullptr) << "unowned, so the taskbar shows it";
  EXPECT_NE(GetWindowLongW(frame_, GWL_STYLE) & WS_SYSMENU, 0);
  wchar_t className[32] = {};
  GetClassNameW(text_, className, 32);
  EXPECT_EQ(std::wstring(className), DebugText::kClassName);
  const LONG style = GetWindowLongW(text_, GWL_STYLE);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_NE(style & WS_HSCROLL, 0);

  EXPECT_TRUE(SetWindowPos(frame_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER));
  RECT client{};
  RECT text{};
  GetClientRect(frame_, &client);
  GetClientRect(text_, &text);
  RECT outer{};
  GetWindowRect(text_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right) << "the text follows the window's size";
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
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"sel(0x01)[7:0]\r\n"));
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

// With the caret at the end, the view follows the newest line, past a drop of old lines too; with the
// caret on an earlier line, the view stays on the text it showed, moved up by the lines dropped.
TEST_F(DebugWindowAdapter, ViewFollowsTheEndOnlyWithTheCaretThere) {
  std::wstring lines;
  for (int i = 0; i < 300; ++i) lines += L"line " + std::to_wstring(i) + L"\r\n";
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, lines.c_str()));
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"newest"));
  EXPECT_EQ(SendMessageW(text_, EM_GETLINECOUNT, 0, 0), 301);
  EXPECT_GT(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 250) << "the window shows the oldest lines";
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 8, L"\r\nmore"));  // "line 0\r\n" goes
  EXPECT_GT(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 250);

  // The user scrolls up to line 100 and puts the caret there.
  const auto lineStart = static_cast<DWORD>(SendMessageW(text_, EM_LINEINDEX, 99, 0));  // "line 100"
  SendMessageW(text_, EM_SETSEL, lineStart, lineStart);
  SendMessageW(text_, EM_LINESCROLL, 0, 99 - SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_EQ(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 99);
  std::wstring dropped;
  for (int i = 1; i < 11; ++i) dropped += L"line " + std::to_wstring(i) + L"\r\n";
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, dropped.size(), lines.c_str()));
  EXPECT_EQ(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 89) << "the view left its text";
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, lineStart - dropped.size());
  EXPECT_EQ(end, start);
}

// An update draws nothing itself: the text is drawn at the next paint, only the lines in sight.
TEST_F(DebugWindowAdapter, UpdateIsDrawnAtTheNextPaint) {
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"a\r\n"));
  UpdateWindow(text_);
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"b\r\n"));
  EXPECT_TRUE(GetUpdateRect(text_, nullptr, FALSE)) << "the change will not be drawn";
  UpdateWindow(text_);
  EXPECT_FALSE(GetUpdateRect(text_, nullptr, FALSE));
}

// The mouse selects from where the button goes down to where it comes up; Ctrl+C copies; Ctrl+A
// selects all; the wheel scrolls.
TEST_F(DebugWindowAdapter, MouseSelectsKeysCopyAndTheWheelScrolls) {
  std::wstring lines;
  for (int i = 0; i < 100; ++i) lines += L"line " + std::to_wstring(i) + L"\r\n";
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, SIZE_MAX, lines.c_str()));
  SendMessageW(text_, EM_LINESCROLL, 0, -1000);
  ASSERT_EQ(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  HDC dc = GetDC(text_);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(text_, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(text_, dc);
  const int row = metrics.tmHeight + metrics.tmExternalLeading;
  const int column = metrics.tmAveCharWidth;
  // From the start of "line 1" to after its "1".
  SendMessageW(text_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, row + row / 2));
  SendMessageW(text_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6 * column + 1, row + row / 2));
  SendMessageW(text_, WM_LBUTTONUP, 0, MAKELPARAM(6 * column + 1, row + row / 2));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(lines.substr(start, end - start), L"line 1");

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(text_, WM_KEYDOWN, 'C', 0);
  ASSERT_TRUE(OpenClipboard(frame_));
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"(none)";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, L"line 1");
  SendMessageW(text_, WM_KEYDOWN, 'A', 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, lines.size());

  SendMessageW(text_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(SendMessageW(text_, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

std::wstring ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return L"(not opened)";
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"(none)";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  return copied;
}

// The right-click menu copies the selection and selects all.
TEST_F(DebugWindowAdapter, RightClickMenuCopiesAndSelectsAll) {
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"sel(0x01)[7:0]\r\n"));
  SendMessageW(text_, EM_SETSEL, 0, 9);
  {
    e2e::PopupMenuDriver driver(text_, e2e::PopupMenuDriver::Choose(1));
    SendMessageW(text_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text_), -1);
    ASSERT_EQ(driver.menusSeen(), 1);
  }
  EXPECT_EQ(ClipboardText(frame_), L"sel(0x01)");
  {
    e2e::PopupMenuDriver driver(text_, e2e::PopupMenuDriver::Choose(2));
    SendMessageW(text_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(text_), -1);
  }
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 16u);
}

TEST_F(DebugWindowAdapter, AltF4OnlyHidesTheWindow) {
  ASSERT_TRUE(adapter_.UpdateDebugText(window_, 0, L"kept\r\n"));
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
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), DebugText::kClassName, &info))
      << "the text's class is still registered";
}

LONG FontHeight(HWND text) {
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// Made at the system's DPI (96 under Xvfb) with the 10-point font of that DPI and its size; moved to a
// monitor of 144 dots an inch (WM_DPICHANGED, with the rectangle the system suggests), it takes the
// font of that DPI and the rectangle, and its old font is deleted.
TEST_F(DebugWindowAdapter, SizeAndFontFollowTheDpiOfTheMonitor) {
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(FontHeight(text_), -MulDiv(Win32DebugWindow::kFontPoints, systemDpi, 72));
  RECT frame{};
  GetWindowRect(frame_, &frame);
  EXPECT_EQ(frame.right - frame.left, MulDiv(Win32DebugWindow::kWidth, systemDpi, 96));
  EXPECT_EQ(frame.bottom - frame.top, MulDiv(Win32DebugWindow::kHeight, systemDpi, 96));

  const auto oldFont = reinterpret_cast<HGDIOBJ>(SendMessageW(text_, WM_GETFONT, 0, 0));
  RECT suggested = {40, 30, 40 + 900, 30 + 600};  // within the 1024 x 768 screen of the tests
  constexpr UINT kDpiChanged = 0x02E0;            // WM_DPICHANGED
  SendMessageW(frame_, kDpiChanged, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

  EXPECT_EQ(FontHeight(text_), -20);
  GetWindowRect(frame_, &frame);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
  EXPECT_EQ(frame.right - frame.left, 900);
  EXPECT_EQ(frame.bottom - frame.top, 600);
  EXPECT_EQ(GetObjectType(oldFont), 0u) << "the old font was not deleted";
  RECT client{};
  RECT outer{};
  GetClientRect(frame_, &client);
  GetWindowRect(text_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right) << "the text follows the new size";
}

struct AbandonCall {
  Win32DebugWindow* adapter;
  WindowHandle window;
  bool ofThisThread;
};

DWORD WINAPI AbandonOnThisThread(void* parameter) {
  auto& call = *static_cast<AbandonCall*>(parameter);
  call.ofThisThread = call.adapter->IsDebugWindowOfThisThread(call.window);
  call.adapter->AbandonDebugWindow(call.window);
  return 0;
}

// The class holds the system's procedure, and the window gets this code's only once made; abandoned
// from another thread, the window holds the system's procedure again and goes when its own thread
// reads its queue, so that nothing of an unloaded library is ever called.
TEST_F(DebugWindowAdapter, AbandonedFromAnotherThreadTheWindowCallsNothingOfOurs) {
  WNDCLASSEXW info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32DebugWindow::kClassName, &info));
  EXPECT_EQ(info.lpfnWndProc, &DefWindowProcW) << "the class calls this code";
  EXPECT_NE(GetWindowLongPtrW(frame_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcW));

  AbandonCall call{&adapter_, window_, true};
  const HANDLE thread = CreateThread(nullptr, 0, &AbandonOnThisThread, &call, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_FALSE(call.ofThisThread);
  EXPECT_TRUE(adapter_.IsDebugWindowOfThisThread(window_));

  ASSERT_TRUE(IsWindow(frame_)) << "only its own thread can destroy it";
  EXPECT_EQ(GetWindowLongPtrW(frame_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  EXPECT_EQ(GetWindowLongPtrW(text_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  SendMessageW(frame_, WM_SETTINGCHANGE, 0, 0);
  SendMessageW(text_, WM_PAINT, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(frame_)) << "the window's thread did not destroy it";
  window_ = WindowHandle::None;
  UnregisterClassW(Win32DebugWindow::kClassName, GetModuleHandleW(nullptr));
  UnregisterClassW(DebugText::kClassName, GetModuleHandleW(nullptr));
}

}  // namespace
}  // namespace wordpluck::win32
