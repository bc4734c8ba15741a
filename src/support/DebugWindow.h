// The debug window: a window of the plug-in's own that shows every trace line written while it is
// shown, one row a line. It is made the first time it is shown, on the thread that shows it; closing
// it only hides it, and it goes with this object or when the editor's frame closes.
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
#include "platform/Platform.h"

namespace wordpluck {

class DebugWindow : public DebugWindowRows {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  static constexpr std::size_t kDroppedAtOnce = 1000;
  static constexpr std::uint64_t kUpdateIntervalMs = 250;
  static constexpr const wchar_t* kTitle = L"Wordpluck DebugWindow";

  // clock paces the updates (its TickCount); clipboard takes the lines the user copies.
  DebugWindow(DebugWindowService& service, MessageService& clock, ClipboardService& clipboard)
      : service_(service), clock_(clock), clipboard_(clipboard) {}
  // Destroys the window, shown or hidden, when one was made: on its own thread, or, from another, it
  // is left with nothing of the plug-in to call.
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
  // Destroys the window now, when it is this thread's (the editor's frame closes); the lines stay
  // kept for a window made later.
  void Destroy();

  // The lines kept, the last one included even when no line feed has ended it yet: the window's rows.
  std::size_t lines() const { return ended_.size() + (open_.empty() ? 0 : 1); }

  // What the window asks for (DebugWindowRows).
  std::size_t RowCount() const override { return lines(); }
  void CopyRowText(std::size_t row, wchar_t* buffer, std::size_t size) const override;
  // The rows joined by CR LF, without a line break after the last, through the plug-in's clipboard
  // writer; rows no longer kept are left out. Memory that runs out copies nothing.
  void CopyRows(WindowHandle owner, const std::vector<std::size_t>& rows) override;

 private:
  void EndLine();
  void DropOldest();
  void Update();

  DebugWindowService& service_;
  MessageService& clock_;
  ClipboardService& clipboard_;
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
