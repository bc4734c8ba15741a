// The seam's contract run against the Win32 adapter, on the system itself (under Wine).
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/SeamContract.h"
#include "dllkit/DebugWindowProbe.h"
#include "dllkit/PopupMenuDriver.h"
#include "platform/win32/Win32Platform.h"
#include "winshared/TempFolder.h"
#include "winshared/TestWindow.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::testing {
namespace {

// Runs a shared set of contract tests against the real Win32 adapter by giving them a fixture that
// prepares keys, files, windows and menus with direct system calls and reads the outcome back the
// same way. Work handed over by a test travels as a message to a message-only window, whose
// procedure runs it once the queue is pumped, so posting and pumping have to happen on the
// fixture's own thread. The fixture changes state that outlives it, such as the thread's key table
// and message queue, and its destructor puts this back in a fixed order. A separate test at the
// end sends characters through the adapter's pump to a wide window.
constexpr UINT kRunAction = WM_APP + 1;  // lParam: a std::function<void()>* the window runs and deletes

DWORD WINAPI RunCall(void* call) {
  (*static_cast<const std::function<void()>*>(call))();
  return 0;
}

// A thread that makes a window and keeps it until it is told to end.
class WindowThread {
 public:
  WindowThread() {
    made_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    end_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    EXPECT_NE(thread_, nullptr);
    if (thread_ != nullptr) {
      EXPECT_EQ(WaitForSingleObject(made_, 10000), WAIT_OBJECT_0);
    }
  }
  ~WindowThread() {
    SetEvent(end_);
    if (thread_ != nullptr) {
      WaitForSingleObject(thread_, 10000);
      CloseHandle(thread_);
    }
    CloseHandle(end_);
    CloseHandle(made_);
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND window() const { return window_; }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& me = *static_cast<WindowThread*>(self);
    me.window_ = CreateWindowW(L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetEvent(me.made_);
    WaitForSingleObject(me.end_, INFINITE);
    if (me.window_ != nullptr) DestroyWindow(me.window_);
    return 0;
  }

  HANDLE made_ = nullptr;
  HANDLE end_ = nullptr;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
};

class Win32UnderTest final : public PlatformUnderTest {
 public:
  Win32UnderTest() {
    EXPECT_NE(window_, nullptr) << "CreateWindow failed: " << messageWindow_.error();
    Drain();

    GetKeyboardState(savedKeys_);
  }

  ~Win32UnderTest() override {
    for (HANDLE held : held_) CloseHandle(held);
    while (!windows_.empty()) windows_.pop_back();  // the last made goes first
    driver_.reset();
    menuOwner_.reset();
    SetKeyboardState(savedKeys_);
    // A test that failed half-way may have left the clipboard open for this thread.
    CloseClipboard();
    Drain();
  }

  Platform& platform() override { return platform_; }

  void PostAction(std::function<void()> action) override {
    // A message carries only pointer-sized values, so the action lives on the heap. A successful
    // post hands ownership to the queue, and then either WindowProcedure or Drain frees it.
    auto* posted = new std::function<void()>(std::move(action));
    if (!PostMessageW(window_, kRunAction, 0, reinterpret_cast<LPARAM>(posted))) {
      delete posted;
      ADD_FAILURE() << "PostMessage failed: " << GetLastError();
    }
  }

  void PostKeyMessage(std::uint32_t message, std::uintptr_t wParam) override {
    EXPECT_TRUE(PostMessageW(window_, message, wParam, 0)) << "PostMessage failed: " << GetLastError();
  }

  void PostQuitAsMessage(int exitCode) override {
    // Posted like this, the quit keeps its place behind messages already in the queue.
    // PostQuitMessage would set a flag instead, and the quit would appear only once the posted
    // messages were gone.
    EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0))
        << "PostThreadMessage failed: " << GetLastError();
  }

  // This thread's key states, as SetKeyboardState sets them: bit 7 down, bit 0 toggled.
  void SetKey(int virtualKey, bool down, bool toggled) override {
    SetKeyByte(virtualKey, static_cast<BYTE>((down ? 0x80 : 0) | (toggled ? 0x01 : 0)));
  }
  void PressKey(int virtualKey) override {
    // Sets the down bit and flips the toggle bit, as Caps Lock behaves: 0x00 becomes 0x81, a
    // release leaves 0x01, and the next press gives 0x80.
    SetKeyByte(virtualKey, static_cast<BYTE>(0x80 | ((KeyByte(virtualKey) & 0x01) ^ 0x01)));
  }
  void ReleaseKey(int virtualKey) override {
    SetKeyByte(virtualKey, static_cast<BYTE>(KeyByte(virtualKey) & 0x01));
  }

