/*
 * Builds a table of double-click scenarios and runs any one of them against a driver. Each case
 * pairs a change to the document, the host's answers or the keys with the exact traces and host
 * messages that must follow. Small helpers compose both lists from whole passes, so a case spells
 * out only where it departs from a plain search. The runner first sets the common document and
 * selection, then lets the case alter them, and only then double-clicks and compares.
 */
#include "expected/TrackerCases.h"

#include <gtest/gtest.h>

#include <climits>

#include "expected/HostSequences.h"
#include "host/HostMessages.h"

namespace wordpluck::testing {
inline namespace expected {

namespace {

using Traces = std::vector<std::wstring>;

constexpr int kControl = 0x11;  // VK_CONTROL
constexpr int kAlt = 0x12;      // VK_MENU

const std::wstring kLine = L"two words and words again";
constexpr host::SelectionPoints kWord = {{4, 2}, {9, 2}};

// The trace counts from 1, so the points (4,2) and (9,2) appear as X:5,Y:3 and X:10,Y:3.
const std::wstring kSearchTrace = L"\n b S[X:5,Y:3] E[X:10,Y:3] (:words)";
const std::wstring kChanged = L"State Changed!!!!!!!!!!!!\n";

// A pass that reads the state and a width that fits.
Traces Pass(const wchar_t* state, const wchar_t* width = L"[5:0]") { return {state, width, L"\n"}; }

Traces Concat(std::initializer_list<Traces> parts) {
  Traces all;
  for (const Traces& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The button let go at the nth query of an unchanged selection: n passes, the last one's "\n" replaced
// by what the decision traces.
Traces Released(int n, const wchar_t* state, const Traces& decision) {
  // Only n - 1 passes are complete. With n = 2 the traces are state, width and "\n", then state,
  // width, the decision and "\n".
  Traces traces;
  for (int i = 1; i < n; ++i) traces = Concat({traces, Pass(state)});
  return Concat({traces, {state, L"[5:0]"}, decision, {L"\n"}});
}

// The rows of a drag that ends in a search: the word is read only after the last pass, and the
// selection is restored after the find.
std::vector<ExpectedRow> Searched(int passes) {
  return Sequence({TrackerPasses(passes), ReadWord(), FindText("words"), RestoreSelection({4, 2}, 5)});
}
// The state query that ended the tracking, after n passes.
std::vector<ExpectedRow> EndedAtQuery(int passes) {
  // The query stands alone because a refused state ends the tracking before that pass reads the
  // selection's points.
  return Join(TrackerPasses(passes), {Row(host::kGetSelectionType)});
}

// One answer per state query, in order. The cases that give a single state over two passes expect
// it at both queries.
void States(TrackerDriver& d, std::vector<std::uint32_t> states) {
  d.editor().selectionStates = std::move(states);
}

// The selection's end x read at each pass, from the first; the entry reads 9.
std::function<void(TrackerDriver&)> Widths(std::vector<int> endOnPass) {
  // The list is captured by value because the returned function runs long after the argument is
  // gone.
  return [endOnPass](TrackerDriver& d) {
    for (std::size_t pass = 0; pass < endOnPass.size(); ++pass) {
      const int endX = endOnPass[pass];
      EditorModel& editor = d.editor();
      // The entry makes the first read of the start, so pass 0 hooks the second. The end is
      // changed while the start is being read, just before the same pass reads the end:
      // Widths({10, 9}) gives widths 6 and then 5.
      editor.At(host::kGetSelectionStart, static_cast<int>(pass) + 2,
                [&editor, endX] { editor.selection.end.x = endX; });
    }
  };
}

// Runs during the first selection-state query.
std::function<void(TrackerDriver&)> DuringTheDrag(std::function<void(TrackerDriver&)> action) {
  // The first query falls after the button went down and before the release at the second or a
  // later one, so the action lands inside the drag. The driver is held by reference and must
  // outlive the double-click.
  return
      [action](TrackerDriver& d) { d.editor().At(host::kGetSelectionType, 1, [&d, action] { action(d); }); };
}
// Leaves the key up but its toggle flipped, which is how a single tap can still be noticed once
// the key is released.
void Tap(TrackerDriver& d, int key) {
  d.Press(key);
  d.Release(key);
}

// Replaces the line and the selection that the runner set beforehand, so it works only as a case's
// arrange step.
std::function<void(TrackerDriver&)> Selecting(const std::wstring& line, host::Point start, host::Point end) {
  return [line, start, end](TrackerDriver& d) {
    d.editor().lines[2] = line;
    d.editor().selection = {start, end};
  };
}

// The state cases turn on two tests: 0x11 has 0x10 in bits 4 to 15 and counts as keyboard, while
// 0x31 has 0x30 there and low bits 1, so it is tracked. The width is a distance without sign, so a
// selection from 9 back to 4 still counts as 5 characters and is searched.
std::vector<TrackerCase> MakeCases() {
  // The longest word accepted: 1024 characters and the terminator fill the 1025 of kWordCapacity
  // exactly. One more character is refused on the first pass, before any read of the word.
  const std::wstring longWord(1024, L'a');
  const std::wstring longerWord(1025, L'a');
  const auto none = [](TrackerDriver&) {};
  const Traces searched = {kSearchTrace};
  return {
      // --- the selection's state (2093): its low four bits must be 1, bits 4 to 15 not 0x10 ------------
      {"tracking", none, 2, Released(2, L"sel(0x01)", searched), Searched(2), true},
      {"no selection",
       [](TrackerDriver& d) { States(d, {0x00}); },
       2,
       {L"sel(0x00)", L"\n"},
       EndedAtQuery(0),
       false},
      {"lines",
       [](TrackerDriver& d) { States(d, {0x02}); },
       2,
       {L"sel(0x02)", L"\n"},
       EndedAtQuery(0),
       false},
      {"a box",
       [](TrackerDriver& d) { States(d, {0x03}); },
       2,
       {L"sel(0x03)", L"\n"},
       EndedAtQuery(0),
       false},
      {"keyboard",
       [](TrackerDriver& d) { States(d, {0x10}); },
       2,
       {L"sel(0x10)", L"KeyBoard Changed!\n", L"\n"},
       EndedAtQuery(0),
       false},
      {"keyboard, characters",
       [](TrackerDriver& d) { States(d, {0x11}); },
       2,
       {L"sel(0x11)", L"KeyBoard Changed!\n", L"\n"},
       EndedAtQuery(0),
       false},
      {"a selection exists", [](TrackerDriver& d) { States(d, {0x21}); }, 2,
       Released(2, L"sel(0x21)", searched), Searched(2), true},
      {"a selection exists, the keyboard bit beside it", [](TrackerDriver& d) { States(d, {0x31}); }, 2,
       Released(2, L"sel(0x31)", searched), Searched(2), true},
      {"keyboard on the second pass",
       [](TrackerDriver& d) {
         // The first pass completes with 0x01. The second stops at its query, so no width is
         // traced for it.
         States(d, {0x01, 0x10});
       },
       2, Concat({Pass(L"sel(0x01)"), {L"sel(0x10)", L"KeyBoard Changed!\n", L"\n"}}), EndedAtQuery(1),
       false},
      {"selection gone on the second pass",
       [](TrackerDriver& d) {
         // A state of 0x00 ends the tracking without the keyboard line, unlike 0x10 in the case
         // above.
         States(d, {0x01, 0x00});
       },
       2, Concat({Pass(L"sel(0x01)"), {L"sel(0x00)", L"\n"}}), EndedAtQuery(1), false},
      {"a document without lines",
       [](TrackerDriver& d) { d.editor().lineCountAnswer = 0; },
       2,
       {L"\n"},
       {Row(host::kGetLineCount)},
       false},

      // --- the selection's width: one line of 2 to 1024 characters ------------------------------------
      {"one character",
       Selecting(kLine, {4, 2}, {5, 2}),
       2,
       {L"sel(0x01)", L"[1:0]", L" < 1:0 >", L"\n"},
       TrackerPasses(1),
       false},
      {"two characters", Selecting(L"go on", {0, 2}, {2, 2}), 2,
       Concat({Pass(L"sel(0x01)", L"[2:0]"),
               {L"sel(0x01)", L"[2:0]", L"\n b S[X:1,Y:3] E[X:3,Y:3] (:go)", L"\n"}}),
       Sequence({TrackerPasses(2), ReadWord(), FindText("go"), RestoreSelection({0, 2}, 2)}), false},
      {"1024 characters", Selecting(longWord + L" b", {0, 2}, {1024, 2}), 2,
       Concat({Pass(L"sel(0x01)", L"[1024:0]"),
               {L"sel(0x01)", L"[1024:0]", L"\n b S[X:1,Y:3] E[X:1025,Y:3] (:" + longWord + L")", L"\n"}}),
       Sequence({TrackerPasses(2), ReadWord(), FindText(Utf8(longWord)), RestoreSelection({0, 2}, 1024)}),
       false},
      {"1025 characters",
       Selecting(longerWord, {0, 2}, {1025, 2}),
       2,
       {L"sel(0x01)", L"[1025:0]", L" < 1025:0 >", L"\n"},
       TrackerPasses(1),
       false},
      {"over two lines",
       Selecting(kLine, {4, 2}, {9, 3}),
       2,
       {L"sel(0x01)", L"[5:1]", L" < 5:1 >", L"\n"},
       TrackerPasses(1),
       false},
      {"end before start", Selecting(kLine, {9, 2}, {4, 2}), 2,
       Released(2, L"sel(0x01)", {L"\n b S[X:10,Y:3] E[X:5,Y:3] (:words)"}),
       Sequence({TrackerPasses(2), ReadWord(), FindText("words"), RestoreSelection({9, 2}, 5)}), false},
      // |0 - INT_MIN| does not fit in 32 bits: it must be refused, not overflow.
      {"ends too far apart",
       Selecting(kLine, {INT_MIN, 2}, {0, 2}),
       2,
       {L"sel(0x01)", L"[-2147483648:0]", L" < -2147483648:0 >", L"\n"},
       TrackerPasses(1),
       false},

      // --- a width that changes during the drag is a change for good ----------------------------------
      {"width unchanged", Widths({9, 9}), 2, Released(2, L"sel(0x01)", searched), Searched(2), true},
      {"wider and back", Widths({10, 9}), 2,
       Concat({Pass(L"sel(0x01)", L"[6:0]"), {L"sel(0x01)", L"[5:0]", kChanged, L"\n"}}), TrackerPasses(2),
       false},
      {"wider on the last pass", Widths({9, 10}), 2,
       Concat({Pass(L"sel(0x01)"), {L"sel(0x01)", L"[6:0]", kChanged, L"\n"}}), TrackerPasses(2), false},
      {"wider, back, and kept", Widths({10, 9, 9}), 3,
       Concat({Pass(L"sel(0x01)", L"[6:0]"), Pass(L"sel(0x01)"), {L"sel(0x01)", L"[5:0]", kChanged, L"\n"}}),
       TrackerPasses(3), false},

      // --- the find-in-files modifier (Ctrl) must be as it was when the button comes up ----------------
      {"Ctrl tapped once", DuringTheDrag([](TrackerDriver& d) { Tap(d, kControl); }), 2,
       Released(2, L"sel(0x01)", {kChanged}), TrackerPasses(2), false},
      {"Ctrl tapped twice", DuringTheDrag([](TrackerDriver& d) {
         // Two taps flip the toggle twice, which brings the key back to its state before the drag,
         // so the search goes ahead. One tap leaves it flipped and counts as a change.
         Tap(d, kControl);
         Tap(d, kControl);
       }),
       2, Released(2, L"sel(0x01)", searched), Searched(2), true},
      {"Ctrl pressed and held", DuringTheDrag([](TrackerDriver& d) { d.Press(kControl); }), 2,
       Released(2, L"sel(0x01)", {kChanged}), TrackerPasses(2), false},
      {"Alt tapped once", DuringTheDrag([](TrackerDriver& d) { Tap(d, kAlt); }), 2,
       Released(2, L"sel(0x01)", searched), Searched(2), true},
  };
}

// Start and end are compared in their roles, so the same range with its ends swapped does not
// match.
bool SameSelection(const host::SelectionPoints& a, const host::SelectionPoints& b) {
  return a.start.x == b.start.x && a.start.y == b.start.y && a.end.x == b.end.x && a.end.y == b.end.y;
}

}  // namespace

const std::vector<TrackerCase>& TrackerCases() {
  // Built on the first call and kept until the program ends, so references to the cases stay valid
  // for the tests that hold them.
  static const std::vector<TrackerCase> cases = MakeCases();
  return cases;
}

void RunTrackerCase(const TrackerCase& c, TrackerDriver& driver) {
  EditorModel& editor = driver.editor();
  editor.lines = {L"", L"", kLine, L""};
  editor.selection = kWord;
  // Must come after the defaults, which would otherwise overwrite the case's own line and
  // selection, and before the double-click, so that scripted answers and key presses are ready for
  // the first query.
  c.arrange(driver);

  driver.DoubleClickReleasingAt(c.releaseAt);

  // These checks do not stop the test at the first mismatch, so wrong traces and wrong host
  // messages are reported together.
  EXPECT_EQ(driver.Traces(), c.traces);
  EXPECT_TRUE(SequenceMatches(c.rows, editor.log()));
  // The comparison is with kWord only, so cases that search another selection, such as "go" at
  // (0,2)-(2,2), leave the flag false and rely on their RestoreSelection rows.
  if (c.backOnTheWord) {
    EXPECT_TRUE(SameSelection(editor.selection, kWord)) << "the selection is put back on the word";
  }
}

}  // namespace expected
}  // namespace wordpluck::testing
