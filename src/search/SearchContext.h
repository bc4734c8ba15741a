// What the double-click tracker and the two searches work with, and nothing more: the services they
// call, the options the settings give them, the state they share across events, the trace and the
// string utility. The application object hands one to each selection event.
#pragma once

#include "platform/Platform.h"
#include "search/FileScan.h"
#include "search/SearchState.h"
#include "support/Trace.h"
#include "support/Tstrlibc.h"

namespace wordpluck {

// The settings as the tracker and the searches read them. The application object fills them in from
// the settings at every event and after every menu.
struct SearchOptions {
  bool copyToClipboard;   // a word found is copied to the clipboard
  bool ctrlFindsInFiles;  // Ctrl asks for a find in files and Alt for the case; off, the other way round
  bool keepInHistory;     // the find in the document keeps the word in the search history
  bool ignoreSelf;        // the find in files leaves the document out
  bool ignoreLargeFiles;  // the find in files leaves out the files over 1 MiB
  bool searchProject;     // the find in files searches the repository the document is in, not its folder
};

struct SearchContext {
  MessageService& messages;
  KeyboardService& keyboard;
  ClipboardService& clipboard;
  FileService& files;
  // The application object's: a setting switched during a nested event reaches a run in progress.
  const SearchOptions& options;
  SearchState& state;
  Trace& trace;
  Tstrlibc& strlib;
  ThreadService& threads;
  // The application object's: the editor's close calls off the walks of the events under way.
  WalksInFlight& walks;
};

}  // namespace wordpluck
