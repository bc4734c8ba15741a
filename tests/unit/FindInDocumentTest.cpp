// The find in the document that a plain double-click ends in: the find options, the selection put
// back on the word, the command that follows with the other modifier, and the last word.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "expected/HostSequences.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"
#include "search/FindInDocument.h"
#include "search/Gesture.h"

namespace wordpluck::testing {
namespace {

// These tests run one find in the document against a fake host and check what it leaves behind:
// the messages logged, the trace, the clipboard and the last word. The harness decides the gesture
// from the key state and the settings, then passes it to the find, so a test sets up both before
// calling it. A found word is selected again and becomes the last word, which the next find
// compares with its own word to decide whether to copy. This row list is the put-back part, five
// characters from (4,2).
const std::vector<ExpectedRow> kRestore = RestoreSelection({4, 2}, 5);
constexpr std::uintptr_t kWithHistoryOther = kFindWithHistory | kFindOtherModifier;
constexpr std::uintptr_t kWithoutHistoryOther = kFindWithoutHistory | kFindOtherModifier;

// "words" double-clicked at (4,2)-(9,2) and released with the find-in-files modifier up: the gesture
// follows the other modifier, as the tracker decides it.
struct FindHarness : PluginHarness {
  void Find(const wchar_t* word = L"words") {
    // Fixed whatever the word is: columns 4 to 9 give the five characters that kRestore expects.
    host::SelectionPoints points = {{4, 2}, {9, 2}};
    // Taken anew on each call, so settings changed between two finds count for the second.
    const SearchContext context = app.searchContext();
    const Gesture gesture = DecideGesture(platform, context.options, GestureStart::DoubleClick(0));
    FindInDocument(context, host::HostWindow(platform, FakePlatform::kHostWindow), word, points, gesture);
  }
};

// Tests on this fixture use the harness members directly, while the table tests build a fresh
// FindHarness per row so that no log, clipboard or last word carries over.
class FindInDocumentTest : public ::testing::Test, public FindHarness {};

TEST_F(FindInDocumentTest, TracesThePointsFromOneAndBothWords) {
  // Set before the find, because a found word replaces it; the trace still shows the old one.
  std::wcscpy(app.searchState().LastWord, L"old");
  Find();
  // The trace counts from 1, so (4,2) shows as X:5,Y:3.
  EXPECT_EQ(platform.traces, std::vector<std::wstring>{L"\n b S[X:5,Y:3] E[X:10,Y:3] (old:words)"});
}

// With ctrlOrAlt on, Alt is the other modifier; with it off, Ctrl is. Only bit 15 of the state
// means held: 0xFF80 and 0x8000 count, 0x0080 and 0x0001 do not. A find that fails skips the
// put-back, but the replace command still follows when the modifier is held.
TEST(FindInDocumentCases, OptionsAndTheCommandAfterFollowTheSettingsAndTheOtherModifier) {
  const struct {
    const char* name;
    bool ctrlOrAlt;
    bool saveHistory;
    int key;  // a modifier's state when the find runs
    std::uint16_t state;
    bool found;
    std::vector<ExpectedRow> sent;
  } rows[] = {
      {"defaults", true, true, kAltKey, 0, true, Sequence({FindText("words"), kRestore})},
      {"not found", true, true, kAltKey, 0, false, FindText("words")},
      {"no history", true, false, kAltKey, 0, true,
       Sequence({FindText("words", kFindWithoutHistory), kRestore})},
      {"Alt held", true, true, kAltKey, 0xFF80, true,
       Sequence({FindText("words", kWithHistoryOther), kRestore, OpenReplace()})},
      {"Alt held, not found", true, true, kAltKey, 0xFF81, false,
       Sequence({FindText("words", kWithHistoryOther), OpenReplace()})},
      {"Alt held, no history", true, false, kAltKey, 0xFF80, true,
       Sequence({FindText("words", kWithoutHistoryOther), kRestore, OpenReplace()})},
      {"Alt's bit 15 alone", true, true, kAltKey, 0x8000, true,
       Sequence({FindText("words", kWithHistoryOther), kRestore, OpenReplace()})},
      {"Alt's bit 7 alone", true, true, kAltKey, 0x0080, true, Sequence({FindText("words"), kRestore})},
      {"Alt toggled", true, true, kAltKey, 0x0001, true, Sequence({FindText("words"), kRestore})},
      {"Ctrl held", true, true, kControlKey, 0xFF80, true, Sequence({FindText("words"), kRestore})},
      {"Ctrl held, Alt chosen", false, true, kControlKey, 0xFF80, true,
       Sequence({FindText("words", kWithHistoryOther), kRestore, OpenReplace()})},
      {"Alt held, Alt chosen", false, true, kAltKey, 0xFF80, true, Sequence({FindText("words"), kRestore})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindHarness h;
    h.app.settings().flag(Setting::CtrlorAlt) = row.ctrlOrAlt ? 1 : 0;
    h.app.settings().flag(Setting::SaveHistory) = row.saveHistory ? 1 : 0;
    h.platform.SetKeyState(row.key, row.state);
    h.platform.editor.findAnswer = row.found ? 1 : 0;
    h.Find();
    EXPECT_TRUE(SequenceMatches(row.sent, h.platform.editor.log()));
  }
}

// The first find stores the word, so the second finds it equal and leaves the clipboard untouched,
// hence one SetClipboardData for two finds.
TEST_F(FindInDocumentTest, SameWordAgainIsFoundAndPutBackButNotCopiedAgain) {
  app.settings().flag(Setting::ToClipboard) = 1;
  Find();
  Find();
  EXPECT_TRUE(SequenceMatches(Sequence({FindText("words"), kRestore, FindText("words"), kRestore}),
                              platform.editor.log()));
  EXPECT_EQ(Calls(SeamCall::SetClipboardData), 1);
  EXPECT_EQ(platform.clipboardText, L"words");
  EXPECT_EQ(LastWord(), L"words");
}

// The comparison is exact in case and length: "Words", "word" and "wordsmith" all differ from
// "words" and lead to a copy.
TEST(FindInDocumentCases, OnlyAFoundNewWordIsCopiedAndRemembered) {
  const struct {
    const char* name;
    const wchar_t* lastWord;
    bool found;
    bool copied;
  } rows[] = {
      {"first word", L"", true, true},
      {"same word", L"words", true, false},
      {"case differs", L"Words", true, true},
      {"prefix of it", L"word", true, true},
      {"longer than it", L"wordsmith", true, true},
      {"after a keyboard selection", L"dummy", true, true},
      {"new word not found", L"old", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FindHarness h;
    h.app.settings().flag(Setting::ToClipboard) = 1;
    // A marker text, so that a missing copy shows as "before" still being there.
    h.platform.clipboardText = L"before";
    std::wcscpy(h.app.searchState().LastWord, row.lastWord);
    h.platform.editor.findAnswer = row.found ? 1 : 0;
    h.Find();
    EXPECT_EQ(h.platform.clipboardText, row.copied ? L"words" : L"before");
    EXPECT_EQ(h.LastWord(), row.found ? L"words" : row.lastWord);
  }
}

// Relies on the harness starting with ToClipboard off.
TEST_F(FindInDocumentTest, ClipboardOffStillRemembersTheWord) {
  platform.clipboardText = L"before";
  Find();
  EXPECT_TRUE(platform.allocations.empty());
  EXPECT_EQ(Calls(SeamCall::OpenClipboard), 0);
  EXPECT_EQ(platform.clipboardText, L"before");
  EXPECT_EQ(LastWord(), L"words");
}

// Remembering the word whole takes room for 1024 characters and the terminator.
TEST_F(FindInDocumentTest, Word1024CharactersLongIsRememberedWhole) {
  const std::wstring word(1024, L'w');
  platform.editor.findAnswer = 1;
  Find(word.c_str());
  EXPECT_EQ(LastWord(), word);
}

}  // namespace
}  // namespace wordpluck::testing
