// The user's list of file patterns that a find in files leaves out: the first line of "ignoreext.txt"
// in the process's current directory, created with a default list the first time it is missing.
#pragma once

#include "platform/FileService.h"

namespace wordpluck {

constexpr int kIgnoreLineLength = 1024;  // characters of the ignore-line buffer, terminator excluded

extern const wchar_t DefaultIgnoreList[];

// Fills buffer (the caller's zeroed 1025 characters) with the file's first line, at most 1023
// characters through its line feed, or with DefaultIgnoreList when there is none. Answers 0, or -1
// when the existing file cannot be opened or the missing one cannot be created and written whole (a
// new file whose write failed is removed again).
int ReadIgnoreList(FileService& files, wchar_t* buffer);

}  // namespace wordpluck
