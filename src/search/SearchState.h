// What the searches keep from one event to the next: the last word found in the document. The F3
// command reads it too; a document change forgets it.
#pragma once

#include <cwchar>

#include "host/HostMessages.h"

namespace wordpluck {

struct SearchState {
  // Up to 1024 characters and the terminator; empty at load.
  wchar_t LastWord[host::kWordLength + 1] = {};

  void ForgetLastWord() { std::wmemset(LastWord, L'\0', host::kWordLength + 1); }
};

}  // namespace wordpluck
