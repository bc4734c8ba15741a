// Follows the host's selection while the left mouse button is held and decides, on release, whether
// it was made by a double-click on a word; if so it searches the word. Between passes it pumps the
// thread's messages and, when none is left, waits briefly for input, so a held button costs next to
// nothing; a quit request met there ends it at once, without a search. One tracker is one run: its working
// state is its own, so a nested event (the tracker pumps messages) runs a tracker of its own.
#pragma once

#include <cstdint>

#include "host/HostWindow.h"
#include "search/SearchContext.h"

namespace wordpluck {

class DoubleClickTracker {
 public:
  // word: the caller's zeroed buffer of 1025 wide characters that receives the selected text.
  DoubleClickTracker(const SearchContext& context, const host::HostWindow& host, wchar_t* word);

  void Run();

 private:
  bool Follow();
  bool QuerySelectionState();
  bool ReadWidth();
  void Decide();

  const SearchContext& context_;
  const host::HostWindow& host_;
  wchar_t* word_;
  host::SelectionPoints points_{};
  std::uint16_t entryButton_ = 0;
  std::uint16_t entryModifier_ = 0;
  std::int32_t lastWidth_ = 0;
  bool widthChanged_ = false;
  std::uint32_t state_ = 0;
};

}  // namespace wordpluck
