// The gestures: what the user's keys ask for when the plug-in's command runs or a double-click is
// decided. Keys become a gesture here alone; the command and the searches take the gesture.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "search/SearchContext.h"

namespace wordpluck {

enum class Gesture : std::uint8_t {
  SettingsMenu,             // the command: the settings menu
  FindCommand,              // the command with F3 held: the host's find command the probe chooses
  FindInDocument,           // a double-click: the word's next occurrence
  FindWithCaseThenReplace,  // with the other modifier: the word with its case, then the Replace dialog
  FindInFiles,              // with the find-in-files modifier: a find in files over the document's folder
};

// What a gesture starts from: the command, or a double-click released with the find-in-files
// modifier in this state.
struct GestureStart {
  static GestureStart Command() { return {false, 0}; }
  static GestureStart DoubleClick(std::uint16_t findInFilesModifier) { return {true, findInFilesModifier}; }

  bool doubleClick;
  std::uint16_t findInFilesModifier;  // read when the button came up
};

// Ctrl, or Alt with "Ctrl or Alt" off: the key a double-click holds for a find in files. The tracker
// reads it at its start and at the release, and a state that changed between the two decides nothing.
int FindInFilesKey(const SearchOptions& options);

// Decides the gesture, reading now the one key left to read: F3 for a command (down on bit 7); for a
// double-click whose find-in-files modifier was up (bit 15), the other modifier. A double-click is
// decided once its word has been read.
Gesture DecideGesture(KeyboardService& keyboard, const SearchOptions& options, GestureStart start);

}  // namespace wordpluck
