#include "search/FindBarProbe.h"

#include <cwchar>

#include "host/HostWindow.h"
#include "support/TextCompare.h"
#include "support/TraceLines.h"

namespace wordpluck {

namespace {

constexpr wchar_t kRebarClass[] = L"ReBarWindow32";
constexpr wchar_t kComboBoxClass[] = L"ComboBox";
// The find toolbar's combo box sits a little to the right of its bar's left edge; a gap of this much
// or more belongs to some other combo box.
constexpr std::int32_t kLeftEdgeGapLimit = 60;
// How long the probe waits for the text of a window of another thread.
constexpr std::uint32_t kTextWaitMs = 50;

// |x| of a 32-bit value, taken unsigned: INT32_MIN has no signed magnitude and keeps its bit pattern,
// as two's-complement arithmetic leaves it.
std::uint32_t Magnitude(std::int32_t x) {
  const auto bits = static_cast<std::uint32_t>(x);
  return x < 0 ? 0u - bits : bits;
}

// d = |grandparent's left edge| - |parent's left edge|, wrapping as 32-bit values do.
std::int32_t LeftEdgeGap(std::int32_t grandparentLeft, std::int32_t parentLeft) {
  return static_cast<std::int32_t>(Magnitude(grandparentLeft) - Magnitude(parentLeft));
}

struct WindowState {
  bool owned;
  bool unicode;
  bool visible;
  bool enabled;
  bool iconic;
  bool zoomed;
  bool exists;
};

// Asked one after the other, in the order the trace shows them.
WindowState ReadState(WindowService& windows, WindowHandle window) {
  WindowState state{};
  state.owned = windows.GetOwner(window) != WindowHandle::None;
  state.unicode = windows.IsWindowUnicode(window);
  state.visible = windows.IsWindowVisible(window);
  state.enabled = windows.IsWindowEnabled(window);
  state.iconic = windows.IsIconic(window);
  state.zoomed = windows.IsZoomed(window);
  state.exists = windows.IsWindow(window);
  return state;
}

wchar_t Letter(bool holds, wchar_t letter) { return holds ? letter : L'_'; }

// What one probe works with: the windows it walks, the trace, and the record it fills.
struct ProbeContext {
  WindowService& windows;
  Trace& trace;
  FindBarProbe& probe;
};

void TraceWindow(const ProbeContext& context, std::int32_t number, WindowHandle window,
                 const WindowState& state, const wchar_t* name, const wchar_t* text) {
  // The owner's letter runs the other way: "O" marks a window without an owner.
  context.trace.Print(trace::kProbeWindow, number, HandleValue(window), state.owned ? L'_' : L'O',
                      Letter(state.unicode, L'U'), Letter(state.visible, L'V'), Letter(state.enabled, L'E'),
                      Letter(state.iconic, L'I'), Letter(state.zoomed, L'Z'), Letter(state.exists, L'W'),
                      name, text);
}

void Accept(FindBarProbe& probe, WindowHandle comboBox, const wchar_t* name, const wchar_t* text) {
  probe.comboBox = comboBox;
  std::wcsncpy(probe.comboText, text, FindBarProbe::kTextLength - 1);
  probe.comboText[FindBarProbe::kTextLength - 1] = L'\0';
  std::wcsncpy(probe.comboClass, name, FindBarProbe::kTextLength - 1);
  probe.comboClass[FindBarProbe::kTextLength - 1] = L'\0';
}

// Compares the left edges of the combo box's parent and grandparent. A combo box without a
// grandparent, or whose rectangles cannot be read, leaves nothing to compare: it is passed over and
// the walk goes on, since the find toolbar's combo box always sits two levels inside the frame, and
// edges made up for a missing window would accept or reject it by chance.
void TestComboBox(const ProbeContext& context, WindowHandle comboBox, const wchar_t* name,
                  const wchar_t* text) {
  WindowService& windows = context.windows;
  const WindowHandle parent = windows.GetParent(comboBox);
  if (parent == WindowHandle::None) return;
  const WindowHandle grandparent = windows.GetParent(parent);
  if (grandparent == WindowHandle::None) return;
  ScreenRect parentRect;
  ScreenRect grandparentRect;
  if (!windows.GetWindowRect(parent, parentRect) || !windows.GetWindowRect(grandparent, grandparentRect))
    return;

  const std::int32_t gap = LeftEdgeGap(grandparentRect.left, parentRect.left);
  context.trace.Print(trace::kProbeEdges, HandleValue(parent), HandleValue(comboBox), parentRect.left,
                      grandparentRect.left, gap);
  if (gap < kLeftEdgeGapLimit && gap != 0) Accept(context.probe, comboBox, name, text);
}

// Called for every window of the walk below the host's parent: numbers and traces the window,
// remembers a visible rebar and tests a visible combo box met after one. Answers true, so that the
// walk always runs to its end.
bool ProbeChildWindow(const ProbeContext& context, WindowHandle window, std::int32_t* counter) {
  ++*counter;
  WindowService& windows = context.windows;
  wchar_t text[FindBarProbe::kTextLength] = {};
  wchar_t name[FindBarProbe::kTextLength] = {};
  // GetWindowTextW sends WM_GETTEXT to a window of this process and waits without limit when the
  // window's thread is another, busy one; a window that does not answer in time has no text here.
  windows.GetWindowTextTimeout(window, text, FindBarProbe::kTextLength, kTextWaitMs);
  windows.GetClassNameW(window, name, FindBarProbe::kTextLength);
  const WindowState state = ReadState(windows, window);
  TraceWindow(context, *counter, window, state, name, text);
  if (!state.visible) return true;

  // The test of a combo box uses the rebar remembered when the combo box comes: one met before any
  // visible rebar is not looked at again.
  FindBarProbe& probe = context.probe;
  if (EqualsIgnoringAsciiCase(name, kRebarClass)) probe.rebar = window;
  if (EqualsIgnoringAsciiCase(name, kComboBoxClass) && probe.rebar != WindowHandle::None) {
    TestComboBox(context, window, name, text);
  }
  return true;
}

// The host's find command by what there is to find: the find toolbar's text, the last word found.
host::Command ChooseFindCommand(bool hasComboText, bool hasLastWord) {
  if (!hasComboText) return hasLastWord ? host::kCommandFindWord : host::kCommandFind;
  return hasLastWord ? host::kCommandFindToolbarWord : host::kCommandFindToolbarText;
}

}  // namespace

void FindBarProbe::Clear() {
  rebar = WindowHandle::None;
  comboBox = WindowHandle::None;
  std::wmemset(comboText, L'\0', kTextLength);
  std::wmemset(comboClass, L'\0', kTextLength);
}

void RunFindCommand(WindowService& windows, MessageService& messages, Trace& trace, FindBarProbe& probe,
                    WindowHandle host, const wchar_t* lastWord) {
  probe.Clear();
  const WindowHandle parent = windows.GetParent(host);
  const ProbeContext context{windows, trace, probe};
  std::int32_t counter = 0;  // a command's own: its windows are numbered from 1
  windows.EnumChildWindows(parent, [&context, &counter](WindowHandle child) {
    return ProbeChildWindow(context, child, &counter);
  });

  if (probe.rebar != WindowHandle::None) {
    trace.Print(trace::kProbeFound, HandleValue(parent), HandleValue(probe.rebar),
                HandleValue(probe.comboBox), probe.comboClass, probe.comboText);
  }
  const auto lastWordLength = static_cast<int>(std::wcslen(lastWord));
  const auto comboTextLength = static_cast<int>(std::wcslen(probe.comboText));
  trace.Print(trace::kProbeLengths, lastWordLength, comboTextLength);

  host::HostWindow(messages, host).RunCommand(ChooseFindCommand(comboTextLength != 0, lastWordLength != 0));
}

}  // namespace wordpluck
