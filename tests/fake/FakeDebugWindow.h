// The debug window for the unit tests: each window made, with its title, its text, whether it is
// shown and whether it was destroyed. The user can close it (it hides, as the real one does). A
// window made and never destroyed fails the running test when the fake goes. A model only: the fault
// layer (Faulted<FakeDebugWindow>, or the whole FakePlatform) records its calls and fails them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/DebugWindowService.h"

namespace wordpluck::testing {

class FakeDebugWindow : public virtual DebugWindowService {
 public:
  struct Window {
    std::wstring title;
    std::wstring text;
    bool shown = false;
    bool destroyed = false;
    int timesShown = 0;
  };

  ~FakeDebugWindow() override;  // every window made must have been destroyed

  // --- scripting -------------------------------------------------------------------------------
  // The window takes at most this many characters; an append that would pass it takes nothing.
  std::size_t textLimit = SIZE_MAX;
  // The user closes the window (its close box, Alt+F4, the taskbar): it hides.
  void CloseByUser(WindowHandle window);
  // The same, for every window made and not destroyed.
  void CloseEveryDebugWindow();

  // --- what happened ---------------------------------------------------------------------------
  // The window of a handle CreateDebugWindow gave; null for any other.
  const Window* DebugWindowOf(WindowHandle window) const;
  // The one window made, or null when none or several were.
  const Window* OnlyDebugWindow() const;
  // The window made last, or null when none was.
  const Window* LatestDebugWindow() const;
  int LiveDebugWindows() const;

  // --- the seam --------------------------------------------------------------------------------
  WindowHandle CreateDebugWindow(const wchar_t* title) override;
  void ShowDebugWindow(WindowHandle window) override;
  void HideDebugWindow(WindowHandle window) override;
  bool IsDebugWindowShown(WindowHandle window) override;
  bool AppendDebugText(WindowHandle window, const wchar_t* text) override;
  bool RemoveLeadingDebugText(WindowHandle window, std::size_t count) override;
  void DestroyDebugWindow(WindowHandle window) override;

 private:
  Window* Live(WindowHandle window);  // null for an unknown or destroyed window

  std::map<std::uintptr_t, Window> windows_;
  std::uintptr_t nextWindow_ = 0x5000;
};

}  // namespace wordpluck::testing
