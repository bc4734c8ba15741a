#include "dllkit/MessageBoxDriver.h"

#include <cwchar>

namespace wordpluck::dllkit {

namespace {

// One driver at a time, on the test's one thread: a thread timer's procedure is told no more than its id.
MessageBoxDriver* g_driver = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The box's text: the one static control that holds text (the icon's holds none).
BOOL CALLBACK FindQuestion(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Static") != 0 || GetWindowTextLengthW(child) == 0) return TRUE;
  std::wstring& text = *reinterpret_cast<std::wstring*>(found);
  text.resize(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1);
  text.resize(static_cast<std::size_t>(GetWindowTextW(child, &text[0], static_cast<int>(text.size()))));
  return FALSE;
}

}  // namespace

MessageBoxDriver::MessageBoxDriver(int answer, DWORD giveUpAfterMs)
    : answer_(answer), giveUpAfterMs_(giveUpAfterMs), lastProgress_(GetTickCount()) {
  g_driver = this;
  timer_ = SetTimer(nullptr, 0, 50, &Tick);
}

MessageBoxDriver::~MessageBoxDriver() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  g_driver = nullptr;
  MSG pending;
  while (PeekMessageW(&pending, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  if (gaveUp_) {
    while (PeekMessageW(&pending, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
}

void CALLBACK MessageBoxDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_driver != nullptr) g_driver->Look();
}

void MessageBoxDriver::Look() {
  HWND window = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&window));
  if (window != nullptr && window != box_.window) {
    Box box;
    box.window = window;
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    box.caption = caption;
    EnumChildWindows(window, &FindQuestion, reinterpret_cast<LPARAM>(&box.text));
    box.owner = GetWindow(window, GW_OWNER);
    box.ownerEnabled = box.owner == nullptr || IsWindowEnabled(box.owner) != FALSE;
    // Every button a message box can have: OK, Cancel, Abort, Retry, Ignore, Yes, No, Close, Help,
    // Try Again, Continue.
    for (int id = IDOK; id <= 11; ++id) {
      HWND button = GetDlgItem(window, id);
      if (button != nullptr && IsWindowVisible(button)) box.visibleButtons.push_back(id);
    }
    box_ = box;
    ++answered_;
    lastProgress_ = GetTickCount();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, answer_)));
    return;
  }
  const bool waiting = answered_ == 0 || (window != nullptr && window == box_.window);
  if (waiting && !gaveUp_ && GetTickCount() - lastProgress_ > giveUpAfterMs_) {
    gaveUp_ = true;
    PostQuitMessage(0);  // a modal loop ends on WM_QUIT
  }
}

}  // namespace wordpluck::dllkit
