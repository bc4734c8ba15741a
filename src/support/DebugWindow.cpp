#include "support/DebugWindow.h"

#include <cstdint>
#include <numeric>

namespace wordpluck {

namespace {
// A stale count that takes away all the window holds, whatever it is.
constexpr std::size_t kAll = SIZE_MAX;
}  // namespace

DebugWindow::DebugWindow(DebugWindowService& service, MessageService& clock, LockService& locks)
    : service_(service), clock_(clock), locks_(locks), lock_(locks.CreateLock()) {}

DebugWindow::~DebugWindow() {
  Release();
  if (lock_ != LockHandle::None) locks_.DestroyLock(lock_);
}

bool DebugWindow::Show() {
  WindowHandle window = WindowHandle::None;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None) {
      window_ = service_.CreateDebugWindow(kTitle);
      // A new window's text is empty.
      textKnown_ = true;
      stale_ = 0;
      shown_ = 0;
    }
    if (window_ == WindowHandle::None) return false;
    // A window made anew gets the lines kept before it shows, in one update.
    UpdateOnItsThread();
    window = window_;
  }
  service_.ShowDebugWindow(window);
  return service_.IsDebugWindowShown(window);
}

void DebugWindow::Hide() {
  WindowHandle window = WindowHandle::None;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None) return;
    UpdateOnItsThread();
    window = window_;
  }
  service_.HideDebugWindow(window);
}

bool DebugWindow::IsShown() {
  const LockHeld held(locks_, lock_);
  return ShownNow();
}

bool DebugWindow::ShownNow() { return window_ != WindowHandle::None && service_.IsDebugWindowShown(window_); }

void DebugWindow::CloseWithFrame(WindowHandle frame) {
  WindowHandle window = WindowHandle::None;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None || !service_.IsDebugWindowOfThisThread(window_) ||
        !service_.IsDebugWindowOfThreadOf(window_, frame))
      return;
    window = TakeWindow();
  }
  service_.DestroyDebugWindow(window);
}

void DebugWindow::Release() {
  WindowHandle window = WindowHandle::None;
  bool ofThisThread = false;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None) return;
    ofThisThread = service_.IsDebugWindowOfThisThread(window_);
    window = TakeWindow();
  }
  if (ofThisThread) {
    service_.DestroyDebugWindow(window);
  } else {
    service_.AbandonDebugWindow(window);
  }
}

WindowHandle DebugWindow::TakeWindow() {
  const WindowHandle window = window_;
  window_ = WindowHandle::None;
  return window;
}

void DebugWindow::Write(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0') return;
  const LockHeld held(locks_, lock_);
  if (!ShownNow()) return;
  // The window breaks lines at CR LF, as an edit control does, and a user copying its text gets the
  // line breaks of Windows; a CR LF written as such stays one line break.
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (*c == L'\n' && (openLine_ == 0 || kept_.back() != L'\r')) {
      kept_ += L'\r';
      ++openLine_;
    }
    kept_ += *c;
    ++openLine_;
    if (*c != L'\n') continue;
    lineLengths_.push_back(openLine_);
    openLine_ = 0;
  }
  if (lineLengths_.size() >= kKeptLines + kDroppedAtOnce) DropOldest();
  const std::uint64_t now = clock_.TickCount();
  if (!updatedOnce_ || now - lastUpdate_ >= kUpdateIntervalMs) UpdateOnItsThread();
}

void DebugWindow::Flush() {
  const LockHeld held(locks_, lock_);
  UpdateOnItsThread();
}

// Only the window's own thread changes its text: a change sent from another thread would wait for
// that thread, with the lock held. What another thread wrote waits for the window's thread.
void DebugWindow::UpdateOnItsThread() {
  if (window_ == WindowHandle::None || (textKnown_ && stale_ == 0 && shown_ == kept_.size())) return;
  if (service_.IsDebugWindowOfThisThread(window_)) Update();
}

// The oldest ended lines beyond kKeptLines go from what is kept; the window loses them at its next
// update, or never gets them when it had not shown them yet.
void DebugWindow::DropOldest() {
  const auto extra = static_cast<std::ptrdiff_t>(lineLengths_.size() - kKeptLines);
  const std::size_t characters =
      std::accumulate(lineLengths_.begin(), lineLengths_.begin() + extra, std::size_t{0});
  kept_.erase(0, characters);
  lineLengths_.erase(lineLengths_.begin(), lineLengths_.begin() + extra);
  const std::size_t fromShown = characters < shown_ ? characters : shown_;
  stale_ += fromShown;
  shown_ -= fromShown;
}

// One update: what went stale out, what was not shown yet in. A window that refuses it is taken to
// hold anything, and the next update gives it all that is kept.
void DebugWindow::Update() {
  lastUpdate_ = clock_.TickCount();
  updatedOnce_ = true;
  if (window_ == WindowHandle::None) return;
  const std::size_t dropped = textKnown_ ? stale_ : kAll;
  const std::size_t from = textKnown_ ? shown_ : 0;
  if (dropped == 0 && from == kept_.size()) return;
  textKnown_ = service_.UpdateDebugText(window_, dropped, kept_.c_str() + from);
  stale_ = 0;
  shown_ = textKnown_ ? kept_.size() : 0;
}

}  // namespace wordpluck
