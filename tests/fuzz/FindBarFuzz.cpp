// The window tree the find-toolbar probe walks when the plug-in's command runs with F3 held: any
// number of windows at any depth, rebars and combo boxes (in any case) among other classes, class
// names and texts of any length (past the probe's 4096-character buffers), any states, owners and
// rectangles (rectangles that cannot be read), the host window where the host puts it or at the top.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSupport.h"
#include "platform/VirtualKeys.h"

namespace wordpluck::fuzzing {
namespace {

using testing::FakePlatform;
using testing::FakeWindows;

constexpr unsigned kMaxWindows = 40;
constexpr std::size_t kMaxText = 4200;

std::wstring ClassName(FuzzInput& in) {
  static const wchar_t* const kClasses[] = {L"ReBarWindow32", L"ComboBox", L"rebarwindow32",
                                            L"COMBOBOX",      L"Edit",     L"ToolbarWindow32"};
  const unsigned pick = in.Choice(8);
  return pick < 6 ? kClasses[pick] : in.Text(kMaxText);
}

void Run(FuzzInput& in) {
  testing::PluginHarness h;
  FakePlatform& platform = h.platform;

  std::vector<WindowHandle> windows;
  const WindowHandle frame = platform.AddWindow(WindowHandle::None, L"Frame", L"frame").handle;
  windows.push_back(frame);
  switch (in.Choice(3)) {
    case 0:
      platform.AddWindowAs(FakePlatform::kHostWindow, frame, L"EditorClient");
      break;
    case 1:  // a host window at the top: it has no parent to walk below
      platform.AddWindowAs(FakePlatform::kHostWindow, WindowHandle::None, L"EditorClient");
      break;
    default: {
      const WindowHandle between = platform.AddWindow(frame, L"Band").handle;
      windows.push_back(between);
      platform.AddWindowAs(FakePlatform::kHostWindow, between, L"EditorClient");
      break;
    }
  }
  windows.push_back(FakePlatform::kHostWindow);

  const unsigned count = in.Choice(kMaxWindows + 1);
  for (unsigned i = 0; i < count; ++i) {
    const WindowHandle parent = windows[in.Choice(static_cast<unsigned>(windows.size()))];
    const std::wstring className = ClassName(in);
    FakeWindows::Window& added = platform.AddWindow(parent, className, in.Text(kMaxText));
    const std::uint8_t state = in.Byte();
    added.visible = (state & 1) == 0;
    added.enabled = (state & 2) == 0;
    added.iconic = (state & 4) != 0;
    added.zoomed = (state & 8) != 0;
    added.unicode = (state & 0x10) == 0;
    added.rectFails = (state & 0x20) != 0;
    if ((state & 0x40) != 0) added.owner = windows[in.Choice(static_cast<unsigned>(windows.size()))];
    added.rect = {in.Int32(), in.Int32(), in.Int32(), in.Int32()};
    windows.push_back(added.handle);
  }

  const std::wstring lastWord = in.Text(1100);
  std::wcsncpy(h.app.searchState().LastWord, lastWord.c_str(), kWordLength);
  h.app.searchState().LastWord[kWordLength] = L'\0';

  // One command or two: the second starts from what the first left in the probe's record.
  const unsigned commands = in.Choice(2) + 1;
  for (unsigned i = 0; i < commands; ++i) {
    platform.Press(kVirtualKeyF3);
    h.app.OnCommand(FakePlatform::kHostWindow);
    platform.Release(kVirtualKeyF3);
  }

  ShowWhenAsked(h);
  const FindBarProbe& probe = h.app.findBarProbe();
  WORDPLUCK_FUZZ_CHECK(std::wcslen(probe.comboText) < FindBarProbe::kTextLength);
  WORDPLUCK_FUZZ_CHECK(std::wcslen(probe.comboClass) < FindBarProbe::kTextLength);
}

}  // namespace
}  // namespace wordpluck::fuzzing

WORDPLUCK_FUZZ_TARGET(wordpluck::fuzzing::Run)
