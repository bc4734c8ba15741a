#include "support/DebugWindow.h"

#include <numeric>
#include <string>

namespace wordpluck {

DebugWindow::~DebugWindow() {
  if (window_ != WindowHandle::None) service_.DestroyDebugWindow(window_);
}

bool DebugWindow::Show() {
  if (window_ == WindowHandle::None) window_ = service_.CreateDebugWindow(kTitle);
  if (window_ == WindowHandle::None) return false;
  service_.ShowDebugWindow(window_);
  return service_.IsDebugWindowShown(window_);
}

void DebugWindow::Hide() {
  if (window_ != WindowHandle::None) service_.HideDebugWindow(window_);
}

bool DebugWindow::IsShown() { return window_ != WindowHandle::None && service_.IsDebugWindowShown(window_); }

void DebugWindow::Write(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0' || !IsShown()) return;
  // The edit control breaks lines at CR LF only; a CR LF written as such stays one line break.
  std::wstring shown;
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (*c == L'\n' && (c == text || c[-1] != L'\r')) shown += L'\r';
    shown += *c;
  }
  // Text the window did not take is not counted, so that what is dropped later is what it holds.
  if (!service_.AppendDebugText(window_, shown.c_str())) return;
  for (const wchar_t c : shown) {
    ++openLine_;
    if (c != L'\n') continue;
    lineLengths_.push_back(openLine_);
    openLine_ = 0;
  }
  if (lineLengths_.size() >= kKeptLines + kDroppedAtOnce) DropOldest();
}

// The oldest ended lines beyond kKeptLines go; when the window cannot drop them, they stay counted and
// the next line tries again.
void DebugWindow::DropOldest() {
  const auto extra = static_cast<std::ptrdiff_t>(lineLengths_.size() - kKeptLines);
  const std::size_t characters =
      std::accumulate(lineLengths_.begin(), lineLengths_.begin() + extra, std::size_t{0});
  if (!service_.RemoveLeadingDebugText(window_, characters)) return;
  lineLengths_.erase(lineLengths_.begin(), lineLengths_.begin() + extra);
}

}  // namespace wordpluck
