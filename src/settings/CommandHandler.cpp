// OnCommand: the plug-in's command. With F3 held it probes the host's find toolbar and runs one of
// the host's find commands; otherwise it opens the settings menu.
#include <cwchar>

#include "host/HostWindow.h"
#include "plugin/PluginMain.h"
#include "search/VirtualKeys.h"
#include "settings/FindBarProbe.h"

namespace wordpluck {

namespace {

// The host's find command by what there is to find: the find toolbar's text, the last word found.
host::Command ChooseFindCommand(bool hasComboText, bool hasLastWord) {
  if (!hasComboText) return hasLastWord ? host::kCommandFindWord : host::kCommandFind;
  return hasLastWord ? host::kCommandFindToolbarWord : host::kCommandFindToolbarText;
}

// Walks every window below the host's parent, children of children included.
void WalkBelow(PluginMain& app, WindowHandle parent) {
  std::int32_t counter = 0;  // a command's own: its windows are numbered from 1
  app.platform().EnumChildWindows(
      parent, [&app, &counter](WindowHandle child) { return ProbeChildWindow(app, child, &counter); });
}

void ProbeFindBar(PluginMain& app, WindowHandle window) {
  FindBarProbe& probe = app.findBarProbe();
  probe.Clear();
  const WindowHandle parent = app.platform().GetParent(window);
  WalkBelow(app, parent);

  if (probe.rebar != WindowHandle::None) {
    app.DebugPrint(L"0x%x:0x%x:0x%x %s,%s\n", HandleValue(parent), HandleValue(probe.rebar),
                   HandleValue(probe.comboBox), probe.comboClass, probe.comboText);
  }
  const auto lastWordLength = static_cast<int>(std::wcslen(app.LastWord));
  const auto comboTextLength = static_cast<int>(std::wcslen(probe.comboText));
  app.DebugPrint(L"N:%d,%d\n", lastWordLength, comboTextLength);

  const host::HostWindow host(app.platform(), window);
  host.RunCommand(ChooseFindCommand(comboTextLength != 0, lastWordLength != 0));
}

}  // namespace

void PluginMain::OnCommand(WindowHandle window) {
  if ((platform_.GetKeyState(kVirtualKeyF3) & kButtonDown) == 0) {
    ShowSettingsMenu(window);
    return;
  }
  ProbeFindBar(*this, window);
}

}  // namespace wordpluck
