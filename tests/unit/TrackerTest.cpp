// The double-click tracker, driven through OnEvents's selection-change bit: it follows the selection
// while the mouse button is held and, when the button comes up on an unchanged one-line selection made
// by the mouse, searches the selected word.
#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "expected/HostSequences.h"
#include "expected/TraceLines.h"
#include "expected/TrackerCases.h"
#include "models/HostLog.h"
#include "models/PluginHarness.h"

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
         h.platform.editor.At(host::kGetSelectionType, 2, [&h] { h.platform.Release(kLeftButton); });
       }},
      {"released while the second pass pumps",
       [](PluginHarness& h) {
         h.platform.editor.At(host::kGetSelectionType, 2,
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

// The fake host and the fake's key states, for the cases the end-to-end tests run over the real DLL.
class FakeTrackerDriver : public TrackerDriver {
 public:
  EditorModel& editor() override { return h_.platform.editor; }
  void Press(int virtualKey) override { h_.platform.Press(virtualKey); }
  void Release(int virtualKey) override { h_.platform.Release(virtualKey); }
  void DoubleClickReleasingAt(int nth) override { h_.DoubleClickReleasingAt(nth); }
  std::vector<std::wstring> Traces() override { return h_.platform.traces; }

 private:
  PluginHarness h_;
};

TEST(TrackerCases, EveryCaseOverTheFakeHost) {
  for (const TrackerCase& c : TrackerCases()) {
    SCOPED_TRACE(c.name);
    FakeTrackerDriver driver;
    RunTrackerCase(c, driver);
  }
}

// With "Ctrl or Alt" off, Alt is the modifier followed through the drag, and Ctrl is not.
TEST(TrackerCases, WithCtrlOrAltOffAltIsTheModifierThatMustStayAsItWas) {
  const struct {
    const char* name;
    int tapped;
    bool searched;
  } rows[] = {
      {"Alt tapped once", kAltKey, false},
      {"Ctrl tapped once", kControlKey, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.app.settings().flag(Setting::CtrlorAlt) = 0;
    h.platform.editor.At(host::kGetSelectionType, 1, [&] { h.Tap(row.tapped); });
    h.DoubleClickReleasingAt(2);

    const bool changed = h.platform.TraceText().find(L"State Changed!!!!!!!!!!!!\n") != std::wstring::npos;
    EXPECT_EQ(changed, !row.searched);
    EXPECT_EQ(h.Sent(host::kGetSelectedText), row.searched ? 1 : 0);
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST_F(TrackerTest, SelectionMadeWithoutTheMouseMakesTheNextDoubleClickANewWord) {
  app.settings().flag(Setting::ToClipboard) = 1;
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

// 2094 answers the size the text needs with its terminator: up to the whole buffer, 1025, the word
// was read whole.
TEST(TrackerCases, SelectedTextAnswerAboveTheWordBufferIsNotSearched) {
  const struct {
    std::intptr_t answer;
    bool searched;
  } rows[] = {{6, true}, {1025, true}, {1026, false}, {-1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    PluginHarness h;
    h.platform.editor.selectedTextAnswer = row.answer;
    h.DoubleClick();
    EXPECT_EQ(h.Sent(host::kFindText), row.searched ? 1 : 0);
  }
}

TEST_F(TrackerTest, HostFillingTheWholeWordBufferCannotMakeTheReadRunPastIt) {
  // The host says the text fits but writes 1100 characters and no terminator; the plug-in must cut
  // the word at 1024.
  platform.editor.selectedTextOverride = std::wstring(1100, L'x');
  platform.editor.selectedTextAnswer = 1025;
  platform.editor.findAnswer = 1;
  DoubleClick();

  ASSERT_EQ(Sent(host::kFindText), 1);
  EXPECT_EQ(DetailOf(host::kFindText), std::string(1024, 'x'));
  EXPECT_EQ(LastWord(), std::wstring(1024, L'x'));
}

// 2052 answers the document's number of lines: every document with a line has a word to follow, one
// of a single line too.
TEST(TrackerCases, DocumentWithALineOrMoreIsFollowedAndOneWithoutIsNot) {
  const struct {
    const char* name;
    std::vector<std::wstring> lines;
    bool followed;
  } rows[] = {
      {"no line", {}, false},
      {"one line", {L"one words"}, true},
      {"two lines", {L"one words", L""}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.editor.lines = row.lines;
    h.platform.editor.selection = {{4, 0}, {9, 0}};
    h.platform.editor.findAnswer = 1;
    h.DoubleClick();
    if (row.followed) {
      EXPECT_EQ(h.DetailOf(host::kFindText), "words");
    } else {
      EXPECT_TRUE(SequenceMatches({Row(host::kGetLineCount)}, h.platform.editor.log()));
      EXPECT_EQ(h.platform.traces, std::vector<std::wstring>{L"\n"});
      EXPECT_EQ(h.Calls(SeamCall::GetKeyState), 0);
    }
  }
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
    h.app.settings().flag(Setting::CtrlorAlt) = row.ctrlOrAlt ? 1 : 0;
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

// The fake's clock moves only while the tracker waits: held for 200 ms of it, the button's release
// then arrives as a message during a wait and the next pass pumps it.
TEST_F(TrackerTest, HeldButtonWaitsForInputBetweenPassesAndDecidesOnTheReleaseThatEndsAWait) {
  platform.Press(kLeftButton);
  bool released = false;
  platform.whileWaiting = [this, &released] {
    if (released || platform.waitedMs < 200) return;
    released = true;
    platform.Post([this] { platform.Release(kLeftButton); });
  };
  // A tracker that never waited would never move the clock: let go after 1000 passes all the same.
  platform.editor.At(2093, 1000, [this] { platform.Release(kLeftButton); });
  Events(0x10);

  EXPECT_EQ(platform.waits, std::vector<std::uint32_t>(5, 50u)) << "four ran out, the release ended one";
  EXPECT_EQ(Sent(2093), 6) << "the entry query and one a pass after each wait";
  EXPECT_EQ(platform.dispatched, 1);
  EXPECT_EQ(Sent(2101), 1);
  EXPECT_EQ(LastWord(), L"words");
}

// A quit met by the pump ends the tracker in that pass: nothing more is asked or searched, nothing
// waits, and the quit is left for the host's loop, posted again once with its exit code.
TEST(TrackerCases, QuitMetWhilePumpingEndsTheTrackerWithoutASearch) {
  const struct {
    const char* name;
    std::function<void(PluginHarness&)> arrange;
    int passes;  // state queries, the entry's included
    std::size_t waits;
    std::size_t leftInQueue;  // the quit, and what waits behind it
  } rows[] = {
      {"requested before the double-click", [](PluginHarness& h) { h.platform.PostQuitMessage(3); }, 1, 0, 1},
      {"queued ahead of the release",
       [](PluginHarness& h) {
         h.platform.PostQuit(3);
         h.platform.Post([&h] { h.platform.Release(kLeftButton); });
       },
       1, 0, 2},
      {"arriving during the first wait",
       [](PluginHarness& h) {
         h.platform.whileWaiting = [&h] {
           if (h.platform.waits.size() == 1) h.platform.PostQuit(3);
         };
       },
       2, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.platform.Press(kLeftButton);
    row.arrange(h);
    const std::size_t posted = h.platform.quitsPosted.size();
    // A tracker that went on would find the button up at the fourth query and search.
    h.platform.editor.At(host::kGetSelectionType, 4, [&h] { h.platform.Release(kLeftButton); });
    h.Events(host::kEventSelectionChanged);

    EXPECT_TRUE(SequenceMatches(TrackerPasses(row.passes), h.platform.editor.log()));
    std::vector<std::wstring> trace;
    for (int pass = 1; pass <= row.passes; ++pass) {
      if (pass > 1) trace.push_back(L"\n");
      trace.insert(trace.end(), {L"sel(0x01)", L"[5:0]"});
    }
    EXPECT_EQ(h.platform.traces, Join(trace, {L"Quit(3) left for the editor\n", L"\n"}));
    EXPECT_EQ(h.platform.waits.size(), row.waits);
    ASSERT_EQ(h.platform.quitsPosted.size(), posted + 1);
    EXPECT_EQ(h.platform.quitsPosted.back(), 3);
    EXPECT_EQ(h.platform.QueueLength(), row.leftInQueue);
    EXPECT_EQ(h.platform.dispatched, 0);
  }
}

// --- events nested in the tracker's pump ---------------------------------------------------------

TEST_F(TrackerTest, NestedDoubleClickOnAnotherWordKeepsItsOwnSelectionAndWord) {
  platform.editor.lines[0] = L"nested pick and pick";
  const host::SelectionPoints outer = platform.editor.selection;
  platform.Press(kLeftButton);
  platform.editor.At(host::kGetSelectionType, 2,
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
  app.settings().flag(Setting::ToClipboard) = 1;
  std::wcscpy(app.searchState().LastWord, L"words");
  platform.Post([this] { Events(host::kEventOtherDocumentActive); });
  DoubleClickReleasingAt(2);

  const std::wstring traces = platform.TraceText();
  const std::size_t cleared = traces.find(testing::DocumentChangeLine());
  ASSERT_NE(cleared, std::wstring::npos);
  EXPECT_NE(traces.find(L"(:words)", cleared), std::wstring::npos);
  EXPECT_EQ(platform.clipboardText, L"words");
  EXPECT_EQ(LastWord(), L"words");
}

// The settings menu, opened by a command that the drag's pump ran, switches a setting: the release
// decides with the setting as the menu left it.
TEST(TrackerCases, SettingSwitchedInAMenuDuringTheDragCountsAtTheRelease) {
  const struct {
    const char* name;
    const char* setting;
    bool ctrlHeld;
    bool stateChanged;  // else the word is found without the search history
  } rows[] = {
      {"Save History off", "SaveHistory", false, false},
      // Ctrl held from the start, and Alt, up, is the key that asks for a find in files now.
      {"Ctrl or Alt off, Ctrl held", "CtrlorAlt", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PluginHarness h;
    h.Events(host::kEventStoreValue);
    h.platform.editor.ClearLog();
    h.platform.choice = static_cast<std::int32_t>(SettingCommand(row.setting));
    if (row.ctrlHeld) h.platform.Press(kControlKey);
    h.platform.Post([&h] { h.app.OnCommand(FakePlatform::kHostWindow); });
    h.DoubleClick();

    EXPECT_EQ(h.Flag(row.setting), 0);
    EXPECT_EQ(h.platform.TraceText().find(L"State Changed") != std::wstring::npos, row.stateChanged);
    if (row.stateChanged) {
      EXPECT_EQ(h.Sent(host::kFindText), 0);
      EXPECT_EQ(h.Sent(host::kFindInFiles), 0);
      continue;
    }
    const std::vector<ExpectedRow> expected =
        Sequence({FirstPass(), SaveSetting(row.setting, 1, 0), ReadWord(),
                  FindText("words", kFindWithoutHistory), RestoreSelection({4, 2}, 5)});
    EXPECT_TRUE(SequenceMatches(expected, h.platform.editor.log()));
  }
}

}  // namespace
}  // namespace wordpluck::testing
