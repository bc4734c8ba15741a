// The debug window for the unit tests: each window made, with its title, the rows it was told of (it
// reads their text from the plug-in's rows, as the real one does), the user's selection in it, whether
// it is shown and whether it was destroyed or abandoned. The user can close it (it hides, as the real
// one does), select rows in it and copy them. A window made and neither destroyed nor
// abandoned fails the running test when the fake goes. A model only: the fault layer
// (Faulted<FakeDebugWindow>, or the whole FakePlatform) records its calls and fails them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/DebugWindowService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeDebugWindow : public virtual DebugWindowService {
 public:
  struct Window {
    std::wstring title;
    DebugWindowRows* rows = nullptr;  // what the window reads its rows from
    std::size_t rowCount = 0;         // the rows the window was told of
    std::set<std::size_t> selected;   // the rows the user selected
    bool shown = false;
    bool destroyed = false;
    bool abandoned = false;  // given the system's procedure from another thread
    int timesShown = 0;
    int updates = 0;  // UpdateDebugRows calls the window took
    // The rows as the window shows them, read now, each followed by CR LF.
    std::wstring Text() const;
  };

  ~FakeDebugWindow() override;  // every window made must have been destroyed or abandoned

  // --- scripting -------------------------------------------------------------------------------
  // The window takes at most this many rows; an update that would pass it changes nothing.
  std::size_t rowLimit = SIZE_MAX;
  // The calls come from another thread than the one that made the windows (an unload on a thread of
  // the editor's other than its user-interface thread): such a thread cannot destroy them.
  bool callsFromAnotherThread = false;
  // The windows (frames of the editor's) that another thread than the debug window's made; any other
  // window but None is of the debug window's thread.
  std::set<WindowHandle> windowsOfAnotherThread;
  // The user closes the window (its close box, Alt+F4, the taskbar): it hides.
  void CloseByUser(WindowHandle window);
  // The same, for every window made and not destroyed.
  void CloseEveryDebugWindow();
  // The user selects these rows (none: clears the selection).
  void SelectByUser(WindowHandle window, const std::set<std::size_t>& rows);
  // The user copies the selected rows (Ctrl+C): the window hands them to the plug-in's rows.
  void CopyByUser(WindowHandle window);

  // --- what happened ---------------------------------------------------------------------------
  // The window of a handle CreateDebugWindow gave; null for any other.
  const Window* DebugWindowOf(WindowHandle window) const;
  // The one window made, or null when none or several were.
  const Window* OnlyDebugWindow() const;
  // The window made last, or null when none was, and its handle.
  const Window* LatestDebugWindow() const;
  WindowHandle LatestDebugWindowHandle() const;
  int LiveDebugWindows() const;

  // --- the seam --------------------------------------------------------------------------------
  WindowHandle CreateDebugWindow(const wchar_t* title, DebugWindowRows& rows) override;
  void ShowDebugWindow(WindowHandle window) override;
  void HideDebugWindow(WindowHandle window) override;
  bool IsDebugWindowShown(WindowHandle window) override;
  bool UpdateDebugRows(WindowHandle window, std::size_t dropped, std::size_t rows) override;
  bool IsDebugWindowOfThisThread(WindowHandle window) override;
  bool IsDebugWindowOfThreadOf(WindowHandle window, WindowHandle other) override;
  void DestroyDebugWindow(WindowHandle window) override;
  void AbandonDebugWindow(WindowHandle window) override;

 private:
  Window* Live(WindowHandle window);  // null for an unknown, destroyed or abandoned window

  std::map<std::uintptr_t, Window> windows_;
  std::uintptr_t nextWindow_ = 0x5000;
};

}  // namespace models
}  // namespace wordpluck::testing
