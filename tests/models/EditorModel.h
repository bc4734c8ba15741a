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

#include "host/HostMessages.h"
#include "models/HostLog.h"

namespace wordpluck::testing {
inline namespace models {

class EditorModel {
 public:
  // The document, one string a line.
  std::vector<std::wstring> lines;
  host::SelectionPoints selection{};
  // Answer to 2052 when set; otherwise the document's number of lines. Only the current document's
  // lines may be asked (2052's high word 0): any other wParam fails the test.
  std::optional<std::intptr_t> lineCountAnswer;
  // Answers to 2093 (the selection type), in order; the last repeats.
  std::vector<std::uint32_t> selectionStates{1};
  // 2094 writes the selected text (this instead, when set) into the buffer of wParam characters, cut
  // and terminated, and answers the size the text needs with its terminator (selectedTextAnswer
  // instead, when set: such a host then fills all wParam characters when the text is longer).
  std::optional<std::wstring> selectedTextOverride;
  std::optional<std::intptr_t> selectedTextAnswer;
  // Answer to 2101 when set; otherwise find next in the document.
  std::optional<std::intptr_t> findAnswer;
  // The document's file name, written for 2106's information command 280 on the current document as
  // the editor writes it: the full path of a saved document, the title ("Untitled-1") of one never
  // saved. 2106 with any other command or document fails the test: the model knows no other, and
  // the real editor would do something else (read or change the encoding, say).
  std::wstring path;
  // The characters 2106 writes at most: a full path's (MAX_PATH), its terminator in the last one when
  // the name is shorter. A test raises it to stand for an editor that supports long paths and writes
  // the whole path, however long, or for a host that fills the plug-in's whole buffer.
  std::size_t fileNameRoom = 260;
  // When set, the characters that the buffer 2106 passes holds, as the test can tell (0 when it cannot):
  // 2106 passes no size, so a host that writes more than the buffer holds writes past it. The model
  // then fails the test and writes nothing instead.
  std::function<std::size_t(const void* buffer)> fileNameBufferHolds;
  // A document never saved: what 2106 writes when path is empty, as the editor does.
  static constexpr const wchar_t* kUntitled = L"Untitled-1";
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

}  // namespace models
}  // namespace wordpluck::testing
