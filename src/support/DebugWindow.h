// The debug window: a window of the plug-in's own that shows every trace line written while it is
// shown, one row a line. It is made the first time it is shown, on the thread that shows it; closing
// it only hides it. It goes when the editor closes or may free the plug-in (Release), when a frame of
// its thread closes (that thread may end, and would take the window along), or with this object.
//
// Each frame of the editor may run on a thread of its own, and every frame traces, while the window
// reads its rows on its own thread: the lines and the window's handle are kept under a lock. The lock
// is held only around the plug-in's own memory and calls that answer at once on the calling thread
// (the window's visibility, its thread, the making of a hidden window). Everything that may send the
// window a message runs outside it: telling the window its rows (the list view asks for rows while it
// changes), showing, hiding and destroying it (which may activate a window of another thread and wait
// for that thread), and the copy's clipboard. Only the window's own thread tells it its rows: lines
// another thread writes reach the window at its own thread's next update.
//
// The lines are kept here and only here, the newest kKeptLines of them: once kDroppedAtOnce more have
// come, the oldest go together, at line boundaries. The window holds no copy: it is told how many rows
// there are and asks for the text of each row it draws. It is told in batches, one update for any
// number of lines: while lines keep coming at most one update every kUpdateIntervalMs, and the rest
// at Flush, which the application object calls at the end of every call of the host. So a walk that
// traces a line for every file costs the window a few updates a second, not one a line, and each
// update costs the same however many lines are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/DebugWindowService.h"
#include "platform/LockService.h"
#include "platform/Platform.h"

namespace wordpluck {

class DebugWindow : public DebugWindowRows {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kDroppedAtOnce = 1000;
  static constexpr std::uint64_t kUpdateIntervalMs = 250;
  static constexpr const wchar_t* kTitle = L"Wordpluck DebugWindow";

  // clock paces the updates (its TickCount); clipboard takes the lines the user copies; locks gives
  // the lock.
  DebugWindow(DebugWindowService& service, MessageService& clock, ClipboardService& clipboard,
              LockService& locks);
  // Releases the window (below).
  ~DebugWindow() override;
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;

  // Makes the window the first time (a window that could not be made is tried again next time) and
  // shows it with the lines kept: true when it is shown afterwards.
  bool Show();
  void Hide();
  // Asks the window: the user may have closed it since it was shown.
  bool IsShown();
  // Keeps text while the window is shown: each line feed ends a line (a CR LF is one line break, as
  // is a lone LF). A hidden window takes nothing. The window gets it at the next update.
  void Write(const wchar_t* text);
  // Tells the window what changed since it was last told, in one update.
  void Flush();
  // The frame closes: destroys the window now when frame's thread made it and this is that thread.
  // The lines stay kept for a window made later.
  void CloseWithFrame(WindowHandle frame);
  // Destroys the window, shown or hidden, when one was made: with its font and classes on its own
  // thread, or, from another, it is left with nothing of the plug-in to call. The lines stay kept.
  void Release();

  // The lines kept, the last one included even when no line feed has ended it yet: the window's rows.
  std::size_t lines() const {
    const LockHeld held(locks_, lock_);
    return LinesKept();
  }

  // What the window asks for (DebugWindowRows), on its own thread.
  std::size_t RowCount() const override { return lines(); }
  void CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const override;
  // The rows joined by CR LF, without a line break after the last, through the plug-in's clipboard
  // writer; rows no longer kept are left out. Memory that runs out copies nothing.
  void CopyRows(WindowHandle owner, const std::vector<std::size_t>& rows) override;

 private:
  // These run with the lock held.
  std::size_t LinesKept() const { return ended_.size() + (open_.empty() ? 0 : 1); }
  bool ShownNow();
  bool UpdateDue() const;
  void EndLine();
  void DropOldest();
  // The window's handle, None from now on.
  WindowHandle TakeWindow();
  // Takes the lock itself, and tells the window outside it, when this thread made it.
  void UpdateOnItsThread();

  DebugWindowService& service_;
  MessageService& clock_;
  ClipboardService& clipboard_;
  LockService& locks_;
  LockHandle lock_;
  WindowHandle window_ = WindowHandle::None;
  std::deque<std::wstring> ended_;  // the lines a line feed ended, oldest first, without line breaks
  std::wstring open_;               // the last line, not ended yet
  // What the window was last told: its rows, and how many of its first rows were dropped since. A
  // change not told yet waits in changed_; an update the window refused leaves all three for the next.
  std::size_t windowRows_ = 0;
  std::size_t droppedSinceUpdate_ = 0;
  bool changed_ = false;
  std::uint64_t lastUpdate_ = 0;
  bool updatedOnce_ = false;
};

}  // namespace wordpluck
