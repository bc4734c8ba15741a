// The window-tree calls of the Win32 adapter against a real window tree: a frame with a common
// controls rebar holding a combo box, a hidden window with a child of its own, an owned popup.
#include <windows.h>
// <commctrl.h> needs what <windows.h> declares.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/Win32Windows.h"

namespace wordpluck::win32 {
namespace {

HINSTANCE Program() { return GetModuleHandleW(nullptr); }
WindowHandle H(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)); }

bool RegisterCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_COOL_CLASSES};
  return InitCommonControlsEx(&controls) != FALSE;
}

constexpr int kFrameX = -300;  // a screen position left of the screen's edge is a valid one
constexpr int kFrameY = 40;

// frame (a visible popup at kFrameX, kFrameY)
//   label "first"       Static, at x 50
//   rebar               ReBarWindow32
//     combo             ComboBox
//   hidden              Button, hidden
//     inner             Edit, visible style, inside the hidden one
//   disabled            Static, disabled
class WindowTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RegisterCommonControls());
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = &DefWindowProcW;
    frameClass.hInstance = Program();
    frameClass.lpszClassName = L"WordpluckAdapterFrame";
    RegisterClassW(&frameClass);
    WNDCLASSA narrowClass{};
    narrowClass.lpfnWndProc = &DefWindowProcA;
    narrowClass.hInstance = Program();
    narrowClass.lpszClassName = "WordpluckAdapterNarrow";
    RegisterClassA(&narrowClass);
  }

  void SetUp() override {
    // Shown without activation: Wine waits some seconds for an active window to go away.
    frame = CreateWindowExW(0, L"WordpluckAdapterFrame", L"frame", WS_POPUP, kFrameX, kFrameY, 600, 200,
                            nullptr, nullptr, Program(), nullptr);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOWNA);
    label = Child(L"Static", L"first", WS_VISIBLE, frame, 50);
    rebar = Child(REBARCLASSNAMEW, L"", WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE, frame, 0);
    combo = Child(L"ComboBox", L"", WS_VISIBLE | CBS_DROPDOWNLIST, rebar, 10);
    hidden = Child(L"Button", L"hidden", 0, frame, 0);
    inner = Child(L"Edit", L"inner", WS_VISIBLE, hidden, 0);
    disabled = Child(L"Static", L"disabled", WS_VISIBLE | WS_DISABLED, frame, 0);
    ASSERT_NE(rebar, nullptr) << "the common controls' rebar class is registered";
    ASSERT_NE(combo, nullptr);
  }

  void TearDown() override { DestroyWindow(frame); }

  static HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, int x) {
    return CreateWindowExW(0, windowClass, text, WS_CHILD | style, x, 5, 100, 24, parent, nullptr, Program(),
                           nullptr);
  }

  std::vector<HWND> Walk(HWND parent) {
    std::vector<HWND> visited;
    windows.EnumChildWindows(H(parent), [&visited](WindowHandle child) {
      visited.push_back(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(child)));
      return true;
    });
    return visited;
  }

  Win32Windows windows;
  HWND frame = nullptr;
  HWND label = nullptr;
  HWND rebar = nullptr;
  HWND combo = nullptr;
  HWND hidden = nullptr;
  HWND inner = nullptr;
  HWND disabled = nullptr;
};

TEST_F(WindowTree, WalkVisitsEachWindowBeforeItsChildrenInCreationOrder) {
  EXPECT_EQ(Walk(frame), (std::vector<HWND>{label, rebar, combo, hidden, inner, disabled}));
  EXPECT_EQ(Walk(hidden), (std::vector<HWND>{inner}));
  EXPECT_TRUE(Walk(label).empty());
}

TEST_F(WindowTree, VisitAnsweringFalseStopsTheWholeWalk) {
  std::vector<WindowHandle> visited;
  windows.EnumChildWindows(H(frame), [&visited](WindowHandle child) {
    visited.push_back(child);
    return visited.size() < 3;  // stops at the combo box, inside the rebar
  });
  EXPECT_EQ(visited, (std::vector<WindowHandle>{H(label), H(rebar), H(combo)}));
}

TEST_F(WindowTree, AnExceptionFromVisitStopsTheWalkAndComesOutAfterIt) {
  int visits = 0;
  EXPECT_THROW(windows.EnumChildWindows(H(frame),
                                        [&visits](WindowHandle) -> bool {
                                          ++visits;
                                          throw std::runtime_error("visit failed");
                                        }),
               std::runtime_error);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(Walk(frame).size(), 6u) << "the adapter walks again after an exception";
}

