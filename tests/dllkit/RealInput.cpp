/*
 * Sends input with SendInput and then pumps this thread's messages until its effect can be seen.
 * SendLeftButton and TypeText only queue input; the caller has to pump before the window receives
 * it. HoldLeftButton and LetGoOfEverything do both through PumpUntil. ShowUnderPointer comes
 * first, because clicks go to the window under the pointer and text to the one with the focus.
 */
#include "dllkit/RealInput.h"

#include "dllkit/KeyState.h"

namespace wordpluck::dllkit::input {

namespace {
constexpr DWORD kArrivalMs = 2000;  // how long input may take to come through the X server

bool Send(INPUT* inputs, UINT count) { return SendInput(count, inputs, sizeof(INPUT)) == count; }

bool PointerOver(HWND window) {
  POINT at = {};
  return GetCursorPos(&at) && WindowFromPoint(at) == window;
}
}  // namespace

bool ShowUnderPointer(HWND window) {
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  SetFocus(window);
  RECT client = {};
  GetClientRect(window, &client);
  // Client coordinates until ClientToScreen: a 200 by 100 client area gives (100, 50).
  POINT middle = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ClientToScreen(window, &middle);
  SetCursorPos(middle.x, middle.y);
  return PumpUntil(
      [window] { return PointerOver(window) && GetForegroundWindow() == window && GetFocus() == window; },
      kArrivalMs);
}

bool SendLeftButton(bool down) {
  INPUT button = {};
  button.type = INPUT_MOUSE;
  button.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  return Send(&button, 1);
}

bool TypeText(const std::wstring& text) {
  for (const wchar_t unit : text) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = unit;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    // The first entry stays the press and the second becomes the release. A character outside the
    // BMP takes two rounds, one for each surrogate.
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    if (!Send(keys, 2)) return false;
  }
  return true;
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds,
               const std::function<void(int exitCode)>& onQuit) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        if (onQuit) onQuit(static_cast<int>(msg.wParam));
        // The quit is consumed here and pumping goes on, so an outer loop sees it only if onQuit
        // passes it on.
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    // Waits 10 ms at most, so a condition that changes without a message is still noticed; with 3
    // ms left it waits 3.
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - elapsed < 10 ? milliseconds - elapsed : 10,
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

bool HoldLeftButton() {
  return SendLeftButton(true) && PumpUntil([] { return keys::IsDown(VK_LBUTTON); }, kArrivalMs);
}

void LetGoOfEverything() {
  // The system's own state counts too: a test may have set this thread's table up behind its back.
  const auto down = [] { return keys::IsDown(VK_LBUTTON) || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; };
  if (down() && SendLeftButton(false)) PumpUntil([&down] { return !down(); }, kArrivalMs);
  keys::ReleaseAll();
}

}  // namespace wordpluck::dllkit::input
