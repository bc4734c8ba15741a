#include "platform/DebugTextLines.h"

#include <algorithm>
#include <cwchar>

namespace wordpluck {

std::size_t DebugTextLines::LineLength(std::size_t line) const {
  const std::size_t start = LineStart(line);
  const std::size_t end = line + 1 < lines() ? LineStart(line + 1) : text_.size();
  std::size_t length = end - start;
  while (length > 0 && (text_[start + length - 1] == L'\n' || text_[start + length - 1] == L'\r')) --length;
  return length;
}

std::size_t DebugTextLines::LineOf(std::size_t position) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), position + base_);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

void DebugTextLines::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

DebugTextLines::Change DebugTextLines::Update(std::size_t dropped, const wchar_t* appended) {
  const std::size_t before = text_.size();
  const bool selected = HasSelection();
  const bool follows = !selected && caret_ == before;
  const std::size_t drop = std::min(dropped, before);
  const std::size_t linesDropped = LineOf(drop);

  if (drop > 0) {
    text_.erase(0, drop);
    base_ += drop;
    while (starts_.size() > 1 && starts_[1] <= base_) starts_.pop_front();
    starts_.front() = base_;
  }
  if (appended != nullptr) text_.append(appended, std::wcslen(appended));
  for (std::size_t i = before - drop; i < text_.size(); ++i)
    if (text_[i] == L'\n') starts_.push_back(base_ + i + 1);
  longest_ = 0;
  for (std::size_t line = 0; line < lines(); ++line) longest_ = std::max(longest_, LineLength(line));

  const auto moved = [drop](std::size_t at) { return at > drop ? at - drop : 0; };
  anchor_ = moved(anchor_);
  caret_ = moved(caret_);
  // A selection whose text all went leaves the caret at the end, as if it had been there.
  const bool toEnd = follows || (selected && anchor_ == caret_);
  if (toEnd) anchor_ = caret_ = text_.size();
  return {linesDropped, toEnd};
}

}  // namespace wordpluck
