// A window tree for the unit tests: windows with a class, a text, an owner, the state flags the
// system reports and a screen rectangle, each below its parent in creation order. A window can be
// destroyed, with its children, as the system does: every query then answers as for a handle that
// names no window. One window's GetWindowRect can fail on its own; beyond that it is a model only: the
// fault layer (FakePlatform) records its calls and fails them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/WindowService.h"

namespace wordpluck::testing {
inline namespace models {

class FakeWindows : public virtual WindowService {
 public:
  struct Window {
    WindowHandle handle = WindowHandle::None;
    WindowHandle parent = WindowHandle::None;  // None: a top-level window, a popup
    WindowHandle owner = WindowHandle::None;   // a top-level window's; GetParent answers it
    std::wstring className;
    std::wstring text;
    bool unicode = true;
    bool visible = true;  // the window's own visible style; IsWindowVisible asks its ancestors too
    bool enabled = true;
    bool iconic = false;
    bool zoomed = false;
    ScreenRect rect;  // in screen coordinates, as given
    bool rectFails = false;
    bool destroyed = false;
    bool busy = false;  // its thread is another one and does not answer within any limit
  };

  // Adds a window as the last child of parent (None: a new top-level window).
  Window& AddWindow(WindowHandle parent, const std::wstring& className, const std::wstring& text = L"");
  // The same with a handle of the test's choosing (the host window's, say).
  Window& AddWindowAs(WindowHandle handle, WindowHandle parent, const std::wstring& className,
                      const std::wstring& text = L"");
  Window& window(WindowHandle handle) { return windows_.at(handle); }
  // Destroys the window and every window below it.
  void Destroy(WindowHandle handle);
  // Runs as the walk reaches each window, before the visitor sees it: what another thread does to
  // the windows meanwhile.
  std::function<void(WindowHandle)> beforeVisit;
  // The limit of every text read, in order.
  std::vector<std::uint32_t> textWaits;

  // The seam.
  WindowHandle GetParent(WindowHandle window) override;
  // Depth-first, each window before its children, siblings in creation order; a window destroyed
  // before the walk reaches it is not visited. None visits nothing, as under Wine.
  void EnumChildWindows(WindowHandle parent, const std::function<bool(WindowHandle)>& visit) override;
  int GetWindowTextTimeout(WindowHandle window, wchar_t* text, int count,
                           std::uint32_t milliseconds) override;
  int GetClassNameW(WindowHandle window, wchar_t* name, int count) override;
  WindowHandle GetOwner(WindowHandle window) override;
  bool IsWindowUnicode(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsIconic(WindowHandle window) override;
  bool IsZoomed(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool GetWindowRect(WindowHandle window, ScreenRect& rect) override;

 private:
  const Window* Find(WindowHandle window) const;
  // Visits the windows below parent; false once visit has stopped the walk.
  bool Walk(WindowHandle parent, const std::function<bool(WindowHandle)>& visit);

  std::map<WindowHandle, Window> windows_;
  std::map<WindowHandle, std::vector<WindowHandle>> children_;  // None's are the top-level windows
  std::uintptr_t nextHandle_ = 0x20010;
};

}  // namespace models
}  // namespace wordpluck::testing
