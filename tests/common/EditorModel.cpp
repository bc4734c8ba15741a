/*
 * Plays the host's side of the message interface against plain in-memory state. Handle is the way
 * in: it logs the message, runs what was scripted for this arrival, then lets Answer pick the
 * reply from the public fields or work it out from the lines and selection. The selection is the
 * state that ties the messages together: the caret, anchor, extend and find messages move it, and
 * the selection and text queries read it back. Pointers arrive as integers in lParam and are used
 * unchecked, so the caller must pass the type that the message calls for.
 */
#include "common/EditorModel.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "host/ProfileRecords.h"

namespace wordpluck::testing {

void EditorModel::SelectWord(int line, int from, int to) {
  // Only ever grows the document, with empty lines; the text of existing lines is left as it is.
  if (lines.size() <= static_cast<std::size_t>(line)) lines.resize(static_cast<std::size_t>(line) + 1);
  selection.start = {from, line};
  selection.end = {to, line};
}

void EditorModel::At(std::uint32_t message, int nth, std::function<void()> action) {
  actions_.emplace(std::make_pair(message, nth), std::move(action));
}

int EditorModel::Count(std::uint32_t message) const {
  // Counts the rows still in the log, so ClearLog resets this, while the arrival numbers that At
  // relies on run on.
  return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                        [message](const HostRow& row) { return row.message == message; }));
}

std::intptr_t EditorModel::Handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Logged before any action runs, so the row holds the argument as it arrived, and an action that
  // looks at the log already finds this message there.
  log_.push_back({message, wParam, DecodeArgument(message, wParam, lParam)});
  const int nth = ++arrivals_[message];
  const auto range = actions_.equal_range({message, nth});
  // Several actions for one arrival run in the order they were added. What they change in the
  // model already shows in the answer below.
  for (auto it = range.first; it != range.second; ++it) it->second();
  return Answer(message, wParam, lParam);
}

std::intptr_t EditorModel::Answer(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case host::kQuerySelectionType:
      return selectionType;
    case host::kGetSelectionStart:
      *reinterpret_cast<host::Point*>(lParam) = selection.start;
      return 1;
    case host::kGetSelectionEnd:
      *reinterpret_cast<host::Point*>(lParam) = selection.end;
      return 1;
    case host::kGetSelectionState: {
      // With states {1, 0} the answers are 1, 0, 0 and so on. The list must not be empty, or at()
      // throws.
      const std::uint32_t state = selectionStates.at(std::min(stateIndex_, selectionStates.size() - 1));
      ++stateIndex_;
      return static_cast<std::intptr_t>(state);
    }
    case host::kGetSelectedText: {
      const std::wstring text = selectedTextOverride.value_or(SelectedText());
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      const std::size_t room = static_cast<std::size_t>(wParam) + 1;  // the host writes its terminator too
      // With wParam 4 there is room for 5: "abcd" copies 4 characters, the terminator takes the
      // fifth place, and the answer is 4.
      const std::size_t n = std::min(text.size(), room);
      std::wmemcpy(buffer, text.data(), n);
      if (n < room) buffer[n] = L'\0';
      return selectedTextAnswer.value_or(static_cast<std::intptr_t>(n));
    }
    case host::kFindText:
      // A scripted answer leaves the selection where it was; only a real search moves it.
      return findAnswer ? *findAnswer : FindNext(reinterpret_cast<const wchar_t*>(lParam));
    case host::kSetCaret:
      selection.start = selection.end = *reinterpret_cast<const host::Point*>(lParam);
      return 1;
    case host::kSetSelectionAnchor:
      selection.start = *reinterpret_cast<const host::Point*>(lParam);
      return 1;
    case host::kExtendSelection:
      // Counts from the anchor, so the anchor must be set first: anchor {3, 2} with wParam 5 ends
      // at {8, 2}.
      selection.end = {selection.start.x + static_cast<std::int32_t>(wParam), selection.start.y};
      return 1;
    case host::kGetDocumentPath: {
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      // Only the low 16 bits carry the buffer's size, and here it includes the terminator's place.
      const std::size_t room = wParam & 0xFFFF;
      const std::size_t n = std::min(path.size(), room);
      std::wmemcpy(buffer, path.data(), n);
      if (n < room) buffer[n] = L'\0';
      return 1;
    }
    case host::kFindInFiles:
      return findInFilesAnswer;
    case host::kReadProfile:
      return ReadProfile(lParam);
    case host::kWriteProfile:
      return WriteProfile(lParam);
    default:
      return 0;
  }
}

std::wstring EditorModel::SelectedText() const {
  const auto& [start, end] = selection;
  if (start.y != end.y || start.y < 0 || static_cast<std::size_t>(start.y) >= lines.size()) return L"";
  const std::wstring& line = lines[static_cast<std::size_t>(start.y)];
  // The selection may run backwards: on "foo bar", start 7 and end 4 still give "bar". An end past
  // the line is cut by substr.
  const auto from = static_cast<std::size_t>(std::max(0, std::min(start.x, end.x)));
  const auto to = static_cast<std::size_t>(std::max(0, std::max(start.x, end.x)));
  if (from >= line.size()) return L"";
  return line.substr(from, to - from);
}

// Answers 1 when the value was there and copied, 0 when it was not.
std::intptr_t EditorModel::ReadProfile(std::intptr_t lParam) const {
  const auto& record = *reinterpret_cast<const host::ProfileReadRecord*>(lParam);
  const auto it = profile.find({record.section, record.key});
  if (it == profile.end()) return 0;
  const std::vector<std::uint8_t>& bytes = it->second.bytes;
  const std::size_t n = std::min<std::size_t>(bytes.size(), *record.bufferSize);
  if (n > 0) std::memcpy(record.buffer, bytes.data(), n);
  return 1;
}

std::intptr_t EditorModel::WriteProfile(std::intptr_t lParam) {
  const auto& record = *reinterpret_cast<const host::ProfileWriteRecord*>(lParam);
  const auto* data = static_cast<const std::uint8_t*>(record.data);
  // Copies the bytes, so the caller's buffer need not outlive the call; an earlier value under the
  // same section and key is replaced.
  profile[{record.section, record.key}] = {record.type,
                                           std::vector<std::uint8_t>(data, data + record.dataSize)};
  return 1;
}

// Finds the word after the selection, wrapping once round the document; selects it when found.
std::intptr_t EditorModel::FindNext(const wchar_t* word) {
  const std::wstring needle(word);
  // An empty needle would match anywhere, and without lines the modulo below would divide by zero.
  if (needle.empty() || lines.empty()) return 0;
  const std::size_t count = lines.size();
  const auto firstLine = static_cast<std::size_t>(std::max(0, std::max(selection.start.y, selection.end.y)));
  // Starting at the later end skips the word already selected: in "cat cat" with 0 to 3 selected,
  // the search finds 4.
  std::size_t from = static_cast<std::size_t>(std::max(selection.start.x, selection.end.x));
  // One pass more than there are lines, so the first line is searched again from its start: of
  // three lines, starting on 1, the order is 1, 2, 0, 1. A sole occurrence that is already
  // selected is thus found again.
  for (std::size_t i = 0; i <= count; ++i) {
    const std::size_t y = (firstLine + i) % count;
    const std::size_t x = i == 0 ? lines[y].find(needle, from) : lines[y].find(needle);
    if (x != std::wstring::npos) {
      selection.start = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
      selection.end = {static_cast<std::int32_t>(x + needle.size()), static_cast<std::int32_t>(y)};
      return 1;
    }
    from = 0;
  }
  return 0;
}

}  // namespace wordpluck::testing
