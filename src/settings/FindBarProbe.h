// What the last probe of the host's find toolbar found, and the walk's callback that fills it.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace wordpluck {

class PluginMain;

struct FindBarProbe {
  static constexpr int kTextLength = 4096;

  WindowHandle rebar;               // the last visible rebar met in the walk
  WindowHandle comboBox;            // the accepted combo box
  wchar_t comboText[kTextLength];   // its window text
  wchar_t comboClass[kTextLength];  // its class name

  // No rebar, no combo box, both texts empty: the state every F3 command starts from.
  void Clear();
};

// Called for every window of the walk below the host's parent: numbers and traces the window,
// remembers a visible rebar and tests a visible combo box met after one. Answers true, so that the
// walk always runs to its end.
bool ProbeChildWindow(PluginMain& app, WindowHandle window, std::int32_t* counter);

}  // namespace wordpluck
