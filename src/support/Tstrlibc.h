// The plug-in's string utility: stateless operations on wide text.
#pragma once

namespace wordpluck {

class Tstrlibc {
 public:
  virtual ~Tstrlibc() = default;

  // Trims control characters from both ends of text, in place. Answers the length of what is left,
  // 0 for an empty text or one of control characters only, -1 for no text at all.
  int TrimControlChars(wchar_t* text) const;
};

}  // namespace wordpluck