  std::optional<std::wstring> ClipboardText() override {
    // An unopened clipboard and one without Unicode text both give nullopt, but only the first
    // also fails the test.
    if (!OpenClipboard(nullptr)) {
      ADD_FAILURE() << "OpenClipboard failed: " << GetLastError();
      return std::nullopt;
    }
    std::optional<std::wstring> text;
    // The handle stays the clipboard's property: it is locked and copied, not freed, and the copy
    // is finished before the clipboard is closed.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = std::wstring(chars);
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  WindowHandle OwnerWindow() override {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window_));
  }
  WindowHandle ClipboardOwner() override {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(GetClipboardOwner()));
  }

  std::vector<std::wstring> DebugOutput() override { return trace_.lines(); }

  // USER32 carries a string table wherever the tests run; its first ASCII string of three characters
  // or more serves, whatever its text.
  StringResource KnownString() override {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    std::optional<StringResource> found;
    // The enumeration finishes before it returns, so passing the address of a local is sound. Its
    // result is not checked because a callback that stops early makes it return FALSE on success
    // too; found tells the outcome.
    EnumResourceNamesW(user32, MAKEINTRESOURCEW(6) /* RT_STRING */, &FirstAsciiString,
                       reinterpret_cast<LONG_PTR>(&found));
    if (!found) {
      ADD_FAILURE() << "USER32 has no ASCII string of three characters or more";
      return {};
    }
    const wchar_t* text = nullptr;
    // Makes sure id 12345 is absent from the same module. It would lie in block 772, which holds
    // ids 12336 to 12351.
    EXPECT_EQ(LoadStringW(user32, 12345, reinterpret_cast<wchar_t*>(&text), 0), 0)
        << "USER32 has a string 12345";
    return *found;
  }

  ModuleHandle ModuleWithoutStrings() override {
    return static_cast<ModuleHandle>(reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)));
  }

  bool OnWindows() override {
    // Wine's ntdll exports this function and the one in Windows does not, so a missing export
    // means real Windows.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
  }
  // Nothing is switched: the answer only says whether the process already runs with the requested
  // code page.
  bool UseAnsiCodePage(std::uint32_t codePage) override { return GetACP() == codePage; }

  std::wstring Folder() override { return folder_.path(); }
  void MakeFolder(const std::wstring& relative) override { EXPECT_TRUE(folder_.MakeFolder(relative)); }
  void MakeFile(const std::wstring& relative, const std::string& bytes) override {
    EXPECT_TRUE(folder_.MakeFile(relative, bytes));
  }
  void MakeLargeFile(const std::wstring& relative, std::uint64_t size) override {
    EXPECT_TRUE(folder_.MakeSparseFile(relative, size));
  }
  void HoldOpen(const std::wstring& relative, Hold how) override {
    // One mode opens for writing and lets others read and write; otherwise the file is opened for
    // reading with no sharing, so further opens fail while the handle is held.
    const bool writing = how == Hold::WritingSharingReadAndWrite;
    const HANDLE held = CreateFileW((folder_ / relative).c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                                    writing ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed assertion returns from here, which keeps an invalid handle out of the list that the
    // destructor closes.
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << "CreateFileW: " << GetLastError();
    held_.push_back(held);
  }

  // Top-level windows are popups shown without activation (Wine waits some seconds for an active
  // window to go away); a child is placed in its parent's client area so that its screen rectangle
  // is the one asked for.
  WindowHandle AddWindow(const NewWindow& wanted) override {
    const HWND parent = ToHwnd(wanted.parent);
    DWORD style = wanted.parent == WindowHandle::None ? WS_POPUP : WS_CHILD;
    if (wanted.parent != WindowHandle::None && wanted.visible) style |= WS_VISIBLE;
    if (!wanted.enabled) style |= WS_DISABLED;
    if (wanted.show == Show::Minimised) style |= WS_MINIMIZE;
    if (wanted.show == Show::Maximised) style |= WS_MAXIMIZE;
    POINT corner = {wanted.rect.left, wanted.rect.top};
    if (parent != nullptr) ScreenToClient(parent, &corner);
    const HWND owner = wanted.parent == WindowHandle::None ? ToHwnd(wanted.owner) : parent;
    const int width = wanted.rect.right - wanted.rect.left;
    const int height = wanted.rect.bottom - wanted.rect.top;
    // A system class (Static, Button, Edit) is there already; the test's own are registered at their
    // first window, wide or narrow as asked.
    const bool systemClass =
        wanted.className == L"Static" || wanted.className == L"Button" || wanted.className == L"Edit";
    WindowSpec asked = systemClass
                           ? WindowSpec::OfSystemClass(wanted.className)
                           : WindowSpec(wanted.className, wanted.unicode ? &DefWindowProcW : &DefWindowProcA);
    asked.unicode = wanted.unicode;
    asked.text = wanted.text;
    asked.style = style;
    asked.x = corner.x;
    asked.y = corner.y;
    asked.width = width;
    asked.height = height;
    asked.parent = owner;
    windows_.push_back(std::make_unique<TestWindow>(asked));
    const HWND window = windows_.back()->get();
    EXPECT_NE(window, nullptr) << "CreateWindowEx: " << windows_.back()->error();
    if (wanted.parent == WindowHandle::None && wanted.visible && wanted.show == Show::Normal)
      ShowWindow(window, SW_SHOWNA);
    return FromHwnd(window);
  }
  void DestroyWindow(WindowHandle window) override { ::DestroyWindow(ToHwnd(window)); }

  std::vector<MenuItem> MenuItems(MenuHandle menu) override {
    std::vector<MenuItem> items;
    for (const auto& item : dllkit::PopupMenuDriver::ReadItems(ToMenu(menu)))
      items.push_back(
          {item.separator ? 0u : item.id, item.separator ? "" : item.text, item.separator, item.checked});
    return items;
  }
  WindowHandle MenuOwner() override {
    if (menuOwner_ == nullptr) {
      WindowSpec asked(L"WordpluckContractMenuOwner", &DefWindowProcW);
      asked.text = L"owner";
      menuOwner_ = std::make_unique<TestWindow>(asked);
      EXPECT_NE(menuOwner_->get(), nullptr) << "CreateWindowEx: " << menuOwner_->error();
    }
    return FromHwnd(menuOwner_->get());
  }
  // The keys that reach the item: one press of the down arrow per item that is not a separator, up to
  // it, then Enter.
  void ChooseWhenShown(MenuHandle menu, std::uint32_t id) override {
    std::vector<WPARAM> keys = dllkit::PopupMenuDriver::Dismiss();
    int nth = 0;
    for (const auto& item : dllkit::PopupMenuDriver::ReadItems(ToMenu(menu))) {
      if (item.separator) continue;
      ++nth;
      if (id != 0 && item.id == id) keys = dllkit::PopupMenuDriver::Choose(nth);
    }
    driver_.reset();
    driver_ = std::make_unique<dllkit::PopupMenuDriver>(ToHwnd(MenuOwner()), keys);
  }
  ScreenPoint LastMenuCorner() override {
    if (!driver_ || driver_->menusSeen() == 0) return {};
    return {driver_->menuRect().left, driver_->menuRect().top};
  }
  void MoveCursor(ScreenPoint at) override { EXPECT_TRUE(SetCursorPos(at.x, at.y)); }

  std::wstring DebugWindowTitle(WindowHandle window) override {
    wchar_t title[256] = {};
    GetWindowTextW(ToHwnd(window), title, 256);
    return title;
  }
  // The rows as the list view gives them to a program or a screen reader.
  std::wstring DebugWindowText(WindowHandle window) override {
    return dllkit::DebugWindowText(ToHwnd(window));
  }
  bool DebugWindowExists(WindowHandle window) override { return IsWindow(ToHwnd(window)) != FALSE; }
  // Posted and dispatched, as the user's close reaches the window through the thread's queue.
  void CloseDebugWindow(WindowHandle window, Close how) override {
    if (how == Close::Message) {
      EXPECT_TRUE(PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0));
    } else {
      EXPECT_TRUE(PostMessageW(ToHwnd(window), WM_SYSCOMMAND, SC_CLOSE, 0));
    }
    MSG msg;
    while (PeekMessageW(&msg, ToHwnd(window), 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  void SelectInDebugWindow(WindowHandle window, const std::vector<std::size_t>& rows) override {
    dllkit::SelectDebugWindowRows(ToHwnd(window), rows);
  }
  std::vector<std::size_t> DebugWindowSelection(WindowHandle window) override {
    return dllkit::SelectedDebugWindowRows(ToHwnd(window));
  }
  WindowHandle WindowOfAnotherThread() override {
    if (!otherThread_) otherThread_ = std::make_unique<WindowThread>();
    return FromHwnd(otherThread_->window());
  }
  void OnAnotherThread(const std::function<void()>& call) override {
    const HANDLE thread =
        CreateThread(nullptr, 0, &RunCall, const_cast<std::function<void()>*>(&call), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 private:
  // Each name of the RT_STRING type is a block of sixteen strings: block b holds ids (b - 1) * 16 on.
  static BOOL CALLBACK FirstAsciiString(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found) {
    // A resource may also be named by text, which gives no block number; TRUE moves on to the next
    // name.
    if (!IS_INTRESOURCE(name)) return TRUE;
    const auto block = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    // Block 5, for example, covers ids 64 to 79.
    for (std::uint32_t id = (block - 1) * 16; id < block * 16; ++id) {
      // With no buffer, LoadStringW answers the resource's own text and its length.
      const wchar_t* text = nullptr;
      const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
      if (length < 3 || text == nullptr) continue;
      std::string narrow;
      // The resource text is not null-terminated, so the length bounds the loop. Stopping at the
      // first unprintable character leaves narrow shorter than length, and the check below then
      // rejects the whole string instead of keeping a part.
      for (int i = 0; i < length && text[i] >= 0x20 && text[i] < 0x7F; ++i)
        narrow += static_cast<char>(text[i]);
      if (static_cast<int>(narrow.size()) != length) continue;
      *reinterpret_cast<std::optional<StringResource>*>(found) =
          StringResource{static_cast<ModuleHandle>(reinterpret_cast<std::uintptr_t>(module)), id, narrow};
      return FALSE;
    }
    return TRUE;
  }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunAction) {
      // Ownership is taken before the call, so the action is freed even if it throws.
      const std::unique_ptr<std::function<void()>> action(reinterpret_cast<std::function<void()>*>(lParam));
      (*action)();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Removes whatever waits in this thread's queue without dispatching it; a quit goes too.
  void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Both the number and the window are compared, because another window may use the same
      // message number with an lParam that is not such a pointer.
      if (msg.message == kRunAction && msg.hwnd == window_) {
        delete reinterpret_cast<std::function<void()>*>(msg.lParam);
      }
    }
  }

  BYTE KeyByte(int virtualKey) {
    BYTE keys[256];
    GetKeyboardState(keys);
    return keys[virtualKey & 0xFF];
  }
  void SetKeyByte(int virtualKey, BYTE state) {
    BYTE keys[256];
    // SetKeyboardState replaces the whole table, so the other 255 keys are read first and written
    // back unchanged. The change is seen by GetKeyState on this thread, not by GetAsyncKeyState.
    GetKeyboardState(keys);
    keys[virtualKey & 0xFF] = state;
    EXPECT_TRUE(SetKeyboardState(keys)) << "SetKeyboardState failed: " << GetLastError();
  }

  static HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
  }
  static WindowHandle FromHwnd(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
  }
  static HMENU ToMenu(MenuHandle menu) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu)); }

  win32::Win32Platform platform_;
  std::unique_ptr<WindowThread> otherThread_;
  TempFolder folder_;
  std::vector<HANDLE> held_;
  std::vector<std::unique_ptr<TestWindow>> windows_;
  std::unique_ptr<TestWindow> menuOwner_;
  std::unique_ptr<dllkit::PopupMenuDriver> driver_;
  // A message-only window that runs the actions posted to it.
  static WindowSpec MessageWindow() {
    WindowSpec asked(L"WordpluckSeamContract", &WindowProcedure);
    asked.style = 0;
    asked.width = 0;
    asked.height = 0;
    asked.parent = HWND_MESSAGE;
    return asked;
  }
  TestWindow messageWindow_{MessageWindow()};
  HWND window_ = messageWindow_.get();
  BYTE savedKeys_[256] = {};
  TraceCapture trace_;  // what the platform's OutputDebugStringW sends
};

