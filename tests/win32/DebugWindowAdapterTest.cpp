// The debug window of the Win32 adapter as a user meets it, over the plug-in's own store of lines: a
// top-level window whose one child is a virtual list view of the lines, in the system's colours and a
// fixed-pitch font sized for the DPI; the user selects rows with the keyboard or the mouse, in either
// direction, and copies them, CR LF-joined, through the plug-in's clipboard writer, which waits for a
// clipboard another thread holds; the view follows the newest line until the user scrolls away; closed
// with Alt+F4 it only hides; moved to a monitor of another DPI it takes the size and font of that DPI;
// destroyed, it takes its font and its window class with it; abandoned from another thread, nothing of
// it calls this code.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>
#include <vector>

#include "dllkit/DebugWindowProbe.h"
#include "dllkit/PopupMenuDriver.h"
#include "platform/win32/Win32DebugWindow.h"
#include "platform/win32/Win32Platform.h"
#include "support/DebugWindow.h"
#include "winshared/ListLook.h"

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

// Dispatches this thread's messages for about milliseconds, so that input sent through the system
// arrives and is handled.
void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    PumpMessages();
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  PumpMessages();
}

// Keys pressed through the system's input queue, in order: each held key is released after the last.
void PressKeys(const std::vector<WORD>& held, WORD key, int times = 1) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // The arrows and the page keys are the extended ones, not the number pad's, which Shift turns
    // into digits.
    const bool extended =
        vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  };
  for (const WORD vk : held) add(vk, false);
  for (int i = 0; i < times; ++i) {
    add(key, false);
    add(key, true);
  }
  for (const WORD vk : held) add(vk, true);
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
  PumpFor(150);
}

// A left click on a row, through the system's input queue, Shift held or not.
void ClickRow(HWND list, int row, bool shift) {
  RECT bounds{};
  bounds.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)));
  POINT at{bounds.left + 20, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list, &at);
  ASSERT_TRUE(SetCursorPos(at.x, at.y));
  // Past the double-click time since any earlier click, so that this one is a click of its own.
  PumpFor(GetDoubleClickTime() + 50);
  std::vector<INPUT> inputs;
  const auto add = [&inputs](DWORD type, WORD vk, DWORD flags) {
    INPUT input{};
    input.type = type;
    if (type == INPUT_KEYBOARD) {
      input.ki.wVk = vk;
      input.ki.dwFlags = flags;
    } else {
      input.mi.dwFlags = flags;
    }
    inputs.push_back(input);
  };
  if (shift) add(INPUT_KEYBOARD, VK_SHIFT, 0);
  add(INPUT_MOUSE, 0, MOUSEEVENTF_LEFTDOWN);
  add(INPUT_MOUSE, 0, MOUSEEVENTF_LEFTUP);
  if (shift) add(INPUT_KEYBOARD, VK_SHIFT, KEYEVENTF_KEYUP);
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
  PumpFor(150);
}

std::wstring ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return L"(not opened)";
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring copied = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"(none)";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  return copied;
}

void EmptyTheClipboard(HWND owner) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  CloseClipboard();
}

std::wstring Lines(int from, int to) {
  std::wstring text;
  for (int n = from; n < to; ++n) text += L"line " + std::to_wstring(n) + L"\n";
  return text;
}

std::wstring Rows(int from, int to) {
  std::wstring text;
  for (int n = from; n < to; ++n) text += (n > from ? L"\r\n" : L"") + (L"line " + std::to_wstring(n));
  return text;
}

