/*
 * Answers editor messages out of in-memory state: lines, a selection, a profile and scripted
 * answers. A message enters through Handle, which logs it, runs the actions scripted for that
 * arrival and then lets Answer pick the reply, so an action can still change the state that the
 * reply is made from. The selection links the messages: a find moves it, and the next read of text
 * or points reports the new place. Arguments that point to records are read and written field by
 * field through the layout tables. Unexpected arguments fail the test through EXPECT, which does
 * not stop the call, so the caller still gets an answer.
 */
#include "models/EditorModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "expected/HostLayout.h"

namespace wordpluck::testing {
inline namespace models {

void EditorModel::SelectWord(int line, int from, int to) {
  if (lines.size() <= static_cast<std::size_t>(line)) lines.resize(static_cast<std::size_t>(line) + 1);
  selection.start = {from, line};
  selection.end = {to, line};
}

void EditorModel::At(std::uint32_t message, int nth, std::function<void()> action) {
  // A multimap keeps several actions for the same arrival, and they run in the order they were
  // added. The number counts from the model's first message, not from this call, so an action for
  // an arrival already past never runs.
  actions_.emplace(std::make_pair(message, nth), std::move(action));
}

int EditorModel::Count(std::uint32_t message) const {
  // Counts rows of the log, so ClearLog starts this again from 0 while the arrival numbers used by
  // At run on.
  return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                        [message](const HostRow& row) { return row.message == message; }));
}

std::intptr_t EditorModel::Handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Logged before the actions run, so an action that calls Count finds the current message
  // included, and the argument is decoded before the answer overwrites what it points to.
  log_.push_back({message, wParam, DecodeArgument(message, wParam, lParam)});
  const int nth = ++arrivals_[message];
  const auto range = actions_.equal_range({message, nth});
  for (auto it = range.first; it != range.second; ++it) it->second();
  return Answer(message, wParam, lParam);
}

namespace {
// Points cross by address, laid out as the host lays them out.
void WritePoint(std::intptr_t lParam, const host::Point& point) {
  auto* record = reinterpret_cast<void*>(lParam);
  layout::Write(record, layout::kPoint[layout::kX], static_cast<std::uint64_t>(point.x));
  layout::Write(record, layout::kPoint[layout::kY], static_cast<std::uint64_t>(point.y));
}

host::Point ReadPoint(std::intptr_t lParam) {
  const auto* record = reinterpret_cast<const void*>(lParam);
  return {static_cast<std::intptr_t>(layout::ReadSigned(record, layout::kPoint[layout::kX])),
          static_cast<std::intptr_t>(layout::ReadSigned(record, layout::kPoint[layout::kY]))};
}
}  // namespace

std::intptr_t EditorModel::Answer(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case host::kGetLineCount:
      EXPECT_EQ(wParam, 0u) << "2052 asks for the lines of a document other than the current one";
      return lineCountAnswer.value_or(static_cast<std::intptr_t>(lines.size()));
    case host::kGetSelectionStart:
      WritePoint(lParam, selection.start);
      return 1;
    case host::kGetSelectionEnd:
      WritePoint(lParam, selection.end);
      return 1;
    case host::kGetSelectionType: {
      // With states {1, 0} the queries get 1, 0, 0 and so on. The list must not be empty: at()
      // would then throw.
      const std::uint32_t state = selectionStates.at(std::min(stateIndex_, selectionStates.size() - 1));
      ++stateIndex_;
      return static_cast<std::intptr_t>(state);
    }
    case host::kGetSelectedText: {
      const std::wstring text = selectedTextOverride.value_or(SelectedText());
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      const auto room = static_cast<std::size_t>(wParam);  // the buffer's size, its terminator included
      if (selectedTextAnswer) {
        // A host scripted to answer wrongly fills the whole buffer, with no terminator when the text
        // is longer.
        const std::size_t n = std::min(text.size(), room);
        std::wmemcpy(buffer, text.data(), n);
        if (n < room) buffer[n] = L'\0';
      } else if (room > 0) {
        // With "hello" and room for 4 this writes "hel" and a terminator, where the scripted host
        // above writes "hell" and none. With room for 0 nothing is written.
        const std::size_t n = std::min(text.size(), room - 1);
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = L'\0';
      }
      // The size is that of the uncut text, 6 for "hello" even when less was written, so the
      // caller can tell that its buffer was too small.
      return selectedTextAnswer.value_or(static_cast<std::intptr_t>(text.size() + 1));
    }
    case host::kFindText:
      // A scripted answer leaves the selection where it was, even when it reports a hit; only
      // FindNext moves it.
      return findAnswer ? *findAnswer : FindNext(reinterpret_cast<const wchar_t*>(lParam));
    case host::kSetCaret:
      selection.start = selection.end = ReadPoint(lParam);
      return 1;
    case host::kSetSelectionAnchor:
      // The end stays at its old place until the selection is extended or set anew.
      selection.start = ReadPoint(lParam);
      return 1;
    case host::kExtendSelection:
      // wParam is a length counted from the start, not a column: start 6 extended by 5 ends at 11,
      // on the start's line.
      selection.end = {selection.start.x + static_cast<std::intptr_t>(wParam), selection.start.y};
      return 1;
    case host::kGetInformation: {
      constexpr std::uintptr_t kFileNameWideOfCurrentDocument = 280;  // command 280, high word 0
      EXPECT_EQ(wParam, kFileNameWideOfCurrentDocument)
          << "2106 runs information command " << (wParam & 0xFFFF) << " on document word " << (wParam >> 16);
      if (wParam != kFileNameWideOfCurrentDocument) return 0;
      const std::wstring name = path.empty() ? std::wstring(kUntitled) : path;
      // With room for 260, a name of 259 characters gets its terminator and one of 260 or more
      // gets none.
      const std::size_t n = std::min(name.size(), fileNameRoom);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      if (fileNameBufferHolds) {
        const std::size_t writes = n < fileNameRoom ? n + 1 : n;  // with the terminator, when it fits
        const std::size_t holds = fileNameBufferHolds(buffer);
        EXPECT_GE(holds, writes) << "2106's buffer holds " << holds << " characters; the editor writes "
                                 << writes;
        if (holds < writes) return 0;
      }
      std::wmemcpy(buffer, name.data(), n);
      if (n < fileNameRoom) buffer[n] = L'\0';
      return 1;
    }
    case host::kFindInFiles:
    case host::kFindInFilesWide:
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
  // The ends may come in either order: 11 and 6 on "hello world" both ways give "world". A
  // selection over several lines reads as empty.
  const auto from = static_cast<std::size_t>(std::max<std::intptr_t>(0, std::min(start.x, end.x)));
  const auto to = static_cast<std::size_t>(std::max<std::intptr_t>(0, std::max(start.x, end.x)));
  if (from >= line.size()) return L"";
  return line.substr(from, to - from);
}