TEST_F(WindowTree, ParentsAndOwners) {
  HWND popup = CreateWindowExW(0, L"WordpluckAdapterFrame", L"owned", WS_POPUP, 0, 0, 10, 10, frame, nullptr,
                               Program(), nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(windows.GetParent(H(combo)), H(rebar));
  EXPECT_EQ(windows.GetParent(H(rebar)), H(frame));
  EXPECT_EQ(windows.GetParent(H(frame)), WindowHandle::None) << "a top-level window without owner";
  EXPECT_EQ(windows.GetOwner(H(popup)), H(frame));
  EXPECT_EQ(windows.GetOwner(H(frame)), WindowHandle::None);
  EXPECT_EQ(windows.GetOwner(H(combo)), WindowHandle::None) << "a child window has a parent, not an owner";
  DestroyWindow(popup);
}

TEST_F(WindowTree, ClassNamesAndTextsAreCutToTheBuffer) {
  const struct {
    const char* name;
    HWND window;
    bool className;
    int count;
    const wchar_t* expected;
  } rows[] = {
      {"rebar's class", rebar, true, 64, L"ReBarWindow32"},
      {"combo box's class", combo, true, 64, L"ComboBox"},
      {"own class", frame, true, 64, L"WordpluckAdapterFrame"},
      {"class cut", rebar, true, 4, L"ReB"},
      {"text", label, false, 64, L"first"},
      {"text cut", label, false, 3, L"fi"},
      {"empty text", rebar, false, 64, L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    wchar_t buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    const int copied = row.className ? windows.GetClassNameW(H(row.window), buffer, row.count)
                                     : windows.GetWindowTextTimeout(H(row.window), buffer, row.count, 50);
    EXPECT_EQ(std::wstring(buffer), row.expected);
    EXPECT_EQ(copied, static_cast<int>(std::wstring(row.expected).size()));
  }
}

TEST_F(WindowTree, VisibilityAsksEveryWindowAbove) {
  EXPECT_TRUE(windows.IsWindowVisible(H(frame)));
  EXPECT_TRUE(windows.IsWindowVisible(H(combo)));
  EXPECT_FALSE(windows.IsWindowVisible(H(hidden)));
  EXPECT_FALSE(windows.IsWindowVisible(H(inner))) << "its own style is visible, its parent's is not";
  ShowWindow(frame, SW_HIDE);
  EXPECT_FALSE(windows.IsWindowVisible(H(combo)));
}

TEST_F(WindowTree, StateQueries) {
  HWND narrow = CreateWindowExA(0, "WordpluckAdapterNarrow", "narrow", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                frame, nullptr, Program(), nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_TRUE(windows.IsWindowUnicode(H(label)));
  EXPECT_FALSE(windows.IsWindowUnicode(H(narrow))) << "a window of a class registered narrow";
  EXPECT_TRUE(windows.IsWindowEnabled(H(label)));
  EXPECT_FALSE(windows.IsWindowEnabled(H(disabled)));
  EXPECT_FALSE(windows.IsIconic(H(frame)));
  EXPECT_FALSE(windows.IsZoomed(H(frame)));
  EXPECT_TRUE(windows.IsWindow(H(narrow)));
  DestroyWindow(narrow);
  EXPECT_FALSE(windows.IsWindow(H(narrow)));
}

TEST_F(WindowTree, MinimisedAndMaximisedTopLevelWindows) {
  const struct {
    const char* name;
    DWORD style;
    bool iconic;
    bool zoomed;
  } rows[] = {
      {"restored", 0, false, false},
      {"minimised", WS_MINIMIZE, true, false},
      {"maximised", WS_MAXIMIZE, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HWND window = CreateWindowExW(0, L"WordpluckAdapterFrame", L"sized", WS_OVERLAPPEDWINDOW | row.style, 0,
                                  0, 200, 100, nullptr, nullptr, Program(), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windows.IsIconic(H(window)), row.iconic);
    EXPECT_EQ(windows.IsZoomed(H(window)), row.zoomed);
    DestroyWindow(window);
  }
}

TEST_F(WindowTree, RectanglesAreInScreenCoordinates) {
  ScreenRect rect;
  ASSERT_TRUE(windows.GetWindowRect(H(frame), rect));
  EXPECT_EQ(rect.left, kFrameX);
  EXPECT_EQ(rect.top, kFrameY);
  EXPECT_EQ(rect.right, kFrameX + 600);
  EXPECT_EQ(rect.bottom, kFrameY + 200);
  ASSERT_TRUE(windows.GetWindowRect(H(label), rect));
  EXPECT_EQ(rect.left, kFrameX + 50) << "a child's left edge, negative on the screen";
  EXPECT_EQ(rect.top, kFrameY + 5);

  HWND gone = Child(L"Static", L"", WS_VISIBLE, frame, 0);
  DestroyWindow(gone);
  EXPECT_FALSE(windows.GetWindowRect(H(gone), rect));
}

// A thread with a window of its own that answers nothing while busy is unset, then pumps until done.
struct BusyThread {
  HWND window = nullptr;
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE busy = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set: the thread may pump again
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set: the thread may end

  static DWORD WINAPI Run(void* data) {
    auto& s = *static_cast<BusyThread*>(data);
    s.window = CreateWindowExW(0, L"Static", L"busy text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetEvent(s.made);
    WaitForSingleObject(s.busy, INFINITE);  // busy: no message is answered meanwhile
    while (MsgWaitForMultipleObjects(1, &s.done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    DestroyWindow(s.window);
    return 0;
  }
};

// A window of another thread that is busy (here: waiting on an event, not pumping) answers no
// WM_GETTEXT: the read gives up after its limit instead of waiting for the thread, and reads the text
// once the thread pumps again.
TEST(WindowText, WindowOfABusyThreadGivesNoTextWithinTheLimit) {
  BusyThread shared;
  HANDLE thread = CreateThread(nullptr, 0, &BusyThread::Run, &shared, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(shared.made, 5000), WAIT_OBJECT_0);
  ASSERT_NE(shared.window, nullptr);

  Win32Windows windows;
  wchar_t text[32] = {};
  const ULONGLONG before = GetTickCount64();
  EXPECT_EQ(windows.GetWindowTextTimeout(H(shared.window), text, 32, 50), -1);
  const ULONGLONG waited = GetTickCount64() - before;
  EXPECT_LT(waited, 2000u) << "the read waited for the busy thread";
  EXPECT_EQ(text[0], L'\0');

  SetEvent(shared.busy);
  EXPECT_EQ(windows.GetWindowTextTimeout(H(shared.window), text, 32, 5000), 9);
  EXPECT_EQ(std::wstring(text), L"busy text");

  SetEvent(shared.done);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  for (HANDLE handle : {thread, shared.made, shared.busy, shared.done}) CloseHandle(handle);
}

}  // namespace
}  // namespace wordpluck::win32
