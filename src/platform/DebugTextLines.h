// The text of the debug window's view, apart from how it is drawn: the characters, where each line
// starts, and the user's selection (an anchor where it began and a caret where it ends; equal, they
// are the caret alone). An update drops characters at the start and appends at the end, and moves the
// selection as an edit control would: a selection stays on its text, a caret at the end follows the
// end, a caret elsewhere stays on its character, and a selection whose text all went leaves the caret
// at the end. Positions count characters from the start of the text as it is now.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace wordpluck {

class DebugTextLines {
 public:
  // What an update did that a view of the text needs to follow it.
  struct Change {
    std::size_t linesDropped;  // lines before the first character kept (a line cut in two counts whole)
    bool caretAtEnd;           // the caret is at the new end, to be kept in sight
  };

  // Takes the first dropped characters away (all of them, when there are fewer) and appends appended
  // (null: nothing), then moves the selection with its text.
  Change Update(std::size_t dropped, const wchar_t* appended);

  const std::wstring& text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  const wchar_t* At(std::size_t position) const { return text_.c_str() + position; }

  // Lines, each ended by LF: a text ending in LF has an empty last line, an empty text one empty line.
  std::size_t lines() const { return starts_.size(); }
  std::size_t LineStart(std::size_t line) const { return starts_[line] - base_; }
  // The line's characters, without its CR LF (or the CRs and LFs it ends with).
  std::size_t LineLength(std::size_t line) const;
  // The line a position (up to the text's size) is on.
  std::size_t LineOf(std::size_t position) const;
  // The characters of the longest line, without its line break.
  std::size_t longest() const { return longest_; }

  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  // Selects from anchor to caret, each held to the text's end.
  void Select(std::size_t anchor, std::size_t caret);

 private:
  std::wstring text_;
  // Where each line starts, counted from the first character the text ever held: taking characters
  // away at the start moves base_, not every line.
  std::deque<std::size_t> starts_{0};
  std::size_t base_ = 0;
  std::size_t longest_ = 0;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
};

}  // namespace wordpluck
