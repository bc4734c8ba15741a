// The plug-in's command with F3 held: a walk of the windows below the host's parent looks for the
// find toolbar (a visible rebar, then a combo box close to its bar's left edge) and its text, and
// the host's find command is chosen by that text and by the last word found in the document. The
// record of the last probe is kept.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "support/Trace.h"

namespace wordpluck {

struct FindBarProbe {
  static constexpr int kTextLength = 4096;

  WindowHandle rebar;               // the last visible rebar met in the walk
  WindowHandle comboBox;            // the accepted combo box
  wchar_t comboText[kTextLength];   // its window text
  wchar_t comboClass[kTextLength];  // its class name

  // No rebar, no combo box, both texts empty: the state every F3 command starts from.
  void Clear();
};

// Probes the find toolbar below the host window's parent into probe, traces what it found and runs
// the host's find command it chooses; lastWord is the last word found in the document.
void RunFindCommand(WindowService& windows, MessageService& messages, Trace& trace, FindBarProbe& probe,
                    WindowHandle host, const wchar_t* lastWord);

}  // namespace wordpluck
