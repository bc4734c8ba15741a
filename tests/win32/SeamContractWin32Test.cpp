// The seam's contract run against the Win32 adapter, on the system itself (under Wine).
#include <windows.h>

#include <string>

#include "contract/SeamContract.h"
#include "platform/win32/Win32Platform.h"
#include "winkit/TraceCapture.h"

namespace wordpluck::testing {
namespace {

constexpr UINT kRunAction = WM_APP + 1;  // lParam: a std::function<void()>* the window runs and deletes

class Win32UnderTest final : public PlatformUnderTest {
 public:
  Win32UnderTest() {
    static const ATOM windowClass = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &WindowProcedure;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"WordpluckSeamContract";
      return RegisterClassW(&wc);
    }();
    window_ = CreateWindowW(MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window_, nullptr) << "CreateWindow failed: " << GetLastError();
    Drain();

    GetKeyboardState(savedKeys_);
  }

  ~Win32UnderTest() override {
    SetKeyboardState(savedKeys_);
    // A test that failed half-way may have left the clipboard open for this thread.
    CloseClipboard();
    Drain();
    DestroyWindow(window_);
  }

  Platform& platform() override { return platform_; }

  void PostAction(std::function<void()> action) override {
    auto* posted = new std::function<void()>(std::move(action));
    if (!PostMessageW(window_, kRunAction, 0, reinterpret_cast<LPARAM>(posted))) {
      delete posted;
      ADD_FAILURE() << "PostMessage failed: " << GetLastError();
    }
  }

  void PostQuitAsMessage(int exitCode) override {
    EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0))
        << "PostThreadMessage failed: " << GetLastError();
  }

  // This thread's key states, as SetKeyboardState sets them: bit 7 down, bit 0 toggled.
  void SetKey(int virtualKey, bool down, bool toggled) override {
    SetKeyByte(virtualKey, static_cast<BYTE>((down ? 0x80 : 0) | (toggled ? 0x01 : 0)));
  }
  void PressKey(int virtualKey) override {
    SetKeyByte(virtualKey, static_cast<BYTE>(0x80 | ((KeyByte(virtualKey) & 0x01) ^ 0x01)));
  }
  void ReleaseKey(int virtualKey) override {
    SetKeyByte(virtualKey, static_cast<BYTE>(KeyByte(virtualKey) & 0x01));
  }

  std::optional<std::wstring> ClipboardText() override {
    if (!OpenClipboard(nullptr)) {
      ADD_FAILURE() << "OpenClipboard failed: " << GetLastError();
      return std::nullopt;
    }
    std::optional<std::wstring> text;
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
    EnumResourceNamesW(user32, MAKEINTRESOURCEW(6) /* RT_STRING */, &FirstAsciiString,
                       reinterpret_cast<LONG_PTR>(&found));
    if (!found) {
      ADD_FAILURE() << "USER32 has no ASCII string of three characters or more";
      return {};
    }
    const wchar_t* text = nullptr;
    EXPECT_EQ(LoadStringW(user32, 12345, reinterpret_cast<wchar_t*>(&text), 0), 0)
        << "USER32 has a string 12345";
    return *found;
  }

  ModuleHandle ModuleWithoutStrings() override {
    return static_cast<ModuleHandle>(reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)));
  }

 private:
  // Each name of the RT_STRING type is a block of sixteen strings: block b holds ids (b - 1) * 16 on.
  static BOOL CALLBACK FirstAsciiString(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found) {
    if (!IS_INTRESOURCE(name)) return TRUE;
    const auto block = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    for (std::uint32_t id = (block - 1) * 16; id < block * 16; ++id) {
      // With no buffer, LoadStringW answers the resource's own text and its length.
      const wchar_t* text = nullptr;
      const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
      if (length < 3 || text == nullptr) continue;
      std::string narrow;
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
    GetKeyboardState(keys);
    keys[virtualKey & 0xFF] = state;
    EXPECT_TRUE(SetKeyboardState(keys)) << "SetKeyboardState failed: " << GetLastError();
  }

  win32::Win32Platform platform_;
  HWND window_ = nullptr;
  BYTE savedKeys_[256] = {};
  TraceCapture trace_;  // what the platform's OutputDebugStringW sends
};

const PlatformFactory kWin32[] = {{"Win32", [] { return std::make_unique<Win32UnderTest>(); }}};

WORDPLUCK_INSTANTIATE_SEAM_CONTRACT(SeamContract, kWin32);

}  // namespace
}  // namespace wordpluck::testing
