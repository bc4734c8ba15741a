// What the window contract (tests/contract) cannot say of the Win32 adapter: the system's common
// controls (a rebar holding a combo box, as the editor's find toolbar is made) walked and named, a
// window hidden after it was shown, and an exception thrown from a visit through the system's walk.
#include <windows.h>
// <commctrl.h> needs what <windows.h> declares.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/Win32Windows.h"
#include "winshared/TestWindow.h"

namespace wordpluck::win32 {
namespace {

HINSTANCE Program() { return GetModuleHandleW(nullptr); }
WindowHandle H(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)); }

bool RegisterCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_COOL_CLASSES};
  return InitCommonControlsEx(&controls) != FALSE;
}

constexpr int kFrameX = -300;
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
  static void SetUpTestSuite() { ASSERT_TRUE(RegisterCommonControls()); }

  void SetUp() override {
    // Shown without activation: Wine waits some seconds for an active window to go away.
    testing::WindowSpec wanted(L"WordpluckAdapterFrame", &DefWindowProcW);
    wanted.text = L"frame";
    wanted.x = kFrameX;
    wanted.y = kFrameY;
    wanted.width = 600;
    wanted.height = 200;
    frameWindow.emplace(wanted);
    frame = frameWindow->get();
    ASSERT_NE(frame, nullptr) << "CreateWindowEx: " << frameWindow->error();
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

  void TearDown() override { frameWindow.reset(); }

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
  std::optional<testing::TestWindow> frameWindow;
  HWND frame = nullptr;
  HWND label = nullptr;
  HWND rebar = nullptr;
  HWND combo = nullptr;
  HWND hidden = nullptr;
  HWND inner = nullptr;
  HWND disabled = nullptr;
};

TEST_F(WindowTree, CommonControlsAreWalkedIntoAndNamedAsTheSystemRegistersThem) {
  EXPECT_EQ(Walk(frame), (std::vector<HWND>{label, rebar, combo, hidden, inner, disabled}));
  const struct {
    const char* name;
    HWND window;
    int count;
    const wchar_t* expected;
  } rows[] = {
      {"rebar's class", rebar, 64, L"ReBarWindow32"},
      {"combo box's class", combo, 64, L"ComboBox"},
      {"class cut", rebar, 4, L"ReB"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    wchar_t buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(windows.GetClassNameW(H(row.window), buffer, row.count),
              static_cast<int>(std::wstring(row.expected).size()));
    EXPECT_EQ(std::wstring(buffer), row.expected);
  }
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

TEST_F(WindowTree, HidingAShownWindowHidesItsChildren) {
  ASSERT_TRUE(windows.IsWindowVisible(H(combo)));
  ShowWindow(frame, SW_HIDE);
  EXPECT_FALSE(windows.IsWindowVisible(H(frame)));
  EXPECT_FALSE(windows.IsWindowVisible(H(combo)));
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