// Answers 1 when the value was there and copied, 0 when it was not.
std::intptr_t EditorModel::ReadProfile(std::intptr_t lParam) const {
  const auto* record = reinterpret_cast<const void*>(lParam);
  const auto& at = layout::kProfileRead.fields;
  const auto it = profile.find({layout::ReadAddress<const wchar_t>(record, at[layout::kSection]),
                                layout::ReadAddress<const wchar_t>(record, at[layout::kKey])});
  if (it == profile.end()) return 0;
  const std::vector<std::uint8_t>& bytes = it->second.bytes;
  // The read record holds the address of the size, while the write record holds the size itself.
  const std::uint32_t room = *layout::ReadAddress<const std::uint32_t>(record, at[layout::kCount]);
  // One stored byte read into a buffer of four changes only the first, so the other three keep
  // what the reader put there. An empty value copies nothing but still answers 1.
  const std::size_t n = std::min<std::size_t>(bytes.size(), room);
  if (n > 0) std::memcpy(layout::ReadAddress<void>(record, at[layout::kData]), bytes.data(), n);
  return 1;
}

std::intptr_t EditorModel::WriteProfile(std::intptr_t lParam) {
  if (!profileStoresWrites) return 1;
  const auto* record = reinterpret_cast<const void*>(lParam);
  const auto& at = layout::kProfileWrite.fields;
  const auto* data = layout::ReadAddress<const std::uint8_t>(record, at[layout::kData]);
  const auto size = static_cast<std::size_t>(layout::Read(record, at[layout::kCount]));
  // Replaces type and bytes together, and copies the bytes, so the caller's buffer need not
  // outlive the call.
  profile[{layout::ReadAddress<const wchar_t>(record, at[layout::kSection]),
           layout::ReadAddress<const wchar_t>(record, at[layout::kKey])}] = {
      static_cast<std::uint32_t>(layout::Read(record, at[layout::kType])),
      std::vector<std::uint8_t>(data, data + size)};
  return 1;
}

// Finds the word after the selection, wrapping once round the document; selects it when found.
std::intptr_t EditorModel::FindNext(const wchar_t* word) {
  const std::wstring needle(word);
  // An empty word would match anywhere, and an empty document would make the modulo below divide
  // by zero.
  if (needle.empty() || lines.empty()) return 0;
  const std::size_t count = lines.size();
  const auto firstLine =
      static_cast<std::size_t>(std::max<std::intptr_t>(0, std::max(selection.start.y, selection.end.y)));
  std::size_t from = static_cast<std::size_t>(std::max(selection.start.x, selection.end.x));
  // One step more than there are lines, so the first line is searched again from its beginning. In
  // "hello world hello" with 0 to 5 selected, the first search for "hello" selects 12 to 17 and
  // the next wraps to 0. A word that occurs once finds itself.
  for (std::size_t i = 0; i <= count; ++i) {
    const std::size_t y = (firstLine + i) % count;
    const std::size_t x = i == 0 ? lines[y].find(needle, from) : lines[y].find(needle);
    if (x != std::wstring::npos) {
      selection.start = {static_cast<std::intptr_t>(x), static_cast<std::intptr_t>(y)};
      selection.end = {static_cast<std::intptr_t>(x + needle.size()), static_cast<std::intptr_t>(y)};
      return 1;
    }
    from = 0;
  }
  return 0;
}

}  // namespace models
}  // namespace wordpluck::testing
