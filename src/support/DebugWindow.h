// The debug window: a window of the plug-in's own that shows every trace line written while it is
// shown. It is made the first time it is shown, on the thread that shows it; closing it only hides
// it. It goes when the editor closes or may free the plug-in (Release), when a frame of its thread
// closes (that thread may end, and would take the window along), or with this object.
//
// Each frame of the editor may run on a thread of its own, and every frame traces: the lines and the
// window's handle are kept under a lock. The lock is held only around the plug-in's own memory and
// calls that answer at once on the calling thread (the window's text, which only the window's own
// thread updates, its visibility, its thread, the making of a hidden window); showing, hiding and
// destroying it may activate a window of another thread and wait for that thread, so they run
// outside it. Lines another thread writes reach the window at its own thread's next update.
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
#include "platform/LockService.h"
#include "platform/Platform.h"

namespace wordpluck {

class DebugWindow {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kDroppedAtOnce = 1000;
  static constexpr std::uint64_t kUpdateIntervalMs = 250;
  static constexpr const wchar_t* kTitle = L"Wordpluck DebugWindow";

  // clock paces the updates (its TickCount); locks gives the lock.
  DebugWindow(DebugWindowService& service, MessageService& clock, LockService& locks);
  // Releases the window (below).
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
  // The frame closes: destroys the window now when frame's thread made it and this is that thread.
  // The lines stay kept for a window made later.
  void CloseWithFrame(WindowHandle frame);
  // Destroys the window, shown or hidden, when one was made: with its font and classes on its own
  // thread, or, from another, it is left with nothing of the plug-in to call. The lines stay kept.
  void Release();

  // The lines kept, the last one included even when no line feed has ended it yet.
  std::size_t lines() const {
    const LockHeld held(locks_, lock_);
    return lineLengths_.size() + (openLine_ > 0 ? 1 : 0);
  }

 private:
  // These run with the lock held.
  bool ShownNow();
  void DropOldest();
  void Update();
  void UpdateOnItsThread();
  // The window's handle, None from now on.
  WindowHandle TakeWindow();

  DebugWindowService& service_;
  MessageService& clock_;
  LockService& locks_;
  LockHandle lock_;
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
