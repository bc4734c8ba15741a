// The double-click tracker, driven through OnEvents's selection-change bit: it follows the selection
// while the mouse button is held and, when the button comes up on an unchanged one-line selection made
// by the mouse, searches the selected word.
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "common/HostLog.h"
#include "common/HostSequences.h"
#include "common/PluginHarness.h"

namespace wordpluck::testing {
namespace {

using host::Point;

// The search of "words" selected at (4,2)-(9,2), after the first pass.
const std::vector<ExpectedRow> kSearchOfWords =
    Sequence({ReadWord(), FindText("words"), RestoreSelection({4, 2}, 5)});

class TrackerTest : public ::testing::Test, public PluginHarness {};

TEST(TrackerCases, DoubleClickReleasedOnTheSecondPassSearchesTheWordAndPutsTheSelectionBack) {
  const struct {
    const char* name;
    std::function<void(PluginHarness&)> release;
  } ways[] = {
      {"released at the second state query",
       [](PluginHarness& h) {
         h.platform.editor.At(host::kGetSelectionState, 2, [&h] { h.platform.Release(kLeftButton); });
       }},
      {"released while the second pass pumps",
       [](PluginHarness& h) {
         h.platform.editor.At(host::kGetSelectionState, 2,
                              [&h] { h.platform.Post([&h] { h.platform.Release(kLeftButton); }); });
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    PluginHarness h;
    h.platform.Press(kLeftButton);
    way.release(h);
    h.Events(host::kEventSelectionChanged);

    EXPECT_EQ(h.platform.traces,
              (std::vector<std::wstring>{L"sel(0x01)", L"[5:0]", L"\n", L"sel(0x01)", L"[5:0]",
                                         L"\n b S[X:5,Y:3] E[X:10,Y:3] (:words)", L"\n"}));
    EXPECT_TRUE(SequenceMatches(Join(TrackerPasses(2), kSearchOfWords), h.platform.editor.log()));
    EXPECT_EQ(h.LastWord(), L"words");
    // The find moved the selection to the second "words"; the plug-in put it back on the first.
    EXPECT_EQ(h.platform.editor.selection.start.x, 4);
    EXPECT_EQ(h.platform.editor.selection.end.x, 9);
    EXPECT_TRUE(h.platform.allocations.empty()) << "the clipboard is off by default";
  }
}

TEST(TrackerCases, OnlyOneLineSelectionsOfTwoTo1024CharactersAreSearched) {
  const std::wstring longWord(1024, L'a');
  const std::wstring longerWord(1025, L'a');
  const struct {
    const char* name;
    std::wstring line;
    Point start;
    Point end;
    std::wstring trace;  // the search's trace, or the refusal's
    std::vector<ExpectedRow> after;
  } rows[] = {
      {"one character", L"two words", {4, 2}, {5, 2}, L" < 1:0 >", {}},
      {"two characters",
       L"go on",
       {0, 2},
       {2, 2},
       L"\n b S[X:1,Y:3] E[X:3,Y:3] (:go)",
       Sequence({ReadWord(), FindText("go"), RestoreSelection({0, 2}, 2)})},
      {"1024 characters",
       longWord + L" b",
       {0, 2},
       {1024, 2},
       L"\n b S[X:1,Y:3] E[X:1025,Y:3] (:" + longWord + L")",
       Sequence({ReadWord(), FindText(Utf8(longWord)), RestoreSelection({0, 2}, 1024)})},
      {"1025 characters", longerWord, {0, 2}, {1025, 2}, L" < 1025:0 >", {}},
      {"over two lines", L"two words", {4, 2}, {2, 3}, L" < 2:1 >", {}},
      {"end before start",
       L"two words and words again",
       {9, 2},
       {4, 2},
       L"\n b S[X:10,Y:3] E[X:5,Y:3] (:words)",
       Sequence({ReadWord(), FindText("words"), RestoreSelection({9, 2}, 5)})},
      // |0 - INT_MIN| does not fit in 32 bits: it must be refused, not overflow.
      {"ends too far apart", L"two words", {INT_MIN, 2}, {0, 2}, L" < -2147483648:0 >", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.editor.lines = {L"", L"", row.line, L""};
    h.platform.editor.selection = {row.start, row.end};
    h.DoubleClick();

    EXPECT_NE(h.platform.TraceText().find(row.trace), std::wstring::npos) << Utf8(h.platform.TraceText());
    EXPECT_TRUE(SequenceMatches(Join(FirstPass(), row.after), h.platform.editor.log()));
  }
}

// The 64-bit host passes pointer-sized coordinates. Points whose low 32 bits would make a word are
// still refused when a coordinate does not fit 32 bits: nothing is read or searched.
TEST(TrackerCases, CoordinatesBeyond32BitsAreNotAWord) {
  if (sizeof(std::intptr_t) < 8) GTEST_SKIP() << "the 32-bit host's coordinates always fit";
  const std::intptr_t far = static_cast<std::intptr_t>(std::int64_t{1} << 32);
  const struct {
    const char* name;
    Point start, end;
  } rows[] = {
      {"both x beyond", {far + 4, 2}, {far + 9, 2}},
      {"end x beyond", {4, 2}, {far + 9, 2}},
      {"both y beyond", {4, far + 2}, {9, far + 2}},
      {"start y below", {4, -far + 2}, {9, 2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.editor.selection = {row.start, row.end};
    h.DoubleClick();

    EXPECT_NE(h.platform.TraceText().find(L" < "), std::wstring::npos) << Utf8(h.platform.TraceText());
    EXPECT_EQ(h.platform.editor.Count(host::kGetSelectedText), 0);
    EXPECT_EQ(h.platform.editor.Count(host::kFindText), 0);
  }
}

TEST(TrackerCases, SelectionStateEndsTheTrackingUnlessItsLowBitsAre1) {
  const std::wstring searched = L"\n b S[X:5,Y:3] E[X:10,Y:3] (:words)\n";
  const struct {
    const char* name;
    std::vector<std::uint32_t> states;  // the answers to 2093; the button comes up at the second
    std::wstring traces;
    bool searched;
  } rows[] = {
      {"tracking", {0x01}, L"sel(0x01)[5:0]\nsel(0x01)[5:0]" + searched, true},
      {"no selection", {0x00}, L"sel(0x00)\n", false},
      {"other low bits", {0x02}, L"sel(0x02)\n", false},
      {"keyboard", {0x10}, L"sel(0x10)KeyBoard Changed!\n\n", false},
      {"keyboard with low bits 1", {0x11}, L"sel(0x11)KeyBoard Changed!\n\n", false},
      {"other high bits", {0x21}, L"sel(0x21)[5:0]\nsel(0x21)[5:0]" + searched, true},
      {"a selection, made by the mouse", {0x31}, L"sel(0x31)[5:0]\nsel(0x31)[5:0]" + searched, true},
      {"a box selection", {0x03}, L"sel(0x03)\n", false},
      {"keyboard on the second pass", {0x01, 0x10}, L"sel(0x01)[5:0]\nsel(0x10)KeyBoard Changed!\n\n", false},
      {"selection gone on the second pass", {0x01, 0x00}, L"sel(0x01)[5:0]\nsel(0x00)\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.editor.selectionStates = row.states;
    h.DoubleClickReleasingAt(2);

    EXPECT_EQ(h.platform.TraceText(), row.traces);
    EXPECT_EQ(h.Sent(host::kGetSelectedText), row.searched ? 1 : 0);
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST(TrackerCases, WidthChangedDuringTheDragIsNotSearched) {
  const struct {
    const char* name;
    std::vector<int> endOnPass;  // the selection's end x at each pass, released at the last; the entry sees 9
    bool searched;
  } rows[] = {
      {"unchanged", {9, 9}, true},
      {"wider and back", {10, 9}, false},
      {"wider on the last pass", {9, 10}, false},
      // Back to the entry's width and unchanged since: a change once is a change for good.
      {"wider, back, and kept", {10, 9, 9}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    for (std::size_t pass = 0; pass < row.endOnPass.size(); ++pass) {
      const int endX = row.endOnPass[pass];
      h.platform.editor.At(host::kGetSelectionStart, static_cast<int>(pass) + 2,
                           [&h, endX] { h.platform.editor.selection.end.x = endX; });
    }
    h.DoubleClickReleasingAt(static_cast<int>(row.endOnPass.size()));

    const bool changed = h.platform.TraceText().find(L"State Changed!!!!!!!!!!!!\n") != std::wstring::npos;
    EXPECT_EQ(changed, !row.searched);
    EXPECT_EQ(h.Sent(host::kGetSelectedText), row.searched ? 1 : 0);
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST(TrackerCases, ModifierStateMustBeTheSameWhenTheButtonComesUp) {
  const struct {
    const char* name;
    bool ctrlOrAlt;
    std::function<void(PluginHarness&)> duringDrag;
    bool searched;
  } rows[] = {
      {"no key", true, [](PluginHarness&) {}, true},
      {"Ctrl tapped once", true, [](PluginHarness& h) { h.Tap(kControlKey); }, false},
      {"Ctrl tapped twice", true,
       [](PluginHarness& h) {
         h.Tap(kControlKey);
         h.Tap(kControlKey);
       },
       true},
      {"Ctrl pressed and held", true, [](PluginHarness& h) { h.platform.Press(kControlKey); }, false},
      {"Alt tapped once", true, [](PluginHarness& h) { h.Tap(kAltKey); }, true},
      {"Alt tapped once, Alt compared", false, [](PluginHarness& h) { h.Tap(kAltKey); }, false},
      {"Ctrl tapped once, Alt compared", false, [](PluginHarness& h) { h.Tap(kControlKey); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.app.settings().CtrlorAlt = row.ctrlOrAlt ? 1 : 0;
    h.platform.editor.At(host::kGetSelectionState, 1, [&] { row.duringDrag(h); });
    h.DoubleClickReleasingAt(2);

    const bool changed = h.platform.TraceText().find(L"State Changed!!!!!!!!!!!!\n") != std::wstring::npos;
    EXPECT_EQ(changed, !row.searched);
    EXPECT_EQ(h.Sent(host::kGetSelectedText), row.searched ? 1 : 0);
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST_F(TrackerTest, SelectionMadeWithoutTheMouseMakesTheNextDoubleClickANewWord) {
  app.settings().ToClipboard = 1;
  DoubleClick();
  ASSERT_EQ(LastWord(), L"words");
  ASSERT_EQ(Calls(SeamCall::SetClipboardData), 1);

  platform.editor.ClearLog();
  Events(host::kEventSelectionChanged);  // the button is up: the keyboard made this selection
  EXPECT_EQ(LastWord(), L"dummy");
  EXPECT_TRUE(SequenceMatches(FirstPass(), platform.editor.log()));

  DoubleClick();  // the same word again counts as new
  EXPECT_EQ(LastWord(), L"words");
  EXPECT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(Calls(SeamCall::SetClipboardData), 2);
  EXPECT_EQ(platform.clipboardText, L"words");
}

TEST(TrackerCases, ControlCharactersAroundTheSelectedTextAreNotSearched) {
  const struct {
    const char* name;
    std::wstring selected;
    const char* searched;  // null: no search
  } rows[] = {
      {"tabs around", L"\twords\t", "words"},
      {"line break before, unit separator after", L"\r\nwords\x1f", "words"},
      {"spaces are kept", L"\t words \t", " words "},
      {"control inside is kept", L"wo\tds", "wo\tds"},
      {"tabs alone", L"\t\t\t", nullptr},
      {"nothing", L"", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.editor.selectedTextOverride = row.selected;
    h.platform.editor.findAnswer = 1;
    h.DoubleClick();

    if (row.searched == nullptr) {
      EXPECT_EQ(h.Sent(host::kGetSelectedText), 1);
      EXPECT_EQ(h.Sent(host::kFindText), 0);
      EXPECT_EQ(h.LastWord(), L"");
    } else {
      ASSERT_EQ(h.Sent(host::kFindText), 1);
      EXPECT_EQ(h.DetailOf(host::kFindText), row.searched);
    }
  }
}

TEST(TrackerCases, SelectedTextAnswerAbove1024IsNotSearched) {
  const struct {
    std::intptr_t answer;
    bool searched;
  } rows[] = {{5, true}, {1024, true}, {1025, false}, {-1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    PluginHarness h;
    h.platform.editor.selectedTextAnswer = row.answer;
    h.DoubleClick();
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST_F(TrackerTest, HostFillingTheWholeWordBufferCannotMakeTheReadRunPastIt) {
  // The host writes 1025 characters and no terminator; the plug-in must cut the word at 1024.
  platform.editor.selectedTextOverride = std::wstring(1100, L'x');
  platform.editor.selectedTextAnswer = 1024;
  platform.editor.findAnswer = 1;
  DoubleClick();

  ASSERT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(DetailOf(host::kFindText), std::string(1024, 'x'));
  EXPECT_EQ(LastWord(), std::wstring(1024, L'x'));
}

TEST_F(TrackerTest, SelectionNotWorthFollowingSendsNothingMore) {
  platform.editor.selectionType = 1;
  DoubleClick();
  EXPECT_TRUE(SequenceMatches({Row(host::kQuerySelectionType)}, platform.editor.log()));
  EXPECT_EQ(platform.traces, std::vector<std::wstring>{L"\n"});
  EXPECT_EQ(Calls(SeamCall::GetKeyState), 0);
}

TEST(TrackerCases, FindInFilesModifierHeldTakesTheFindInFilesBranch) {
  const struct {
    const char* name;
    bool ctrlOrAlt;
    std::vector<int> held;
  } rows[] = {
      {"Ctrl", true, {kControlKey}},
      {"Alt, Alt chosen", false, {kAltKey}},
      {"Ctrl and the other modifier", true, {kControlKey, kAltKey}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.app.settings().CtrlorAlt = row.ctrlOrAlt ? 1 : 0;
    for (int key : row.held) h.platform.Press(key);
    h.DoubleClick();

    // What the find in files asks of the host afterwards is its own business: no find in the document.
    const auto& log = h.platform.editor.log();
    const std::vector<ExpectedRow> decided = Join(FirstPass(), ReadWord());
    ASSERT_GE(log.size(), decided.size());
    EXPECT_TRUE(SequenceMatches(decided, {log.begin(), log.begin() + decided.size()}));
    EXPECT_EQ(h.Sent(host::kFindText), 0);
    EXPECT_EQ(h.platform.TraceText().find(L" b S["), std::wstring::npos);
  }
}

// --- the held button waits for input ------------------------------------------------------------

// The fake's clock moves only while the tracker waits: held for 100 ms of it, the button's release
// then arrives as a message during a wait and the next pass pumps it.
TEST_F(TrackerTest, HeldButtonWaitsForInputBetweenPassesAndDecidesOnTheReleaseThatEndsAWait) {
  platform.Press(kLeftButton);
  bool released = false;
  platform.whileWaiting = [this, &released] {
    if (released || platform.waitedMs < 100) return;
    released = true;
    platform.Post([this] { platform.Release(kLeftButton); });
  };
  // A tracker that never waited would never move the clock: let go after 1000 passes all the same.
  platform.editor.At(2093, 1000, [this] { platform.Release(kLeftButton); });
  Events(0x10);

  EXPECT_EQ(platform.waits, std::vector<std::uint32_t>(11, 10u)) << "ten ran out, the release ended one";
  EXPECT_EQ(Sent(2093), 12) << "the entry query and one a pass after each wait";
  EXPECT_EQ(platform.dispatched, 1);
  EXPECT_EQ(Sent(2101), 1);
  EXPECT_EQ(LastWord(), L"words");
}

TEST_F(TrackerTest, QuitArrivingDuringAWaitIsPostedAgainAndEndsTheWaiting) {
  platform.Press(kLeftButton);
  platform.whileWaiting = [this] {
    if (platform.waits.size() == 1) platform.PostQuit(5);
  };
  platform.editor.At(2093, 4, [this] { platform.Release(kLeftButton); });
  Events(0x10);

  EXPECT_EQ(platform.waits.size(), 1u) << "a pending quit is no reason to wait";
  EXPECT_EQ(platform.quitsPosted, (std::vector<int>{5, 5, 5})) << "taken and posted again at each pass";
  EXPECT_EQ(platform.QueueLength(), 1u) << "left for the host's loop";
  EXPECT_EQ(platform.dispatched, 0);
  EXPECT_EQ(Sent(2101), 1);
}

// --- events nested in the tracker's pump ---------------------------------------------------------

TEST_F(TrackerTest, NestedDoubleClickOnAnotherWordKeepsItsOwnSelectionAndWord) {
  platform.editor.lines[0] = L"nested pick and pick";
  const host::SelectionPoints outer = platform.editor.selection;
  platform.Press(kLeftButton);
  platform.editor.At(host::kGetSelectionState, 2,
                     [this] { platform.Release(kLeftButton); });  // the nested one's first query
  platform.Post([this, outer] {
    platform.editor.SelectWord(0, 7, 11);
    Events(host::kEventSelectionChanged);
    platform.editor.selection = outer;
  });
  Events(host::kEventSelectionChanged);

  const std::vector<ExpectedRow> nested =
      Sequence({FirstPass(), ReadWord(), FindText("pick"), RestoreSelection({7, 0}, 4)});
  EXPECT_TRUE(SequenceMatches(Join(Join(FirstPass(), nested), kSearchOfWords), platform.editor.log()));
  EXPECT_NE(platform.TraceText().find(L"(:pick)"), std::wstring::npos);
  EXPECT_NE(platform.TraceText().find(L"(pick:words)"), std::wstring::npos);
  EXPECT_EQ(LastWord(), L"words");
}

TEST_F(TrackerTest, NestedRefusedSelectionLeavesTheOuterWidthAlone) {
  const host::SelectionPoints outer = platform.editor.selection;
  platform.Post([this, outer] {
    platform.editor.selection = {{0, 0}, {3, 1}};  // three wide, over two lines
    Events(host::kEventSelectionChanged);
    platform.editor.selection = outer;
  });
  DoubleClickReleasingAt(3);  // the outer one's second query

  EXPECT_NE(platform.TraceText().find(L" < 3:1 >"), std::wstring::npos);
  EXPECT_EQ(platform.TraceText().find(L"State Changed"), std::wstring::npos);
  EXPECT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(LastWord(), L"words");
}

TEST_F(TrackerTest, DocumentChangeNestedInTheDragMakesTheSameWordNew) {
  app.settings().ToClipboard = 1;
  std::wcscpy(app.searchState().LastWord, L"words");
  platform.Post([this] { Events(host::kEventDocumentChanged); });
  DoubleClickReleasingAt(2);

  const std::wstring traces = platform.TraceText();
  const std::size_t cleared = traces.find(L"document change(0)\n");
  ASSERT_NE(cleared, std::wstring::npos);
  EXPECT_NE(traces.find(L"(:words)", cleared), std::wstring::npos);
  EXPECT_EQ(platform.clipboardText, L"words");
  EXPECT_EQ(LastWord(), L"words");
}

TEST_F(TrackerTest, QuitRequestRetrievedWhilePumpingIsPostedAgain) {
  platform.PostQuit(3);
  DoubleClickReleasingAt(2);

  EXPECT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(Sent(host::kExtendSelection), 1);
  EXPECT_EQ(platform.quitsPosted, (std::vector<int>{3, 3}));  // retrieved and posted again at each pass
  EXPECT_EQ(platform.QueueLength(), 1u);
  EXPECT_EQ(platform.dispatched, 0);
}

}  // namespace
}  // namespace wordpluck::testing
