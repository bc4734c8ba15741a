// The user's list of file patterns that a find in files leaves out: the first line of "ignoreext.txt"
// in the process's current directory, created with a default list the first time it is missing.
#pragma once

#include "platform/FileService.h"
#include "support/Tstrlibc.h"

namespace wordpluck {

constexpr int kIgnoreLineLength = 1024;  // characters of the ignore-line buffer, terminator excluded

extern const wchar_t DefaultIgnoreList[];

// Fills buffer (the caller's zeroed 1025 characters) with the file's first line, read as bytes in
// the ANSI code page, without the line break that ends it (LF or CR LF) and cut to 1023 characters,
// or with DefaultIgnoreList when the file has no line (it is empty, or cannot be had). Answers 0, or -1 when
// the existing file cannot be opened or the missing one cannot be created and written whole (a new file whose
// write failed is removed again). An existing file is only ever read.
int ReadIgnoreList(FileService& files, const Tstrlibc& strlib, wchar_t* buffer);

}  // namespace wordpluck
