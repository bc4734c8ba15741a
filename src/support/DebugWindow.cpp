#include "support/DebugWindow.h"

#include <algorithm>
#include <new>

#include "support/ClipboardText.h"

namespace wordpluck {

DebugWindow::~DebugWindow() {
  if (window_ == WindowHandle::None) return;
  if (service_.IsDebugWindowOfThisThread(window_)) {
    service_.DestroyDebugWindow(window_);
  } else {
    service_.AbandonDebugWindow(window_);
  }
}

bool DebugWindow::Show() {
  if (window_ == WindowHandle::None) {
    window_ = service_.CreateDebugWindow(kTitle, *this);
    // A new window has no rows.
    windowRows_ = 0;
    droppedSinceUpdate_ = 0;
    changed_ = lines() > 0;
  }
  if (window_ == WindowHandle::None) return false;
  // A window made anew gets the lines kept before it shows, in one update.
  Flush();
  service_.ShowDebugWindow(window_);
  return service_.IsDebugWindowShown(window_);
}

void DebugWindow::Hide() {
  if (window_ == WindowHandle::None) return;
  Flush();
  service_.HideDebugWindow(window_);
}

bool DebugWindow::IsShown() { return window_ != WindowHandle::None && service_.IsDebugWindowShown(window_); }

void DebugWindow::Destroy() {
  if (window_ == WindowHandle::None || !service_.IsDebugWindowOfThisThread(window_)) return;
  service_.DestroyDebugWindow(window_);
  window_ = WindowHandle::None;
}

void DebugWindow::Write(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0' || !IsShown()) return;
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (*c == L'\n') {
      EndLine();
    } else {
      open_ += *c;
    }
  }
  changed_ = true;
  if (ended_.size() >= kKeptLines + kDroppedAtOnce) DropOldest();
  const std::uint64_t now = clock_.TickCount();
  if (!updatedOnce_ || now - lastUpdate_ >= kUpdateIntervalMs) Update();
}

void DebugWindow::Flush() {
  if (window_ != WindowHandle::None && changed_) Update();
}

void DebugWindow::CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return;
  const std::wstring* line = row < ended_.size() ? &ended_[row] : row == ended_.size() ? &open_ : nullptr;
  const std::size_t length = line != nullptr ? std::min(line->size(), size - 1) : 0;
  if (length > 0) line->copy(buffer, length);
  buffer[length] = L'\0';
}

void DebugWindow::CopyRows(WindowHandle owner, const std::vector<std::size_t>& rows) {
  try {
    std::wstring text;
    bool first = true;
    for (const std::size_t row : rows) {
      if (row >= lines()) continue;
      if (!first) text += L"\r\n";
      text += row < ended_.size() ? ended_[row] : open_;
      first = false;
    }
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

// One update: the rows dropped since the last and the rows there are now. A window that refuses it
// is told the same again, with what changed since, at the next.
void DebugWindow::Update() {
  lastUpdate_ = clock_.TickCount();
  updatedOnce_ = true;
  if (window_ == WindowHandle::None || !changed_) return;
  if (!service_.UpdateDebugRows(window_, droppedSinceUpdate_, lines())) return;
  windowRows_ = lines();
  droppedSinceUpdate_ = 0;
  changed_ = false;
}

}  // namespace wordpluck
