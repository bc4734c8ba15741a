// What the double-click tracker and the two searches work with, and nothing more: the services they
// call, the settings they read, the state they share across events, the trace and the string
// utility. The application object hands one to each selection event.
#pragma once

#include "platform/Platform.h"
#include "search/SearchState.h"
#include "settings/Settings.h"
#include "support/Trace.h"
#include "support/Tstrlibc.h"

namespace wordpluck {

struct SearchContext {
  MessageService& messages;
  KeyboardService& keyboard;
  ClipboardService& clipboard;
  FileService& files;
  const Settings& settings;
  SearchState& state;
  Trace& trace;
  Tstrlibc& strlib;
};

}  // namespace wordpluck