// The plug-in's store of lines over the real adapter, its window shown.
class DebugWindowAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lines_.Show());
    frame_ = dllkit::FindDebugWindow();
    ASSERT_NE(frame_, nullptr);
    window_ = static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(frame_));
    list_ = dllkit::DebugWindowList(frame_);
    PumpMessages();
  }
  void TearDown() override { PumpMessages(); }

  void Write(const std::wstring& text) {
    lines_.Write(text.c_str());
    lines_.Flush();
  }
  // Puts the pointer on the window and the keyboard focus on its list, so that real input reaches it.
  void Focus() {
    SetForegroundWindow(frame_);
    SetFocus(list_);
    RECT client{};
    GetClientRect(list_, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(list_, &middle);
    SetCursorPos(middle.x, middle.y);
    PumpFor(100);
  }

  // The width the list's font draws text at, as the system measures it.
  LONG DrawnWidth(const std::wstring& text) {
    const HDC dc = GetDC(list_);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent));
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    return extent.cx;
  }

  Win32Platform platform_;
  Win32DebugWindow& adapter_ = platform_;
  DebugWindow lines_{platform_, platform_, platform_, platform_};
  WindowHandle window_ = WindowHandle::None;
  HWND frame_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(DebugWindowAdapter, TopLevelWindowWithAVirtualListFillingItsClientArea) {
  EXPECT_EQ(GetAncestor(frame_, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(frame_, GW_OWNER), nullptr) << "unowned, so the taskbar shows it";
  EXPECT_NE(GetWindowLongW(frame_, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_EQ(dllkit::WindowText(frame_), L"Wordpluck DebugWindow");
  wchar_t className[32] = {};
  GetClassNameW(list_, className, 32);
  EXPECT_EQ(std::wstring(className), WC_LISTVIEWW);
  const LONG style = GetWindowLongW(list_, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_NE(style & LVS_OWNERDATA, 0) << "the list holds no text of its own";
  EXPECT_NE(style & LVS_NOCOLUMNHEADER, 0);

  EXPECT_TRUE(SetWindowPos(frame_, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER));
  RECT client{};
  GetClientRect(frame_, &client);
  RECT outer{};
  GetWindowRect(list_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right) << "the list follows the window's size";
  EXPECT_EQ(outer.bottom - outer.top, client.bottom);
}

TEST_F(DebugWindowAdapter, SystemColoursAndAFixedPitchFont) {
  const testing::ListLook look = testing::ReadListLook(list_);
  EXPECT_TRUE(look.SystemColours()) << std::hex << look.ink << " on " << look.paper;
  ASSERT_NE(look.font, nullptr) << "the control keeps the system's font";
  EXPECT_TRUE(look.fixedPitch);
}

// The rows are the lines kept, in order, after the oldest went; a row is the line without its break,
// and the line not ended yet is the last row.
TEST_F(DebugWindowAdapter, RowsAreTheLinesInOrderAfterDrops) {
  Write(Lines(0, 10999));
  EXPECT_EQ(dllkit::DebugWindowRowCount(frame_), 10999u);
  Write(Lines(10999, 11000));
  EXPECT_EQ(dllkit::DebugWindowRowCount(frame_), 10000u) << "the oldest thousand went together";
  Write(Lines(11000, 11500) + L"open");
  ASSERT_EQ(dllkit::DebugWindowRowCount(frame_), 10501u);
  EXPECT_EQ(dllkit::DebugWindowRow(frame_, 0), L"line 1000");
  EXPECT_EQ(dllkit::DebugWindowRow(frame_, 10499), L"line 11499");
  EXPECT_EQ(dllkit::DebugWindowRow(frame_, 10500), L"open");
  Write(L" now ended\r\n");
  EXPECT_EQ(dllkit::DebugWindowRow(frame_, 10500), L"open now ended");
}

// The column is as wide as the widest row as the font draws it, so that the horizontal scroll bar
// reaches the end of a long row of wide characters; a narrower row that comes later keeps the width.
// The column reaches the end of the widest row, whether its characters are wide ones the system
// measures or ASCII ones of the fixed-pitch font, counted by their advance.
TEST_F(DebugWindowAdapter, ColumnIsAsWideAsTheWidestRowItsFontDraws) {
  const std::wstring wide(120, L'\x6F22');  // a CJK ideograph, about twice as wide as a Latin letter
  std::wstring ascii;
  while (ascii.size() < 240) ascii += L"C:\\Wide\\ilj\\";
  for (const std::wstring& row : {ascii, wide}) {
    SCOPED_TRACE(row == wide ? "wide characters" : "ASCII");
    Write(L"short\n" + row + L"\n");
    Write(L"short again\n");
    RECT client{};
    GetClientRect(list_, &client);
    const LONG drawn = DrawnWidth(row);
    ASSERT_GT(drawn, client.right) << "the row fits the view: nothing to scroll to";
    EXPECT_GE(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0), drawn);
  }
}

// Ctrl+A then Ctrl+C copies every row; a block made with Shift+Down, or the same block made upwards
// with Shift+Up or with Shift and a click on an earlier row, copies exactly the same rows.
TEST_F(DebugWindowAdapter, KeyboardAndMouseSelectionsCopyTheSameRowsWhicheverWayTheyWereMade) {
  Write(Lines(0, 20));
  Focus();
  PressKeys({VK_CONTROL}, 'A');
  PressKeys({VK_CONTROL}, 'C');
  EXPECT_EQ(ClipboardText(frame_), Rows(0, 20));

  const struct {
    const char* name;
    int start;
    WORD key;  // 0: Shift and a click on row 2
  } rows[] = {{"Shift+Down", 2, VK_DOWN}, {"Shift+Up", 5, VK_UP}, {"Shift+click upwards", 5, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EmptyTheClipboard(frame_);
    dllkit::SelectDebugWindowRows(frame_, {});
    ClickRow(list_, row.start, false);
    ASSERT_EQ(dllkit::SelectedDebugWindowRows(frame_),
              std::vector<std::size_t>{static_cast<std::size_t>(row.start)});
    if (row.key != 0) {
      PressKeys({VK_SHIFT}, row.key, 3);
    } else {
      ClickRow(list_, 2, true);
    }
    EXPECT_EQ(dllkit::SelectedDebugWindowRows(frame_), (std::vector<std::size_t>{2, 3, 4, 5}));
    PressKeys({VK_CONTROL}, 'C');
    EXPECT_EQ(ClipboardText(frame_), Rows(2, 6));
  }
}

// The right-click menu copies the selection and selects all.
TEST_F(DebugWindowAdapter, RightClickMenuCopiesAndSelectsAll) {
  Write(Lines(0, 3));
  dllkit::SelectDebugWindowRows(frame_, {1});
  {
    dllkit::PopupMenuDriver driver(frame_, dllkit::PopupMenuDriver::Choose(1));
    SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
    ASSERT_EQ(driver.menusSeen(), 1);
  }
  EXPECT_EQ(ClipboardText(frame_), L"line 1");
  {
    dllkit::PopupMenuDriver driver(frame_, dllkit::PopupMenuDriver::Choose(2));
    SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
  }
  EXPECT_EQ(dllkit::SelectedDebugWindowRows(frame_), (std::vector<std::size_t>{0, 1, 2}));
}

// The view shows the newest row while lines come; once the user scrolls up it stays on the rows it
// showed, also when the oldest lines go beneath it.
TEST_F(DebugWindowAdapter, ViewFollowsTheEndUntilTheUserScrollsUp) {
  Write(Lines(0, 1800));
  const auto lastInSight = [this] {
    const std::size_t perPage = static_cast<std::size_t>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    return dllkit::DebugWindowTopRow(frame_) + perPage >= dllkit::DebugWindowRowCount(frame_);
  };
  EXPECT_TRUE(lastInSight());
  Write(Lines(1800, 2000));
  EXPECT_TRUE(lastInSight()) << "the view did not follow the newest line";

  Focus();
  PressKeys({}, VK_PRIOR, 3);  // Page Up moves the focus and the view; it selects the row it lands on
  dllkit::SelectDebugWindowRows(frame_, {});
  const std::size_t top = dllkit::DebugWindowTopRow(frame_);
  ASSERT_FALSE(lastInSight());
  const std::wstring shown = dllkit::DebugWindowRow(frame_, top);
  Write(Lines(2000, 2200));
  EXPECT_EQ(dllkit::DebugWindowTopRow(frame_), top) << "the view moved while the user read";

  Write(Lines(2200, 11000));  // the oldest thousand go
  EXPECT_EQ(dllkit::DebugWindowRow(frame_, dllkit::DebugWindowTopRow(frame_)), shown)
      << "the view left its rows";
}

// Another thread holds the clipboard for 30 ms when the user presses Ctrl+C: the copy waits for it.
DWORD WINAPI HoldClipboard(void* held) {
  if (!OpenClipboard(nullptr)) return 1;
  SetEvent(static_cast<HANDLE>(held));
  Sleep(30);
  CloseClipboard();
  return 0;
}

TEST_F(DebugWindowAdapter, CopyWaitsForAClipboardAnotherThreadHolds) {
  Write(Lines(0, 3));
  dllkit::SelectDebugWindowRows(frame_, {0, 2});
  const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE thread = CreateThread(nullptr, 0, &HoldClipboard, held, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
  EXPECT_FALSE(OpenClipboard(frame_)) << "the clipboard is not held";

  Focus();
  PressKeys({VK_CONTROL}, 'C');

  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  CloseHandle(held);
  EXPECT_EQ(ClipboardText(frame_), L"line 0\r\nline 2");
}

// Rows a screen reader or the list asks for after the lines went, before the window is told: an
// empty text, read from nothing freed.
TEST_F(DebugWindowAdapter, RowDroppedMeanwhileAnswersAnEmptyText) {
  struct Shrinking : DebugWindowRows {
    std::vector<std::wstring> lines{L"a", L"b", L"c", L"d", L"e"};
    std::size_t RowCount() const override { return lines.size(); }
    void CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const override {
      const std::wstring text = row < lines.size() ? lines[row].substr(0, size - 1) : L"";
      text.copy(buffer, text.size());
      buffer[text.size()] = L'\0';
    }
    void CopyRows(WindowHandle, const std::vector<std::size_t>&) override {}
  } rows;
  const WindowHandle window = adapter_.CreateDebugWindow(L"Wordpluck DebugWindow", rows);
  ASSERT_NE(window, WindowHandle::None);
  ASSERT_TRUE(adapter_.UpdateDebugRows(window, 0, 5));
  rows.lines.resize(2);
  rows.lines.shrink_to_fit();

  EXPECT_EQ(dllkit::DebugWindowRow(ToHwnd(window), 1), L"b");
  EXPECT_EQ(dllkit::DebugWindowRow(ToHwnd(window), 4), L"");
  EXPECT_EQ(dllkit::DebugWindowText(ToHwnd(window)), L"a\r\nb\r\n\r\n\r\n\r\n");
  adapter_.DestroyDebugWindow(window);
  ASSERT_TRUE(lines_.Show()) << "the class goes with the window; the next makes it again";
}

TEST_F(DebugWindowAdapter, AltF4OnlyHidesTheWindow) {
  Write(L"kept\n");
  SetFocus(list_);
  // Alt held (bit 29, the context code) with F4, as the keyboard reports it to the focused control.
  PostMessageW(list_, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
  PumpMessages();

  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_FALSE(adapter_.IsDebugWindowShown(window_));
  EXPECT_EQ(dllkit::DebugWindowText(frame_), L"kept\r\n");
}

TEST_F(DebugWindowAdapter, MinimisedWindowIsShownRestored) {
  ShowWindow(frame_, SW_MINIMIZE);
  adapter_.ShowDebugWindow(window_);
  EXPECT_FALSE(IsIconic(frame_));
  EXPECT_TRUE(adapter_.IsDebugWindowShown(window_));
}

TEST_F(DebugWindowAdapter, DestroyTakesTheFontAndTheWindowClassWithIt) {
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(list_, WM_GETFONT, 0, 0));
  ASSERT_NE(GetObjectType(font), 0u);
  WNDCLASSEXW info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32DebugWindow::kClassName, &info));

  lines_.Release();

  EXPECT_FALSE(IsWindow(frame_));
  EXPECT_EQ(GetObjectType(font), 0u) << "the font was not deleted";
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), Win32DebugWindow::kClassName, &info))
      << "the window class is still registered";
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
  EXPECT_EQ(FontHeight(list_), -MulDiv(Win32DebugWindow::kFontPoints, systemDpi, 72));
  RECT frame{};
  GetWindowRect(frame_, &frame);
  EXPECT_EQ(frame.right - frame.left, MulDiv(Win32DebugWindow::kWidth, systemDpi, 96));
  EXPECT_EQ(frame.bottom - frame.top, MulDiv(Win32DebugWindow::kHeight, systemDpi, 96));

  const auto oldFont = reinterpret_cast<HGDIOBJ>(SendMessageW(list_, WM_GETFONT, 0, 0));
  RECT suggested = {40, 30, 40 + 900, 30 + 600};  // within the 1024 x 768 screen of the tests
  constexpr UINT kDpiChanged = 0x02E0;            // WM_DPICHANGED
  SendMessageW(frame_, kDpiChanged, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

  EXPECT_EQ(FontHeight(list_), -20);
  GetWindowRect(frame_, &frame);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
  EXPECT_EQ(frame.right - frame.left, 900);
  EXPECT_EQ(frame.bottom - frame.top, 600);
  EXPECT_EQ(GetObjectType(oldFont), 0u) << "the old font was not deleted";
  RECT client{};
  RECT outer{};
  GetClientRect(frame_, &client);
  GetWindowRect(list_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right) << "the list follows the new size";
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
  SendMessageW(frame_, WM_SETTINGCHANGE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(frame_)) << "the window's thread did not destroy it";
  UnregisterClassW(Win32DebugWindow::kClassName, GetModuleHandleW(nullptr));
}

}  // namespace
}  // namespace wordpluck::win32
