// A small editor that answers the host messages from a document model: lines of text, a selection,
// find next. The fake host of the unit tests and the mock editor window of the end-to-end tests both
// answer through it, and it records every message into the shared row type. Scripted actions run at
// the n-th arrival of a message, before it is answered (release the mouse button at the second
// selection-state query, say).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/HostLog.h"
#include "host/HostMessages.h"

namespace wordpluck::testing {

class EditorModel {
 public:
  // The document, one string a line.
  std::vector<std::wstring> lines;
  host::SelectionPoints selection{};
  // Answer to 2052: at least 2 when a selection is worth following.
  std::intptr_t selectionType = 2;
  // Answers to 2093, in order; the last repeats.
  std::vector<std::uint32_t> selectionStates{1};
  // When set, 2094 writes this instead of the selected text, and answers selectedTextAnswer if set.
  std::optional<std::wstring> selectedTextOverride;
  std::optional<std::intptr_t> selectedTextAnswer;
  // Answer to 2101 when set; otherwise find next in the document.
  std::optional<std::intptr_t> findAnswer;
  // The document's full path, answered to 2106.
  std::wstring path;
  // Answer to 2113 and 2114.
  std::intptr_t findInFilesAnswer = 1;

  // The host's profile, by section and value name: the bytes of each stored value and its type.
  // 2133 stores a value; 2134 copies a stored one into the reader's buffer, up to the buffer's size,
  // and leaves the buffer alone when there is none.
  struct ProfileValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
  };
  using ProfileKey = std::pair<std::wstring, std::wstring>;  // section, value name
  std::map<ProfileKey, ProfileValue> profile;
  // False: 2133 is answered as ever but stores nothing.
  bool profileStoresWrites = true;

  // Puts text on a line and selects [from, to) on it.
  void SelectWord(int line, int from, int to);

  // Runs action at the nth (from 1) arrival of message, before answering it.
  void At(std::uint32_t message, int nth, std::function<void()> action);

  // Answers one message and records it.
  std::intptr_t Handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  const std::vector<HostRow>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int Count(std::uint32_t message) const;

 private:
  std::intptr_t Answer(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  std::wstring SelectedText() const;
  std::intptr_t FindNext(const wchar_t* word);
  std::intptr_t ReadProfile(std::intptr_t lParam) const;
  std::intptr_t WriteProfile(std::intptr_t lParam);

  std::vector<HostRow> log_;
  std::map<std::uint32_t, int> arrivals_;
  std::multimap<std::pair<std::uint32_t, int>, std::function<void()>> actions_;
  std::size_t stateIndex_ = 0;
};

}  // namespace wordpluck::testing
