// The debug window: a window of the plug-in's own that shows every trace line written while it is
// shown. It is made the first time it is shown, on the thread that shows it; closing it only hides
// it, and it goes with this object. It keeps at least the last kKeptLines lines: once kDroppedAtOnce
// more have come, the oldest are dropped together, so that the window's text is not moved for every
// line.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/DebugWindowService.h"

namespace wordpluck {

class DebugWindow {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kDroppedAtOnce = 1000;
  static constexpr const wchar_t* kTitle = L"Wordpluck DebugWindow";

  explicit DebugWindow(DebugWindowService& service) : service_(service) {}
  // Destroys the window, shown or hidden, when one was made.
  ~DebugWindow();
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;

  // Makes the window the first time (a window that could not be made is tried again next time) and
  // shows it with the lines it kept: true when it is shown afterwards.
  bool Show();
  void Hide();
  // Asks the window: the user may have closed it since it was shown.
  bool IsShown();
  // Adds text while the window is shown: each line feed ends a line (the window's text takes CR LF).
  // A hidden window takes nothing.
  void Write(const wchar_t* text);

  // The lines the window holds, the last one included even when no line feed has ended it yet.
  std::size_t lines() const { return lineLengths_.size() + (openLine_ > 0 ? 1 : 0); }

 private:
  void DropOldest();

  DebugWindowService& service_;
  WindowHandle window_ = WindowHandle::None;
  std::deque<std::size_t> lineLengths_;  // characters of each ended line in the window, CR LF included
  std::size_t openLine_ = 0;             // characters of the last line, not ended yet
};

}  // namespace wordpluck
