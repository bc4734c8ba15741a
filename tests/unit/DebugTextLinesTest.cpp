// DebugTextLines: the debug window's text apart from its drawing. Its lines and their lengths, and
// where an update that drops characters at the start and appends at the end leaves the user's
// selection and caret.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DebugTextLines.h"

namespace wordpluck::testing {
namespace {

struct Step {
  std::size_t dropped;
  const wchar_t* appended;
};

DebugTextLines After(const std::vector<Step>& steps) {
  DebugTextLines text;
  for (const Step& step : steps) text.Update(step.dropped, step.appended);
  return text;
}

// Lines end at LF; a line's length leaves out the CR LF (or any CRs and LFs) that ends it; a drop that
// cuts a line in two leaves its rest as the first line.
TEST(DebugTextLines, LinesStartAfterEachLineFeedAndEndBeforeTheirBreak) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::wstring text;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> lineOf;  // the line of each position, 0 to the text's size
    std::size_t longest;
  } rows[] = {
      {"empty: one empty line", {}, L"", {0}, {0}, {0}, 0},
      {"one line not ended", {{0, L"abc"}}, L"abc", {0}, {3}, {0, 0, 0, 0}, 3},
      {"CR LF ends a line, then an empty line",
       {{0, L"a\r\nbc\r\n"}},
       L"a\r\nbc\r\n",
       {0, 3, 7},
       {1, 2, 0},
       {0, 0, 0, 1, 1, 1, 1, 2},
       2},
      {"LF alone ends a line", {{0, L"a\nbc"}}, L"a\nbc", {0, 2}, {1, 2}, {0, 0, 1, 1, 1}, 2},
      {"empty lines", {{0, L"\r\n\r\n"}}, L"\r\n\r\n", {0, 2, 4}, {0, 0, 0}, {0, 0, 1, 1, 2}, 0},
      {"every CR before the break is left out",
       {{0, L"a\r\r\nb"}},
       L"a\r\r\nb",
       {0, 4},
       {1, 1},
       {0, 0, 0, 0, 1, 1},
       1},
      {"a line added in pieces",
       {{0, L"ab"}, {0, L"c\r"}, {0, L"\nd"}},
       L"abc\r\nd",
       {0, 5},
       {3, 1},
       {0, 0, 0, 0, 0, 1, 1},
       3},
      {"whole lines dropped",
       {{0, L"ab\r\ncd\r\nef"}, {4, L""}},
       L"cd\r\nef",
       {0, 4},
       {2, 2},
       {0, 0, 0, 0, 1, 1, 1},
       2},
      {"a line cut in two by the drop",
       {{0, L"abc\r\nde\r\nf"}, {6, L"gh"}},
       L"e\r\nfgh",
       {0, 3},
       {1, 3},
       {0, 0, 0, 1, 1, 1, 1},
       3},
      {"the longest line dropped",
       {{0, L"long line\r\nab\r\n"}, {11, L"c"}},
       L"ab\r\nc",
       {0, 4},
       {2, 1},
       {0, 0, 0, 0, 1, 1},
       2},
      {"everything dropped, a line appended",
       {{0, L"ab\r\ncd\r\n"}, {SIZE_MAX, L"xyz"}},
       L"xyz",
       {0},
       {3},
       {0, 0, 0, 0},
       3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const DebugTextLines text = After(row.steps);
    EXPECT_EQ(text.text(), row.text);
    ASSERT_EQ(text.lines(), row.starts.size());
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
    for (std::size_t line = 0; line < text.lines(); ++line) {
      starts.push_back(text.LineStart(line));
      lengths.push_back(text.LineLength(line));
    }
    EXPECT_EQ(starts, row.starts);
    EXPECT_EQ(lengths, row.lengths);
    std::vector<std::size_t> lineOf;
    for (std::size_t position = 0; position <= text.size(); ++position)
      lineOf.push_back(text.LineOf(position));
    EXPECT_EQ(lineOf, row.lineOf);
    EXPECT_EQ(text.longest(), row.longest);
  }
}

// An update over "a\r\nb\r\n" (a at 0, b at 3, its end at 6) with the user's selection from anchor to
// caret: what text is left, where the selection is, how many lines went and whether the caret is at
// the end.
TEST(DebugTextLines, UpdateMovesTheSelectionWithItsText) {
  constexpr std::size_t kEnd = 6;
  const struct {
    const char* name;
    std::size_t anchor, caret;
    std::size_t dropped;
    const wchar_t* appended;
    std::wstring text;
    std::size_t wantAnchor, wantCaret;
    std::size_t linesDropped;
    bool caretAtEnd;
  } rows[] = {
      {"caret at the end follows the end", kEnd, kEnd, 0, L"c", L"a\r\nb\r\nc", 7, 7, 0, true},
      {"caret at the end follows the end past a drop", kEnd, kEnd, 3, L"c", L"b\r\nc", 4, 4, 1, true},
      {"caret elsewhere stays on its character", 3, 3, 0, L"c", L"a\r\nb\r\nc", 3, 3, 0, false},
      {"caret elsewhere moves back with its character", 3, 3, 3, L"c", L"b\r\nc", 0, 0, 1, false},
      {"caret in the dropped text goes to the start", 1, 1, 3, L"c", L"b\r\nc", 0, 0, 1, false},
      {"selection with nothing dropped stays", 0, 1, 0, L"c", L"a\r\nb\r\nc", 0, 1, 0, false},
      {"selection up to the end stays, not following it", 3, kEnd, 0, L"c", L"a\r\nb\r\nc", 3, kEnd, 0,
       false},
      {"selection after the drop moves with its text", 3, 4, 3, L"c", L"b\r\nc", 0, 1, 1, false},
      {"selection keeps its direction", 4, 3, 3, L"c", L"b\r\nc", 1, 0, 1, false},
      {"selection partly dropped keeps what is left", 1, 4, 3, L"c", L"b\r\nc", 0, 1, 1, false},
      {"selection that all went leaves the caret at the end", 0, 2, 3, L"c", L"b\r\nc", 4, 4, 1, true},
      {"drop that cuts the first line counts no line", kEnd, kEnd, 1, L"", L"\r\nb\r\n", 5, 5, 0, true},
      {"drop of more than there is empties the text", 3, 3, SIZE_MAX, L"new", L"new", 0, 0, 2, false},
      {"drop of more than there is with the caret at the end", kEnd, kEnd, SIZE_MAX, L"new", L"new", 3, 3, 2,
       true},
      {"nothing appended, nothing dropped", 1, 4, 0, nullptr, L"a\r\nb\r\n", 1, 4, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DebugTextLines text;
    text.Update(0, L"a\r\nb\r\n");
    text.Select(row.anchor, row.caret);

    const DebugTextLines::Change change = text.Update(row.dropped, row.appended);

    EXPECT_EQ(text.text(), row.text);
    EXPECT_EQ(text.anchor(), row.wantAnchor);
    EXPECT_EQ(text.caret(), row.wantCaret);
    EXPECT_EQ(change.linesDropped, row.linesDropped);
    EXPECT_EQ(change.caretAtEnd, row.caretAtEnd);
  }
}

// A new text's caret is at its end, so it follows what is appended; a selection is held to the text,
// and reads the same from either end.
TEST(DebugTextLines, SelectionIsHeldToTheTextAndReadsInOrder) {
  DebugTextLines text;
  EXPECT_TRUE(text.Update(0, L"abc").caretAtEnd);
  EXPECT_EQ(text.caret(), 3u);

  const struct {
    std::size_t anchor, caret;
    std::size_t wantAnchor, wantCaret, start, end;
  } rows[] = {
      {1, 2, 1, 2, 1, 2},        {2, 1, 2, 1, 1, 2}, {2, 99, 2, 3, 2, 3},
      {SIZE_MAX, 0, 3, 0, 0, 3}, {5, 5, 3, 3, 3, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.anchor << " to " << row.caret);
    text.Select(row.anchor, row.caret);
    EXPECT_EQ(text.anchor(), row.wantAnchor);
    EXPECT_EQ(text.caret(), row.wantCaret);
    EXPECT_EQ(text.SelectionStart(), row.start);
    EXPECT_EQ(text.SelectionEnd(), row.end);
    EXPECT_EQ(text.HasSelection(), row.start != row.end);
  }
}

}  // namespace
}  // namespace wordpluck::testing
