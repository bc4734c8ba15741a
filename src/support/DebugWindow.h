// The debug window: a window of the plug-in's own that shows every trace line written while it is
// shown. It is made the first time it is shown, on the thread that shows it; closing it only hides
// it, and it goes with this object or when the editor's frame closes.
//
// The lines are kept here, the newest kKeptLines of them: once kDroppedAtOnce more have come, the
// oldest go together, at line boundaries. They reach the window in batches, one update of its text
// for any number of lines: while lines keep coming at most one update every kUpdateIntervalMs, and
// the rest at Flush, which the application object calls at the end of every call of the host. So a
// walk that traces a line for every file costs the window a few updates a second, not one a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/DebugWindowService.h"
#include "platform/Platform.h"

namespace wordpluck {

class DebugWindow {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kDroppedAtOnce = 1000;
  static constexpr std::uint64_t kUpdateIntervalMs = 250;
  static constexpr const wchar_t* kTitle = L"Wordpluck DebugWindow";

  // clock paces the updates (its TickCount).
  DebugWindow(DebugWindowService& service, MessageService& clock) : service_(service), clock_(clock) {}
  // Destroys the window, shown or hidden, when one was made: on its own thread, or, from another, it
  // is left with nothing of the plug-in to call.
  ~DebugWindow();
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;

  // Makes the window the first time (a window that could not be made is tried again next time) and
  // shows it with the lines kept: true when it is shown afterwards.
  bool Show();
  void Hide();
  // Asks the window: the user may have closed it since it was shown.
  bool IsShown();
  // Keeps text while the window is shown: each line feed ends a line (the window's text takes CR LF).
  // A hidden window takes nothing. The window gets it at the next update.
  void Write(const wchar_t* text);
  // Gives the window what it has not shown yet, in one update.
  void Flush();
  // Destroys the window now, when it is this thread's (the editor's frame closes); the lines stay
  // kept for a window made later.
  void Destroy();

  // The lines kept, the last one included even when no line feed has ended it yet.
  std::size_t lines() const { return lineLengths_.size() + (openLine_ > 0 ? 1 : 0); }

 private:
  void DropOldest();
  void Update();

  DebugWindowService& service_;
  MessageService& clock_;
  WindowHandle window_ = WindowHandle::None;
  std::wstring kept_;                    // the lines kept, as the window shows them once updated
  std::deque<std::size_t> lineLengths_;  // characters of each ended line of kept_, CR LF included
  std::size_t openLine_ = 0;             // characters of the last line, not ended yet
  // What the window holds: stale characters before kept_ that the next update takes away, then the
  // first shown characters of kept_. A window whose text is not known (an update failed, or it is
  // new) is given all of kept_ in place of all it holds.
  std::size_t stale_ = 0;
  std::size_t shown_ = 0;
  bool textKnown_ = false;
  std::uint64_t lastUpdate_ = 0;
  bool updatedOnce_ = false;
};

}  // namespace wordpluck
