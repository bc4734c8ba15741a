#include "support/DebugWindow.h"

#include <algorithm>
#include <new>

#include "support/ClipboardText.h"

namespace wordpluck {

DebugWindow::DebugWindow(DebugWindowService& service, MessageService& clock, ClipboardService& clipboard,
                         LockService& locks)
    : service_(service), clock_(clock), clipboard_(clipboard), locks_(locks), lock_(locks.CreateLock()) {}

DebugWindow::~DebugWindow() {
  Release();
  if (lock_ != LockHandle::None) locks_.DestroyLock(lock_);
}

bool DebugWindow::Show() {
  WindowHandle window = WindowHandle::None;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None) {
      window_ = service_.CreateDebugWindow(kTitle, *this);
      // A new window has no rows.
      windowRows_ = 0;
      droppedSinceUpdate_ = 0;
      changed_ = LinesKept() > 0;
    }
    if (window_ == WindowHandle::None) return false;
    window = window_;
  }
  // A window made anew gets the lines kept before it shows, in one update.
  UpdateOnItsThread();
  service_.ShowDebugWindow(window);
  return service_.IsDebugWindowShown(window);
}

void DebugWindow::Hide() {
  WindowHandle window = WindowHandle::None;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None) return;
    window = window_;
  }
  UpdateOnItsThread();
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
  {
    const LockHeld held(locks_, lock_);
    if (!ShownNow()) return;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
      if (*c == L'\n') {
        EndLine();
      } else {
        open_ += *c;
      }
    }
    changed_ = true;
    if (ended_.size() >= kKeptLines + kDroppedAtOnce) DropOldest();
    if (!UpdateDue()) return;
  }
  UpdateOnItsThread();
}

bool DebugWindow::UpdateDue() const {
  return !updatedOnce_ || clock_.TickCount() - lastUpdate_ >= kUpdateIntervalMs;
}

void DebugWindow::Flush() { UpdateOnItsThread(); }

void DebugWindow::CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return;
  const LockHeld held(locks_, lock_);
  const std::wstring* line = row < ended_.size() ? &ended_[row] : row == ended_.size() ? &open_ : nullptr;
  const std::size_t length = line != nullptr ? std::min(line->size(), size - 1) : 0;
  if (length > 0) line->copy(buffer, length);
  buffer[length] = L'\0';
}

void DebugWindow::CopyRows(WindowHandle owner, const std::vector<std::size_t>& rows) {
  try {
    std::wstring text;
    bool first = true;
    {
      const LockHeld held(locks_, lock_);
      for (const std::size_t row : rows) {
        if (row >= LinesKept()) continue;
        if (!first) text += L"\r\n";
        text += row < ended_.size() ? ended_[row] : open_;
        first = false;
      }
    }
    // The clipboard may be another program's for a while: it is waited for without the lock.
    if (!first) WriteClipboardText(clipboard_, owner, text.c_str(), text.size());
  } catch (const std::bad_alloc&) {  // the window's procedure is no place for an exception
  }
}

// A CR before the line feed is the line break's, not the line's.
void DebugWindow::EndLine() {
  if (!open_.empty() && open_.back() == L'\r') open_.pop_back();
  ended_.push_back(std::move(open_));
  open_.clear();
}

// The oldest ended lines beyond kKeptLines go; the window loses those of its rows at its next
// update, and never gets those it had not been told of.
void DebugWindow::DropOldest() {
  const std::size_t extra = ended_.size() - kKeptLines;
  ended_.erase(ended_.begin(), ended_.begin() + static_cast<std::ptrdiff_t>(extra));
  const std::size_t windowRowsLeft = windowRows_ - droppedSinceUpdate_;
  droppedSinceUpdate_ += std::min(extra, windowRowsLeft);
}

// One update: the rows dropped since the last and the rows there are now, told by the window's own
// thread (a change sent from another would wait for that thread). The list view asks for rows while
// it takes the change, so the window is told outside the lock, with what was kept when the update
// began; lines written meanwhile wait for the next. A window that refuses it is told the same again,
// with what changed since, at the next.
void DebugWindow::UpdateOnItsThread() {
  WindowHandle window = WindowHandle::None;
  std::size_t dropped = 0;
  std::size_t rows = 0;
  {
    const LockHeld held(locks_, lock_);
    if (window_ == WindowHandle::None || !changed_ || !service_.IsDebugWindowOfThisThread(window_)) return;
    lastUpdate_ = clock_.TickCount();
    updatedOnce_ = true;
    window = window_;
    dropped = droppedSinceUpdate_;
    rows = LinesKept();
    changed_ = false;
  }
  const bool told = service_.UpdateDebugRows(window, dropped, rows);
  const LockHeld held(locks_, lock_);
  if (window_ != window) return;
  if (!told) {
    changed_ = true;
    return;
  }
  // Rows dropped while the window was being told are still to be told.
  droppedSinceUpdate_ -= dropped;
  windowRows_ = rows;
}

}  // namespace wordpluck
