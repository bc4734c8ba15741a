// The catalogue of what the plug-in sends the host, as expected rows: one builder for each step that
// recurs (the tracker's entry and passes, the read of the word, the find, the selection put back,
// the find in files), named find options, and the request of a find in files as the host reads it.
// The unit tests (over the fake host) and the end-to-end tests (over the mock editor) build their
// tables from here, so a step is written once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/HostMessages.h"
#include "models/HostLog.h"

namespace wordpluck::testing {
inline namespace expected {

// The find options of 2101: with the search history or without, and the bit that matches case,
// which the other modifier adds.
enum FindOption : std::uintptr_t {
  kFindWithHistory = 0xC00C1,
  kFindWithoutHistory = 0x800C1,
  kFindOtherModifier = 0x2,
};

constexpr std::uintptr_t kPointArgument = 2;    // wParam of the messages that carry a point
constexpr std::uintptr_t kWordCapacity = 1025;  // wParam of 2094: the word buffer's size, terminator included

// One row: a named message, its wParam, what its lParam carried, and which of these count.
ExpectedRow Row(host::Message message, std::uintptr_t wParam = 0, std::string detail = "", int match = kAll);

// The parts, one after the other.
std::vector<ExpectedRow> Sequence(std::initializer_list<std::vector<ExpectedRow>> parts);

// The tracker's entry: is there a selection to follow (2052), then its points (2074, 2075).
std::vector<ExpectedRow> TrackerEntry();
// One pass while the button is held: the selection's state (2093), then its points again.
std::vector<ExpectedRow> TrackerPass();
// The entry and n passes; FirstPass() is what every double-click sends before its first decision.
std::vector<ExpectedRow> TrackerPasses(int n);
std::vector<ExpectedRow> FirstPass();
// The read of the selected word (2094).
std::vector<ExpectedRow> ReadWord();
// The find of word in the document (2101).
std::vector<ExpectedRow> FindText(const std::string& word, std::uintptr_t options = kFindWithHistory);
// The Replace dialog, opened after a find made with the other modifier held.
std::vector<ExpectedRow> OpenReplace();
// A host command (2070).
std::vector<ExpectedRow> RunCommand(host::Command command);
// The selection put back on the word: the caret and the anchor at its start, then its width.
std::vector<ExpectedRow> RestoreSelection(host::Point start, std::uintptr_t width);
// The document's path asked (2106, the current document's file name).
std::vector<ExpectedRow> AskDocumentPath();
// The find in files: the document's path asked, then the request (2113, or 2114 with wide texts),
// described as FindInFilesRequest gives it (with kWithWParam, any request).
std::vector<ExpectedRow> FindInFiles(const std::string& request, int match = kAll,
                                     host::Message message = host::kFindInFiles);
// The same after a walk of the folder tree ("IgnoreLarge" on): the path is asked again once the walk
// is done, before the request.
std::vector<ExpectedRow> FindInFilesAfterWalk(const std::string& request, int match = kAll,
                                              host::Message message = host::kFindInFiles);
// What follows a request the host accepted: the selection put back, then the caret at the word's
// start again and two characters selected.
std::vector<ExpectedRow> AfterAcceptedRequest(host::Point start, std::uintptr_t width);

// The read of one setting from the profile (2134), its buffer holding the flag before the host
// answers, and the write of a setting's one byte (2133).
std::vector<ExpectedRow> ReadSetting(const std::string& key, int flag);
std::vector<ExpectedRow> WriteSetting(const std::string& key, int flag);
// A switch saved: the write of the new value, then its read back, the buffer holding the old one.
std::vector<ExpectedRow> SaveSetting(const std::string& key, int before, int after);
// The settings loaded at the first event 0x400 from a profile that holds none of them: one read per
// setting in the menu's order, each buffer holding the flag's default.
std::vector<ExpectedRow> LoadDefaults();

// The request of 2113 as DescribeRequest reads it: its size for the host the test is built for, the
// code page (the ANSI one with the detection flags) and the host-defined flags, then the word, the
// masks and the ignore list.
std::string FindInFilesRequest(const std::string& word, const std::string& masks, const std::string& ignore);

}  // namespace expected
}  // namespace wordpluck::testing
