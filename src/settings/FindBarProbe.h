// What the last probe of the host's find toolbar found.
#pragma once

#include "platform/Platform.h"

namespace wordpluck {

struct FindBarProbe {
  static constexpr int kTextLength = 4096;

  WindowHandle rebar;               // the last visible rebar met in the walk
  WindowHandle comboBox;            // the accepted combo box
  wchar_t comboText[kTextLength];   // its window text
  wchar_t comboClass[kTextLength];  // its class name
};

}  // namespace wordpluck