// The factory builds a new fixture on each call, so its members start fresh.
const PlatformFactory kWin32[] = {{"Win32", [] { return std::make_unique<Win32UnderTest>(); }}};

WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(SeamContract, kWin32);

// Global because the window procedure is given no pointer to the test, which clears it before
// posting.
std::wstring charactersReceived;

LRESULT CALLBACK RecordCharacters(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) charactersReceived += static_cast<wchar_t>(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Characters posted to a Unicode window come out of the adapter's pump as they went in, whatever the
// ANSI code page holds; a narrow pump would carry them through it ("O" and "?" for these two).
TEST(Win32MessagePump, CharactersReachAUnicodeWindowIntact) {
  WindowSpec asked(L"WordpluckWidePump", &RecordCharacters);
  asked.style = 0;
  asked.parent = HWND_MESSAGE;
  const TestWindow recording{asked};
  const HWND window = recording.get();
  ASSERT_NE(window, nullptr) << "CreateWindowEx: " << recording.error();
  ASSERT_TRUE(IsWindowUnicode(window));
  charactersReceived.clear();
  const std::wstring sent = L"\u03A9\u4E2Da";
  for (const wchar_t c : sent) ASSERT_TRUE(PostMessageW(window, WM_CHAR, c, 0));

  win32::Win32Platform platform;
  ThreadMessage taken;
  while (platform.PeekMessageW(taken)) {
    EXPECT_EQ(taken.window, static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)));
    EXPECT_EQ(taken.message, static_cast<std::uint32_t>(WM_CHAR));
    platform.TranslateAndDispatchMessageW(taken);
  }
  EXPECT_EQ(charactersReceived, sent);
}

}  // namespace
}  // namespace wordpluck::testing
