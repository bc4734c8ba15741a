// Wide printf-style formatting with the Windows C runtime's meaning of the formats: in a wide format
// "%s" takes a wide string and "%c" a wide character. The one place where the two C runtimes differ.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace wordpluck {

// Formats into buffer, writing at most count characters. Answers the number written and adds a
// terminator when the output fits in count characters (a terminator then needs room of its own);
// answers -1 when it does not fit (the Windows runtime's _vsnwprintf).
int FormatWideInto(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);

// The number of characters the output needs, without its terminator; -1 when it cannot be counted
// (the Windows runtime's _vscwprintf).
int CountWideFormatted(const wchar_t* format, va_list args);

// Formats into a buffer of bufferSize characters, cut at count characters (count < bufferSize), and
// always terminated (the Windows runtime's _vsnwprintf_s with a count below the buffer's size).
void FormatWideCut(wchar_t* buffer, std::size_t bufferSize, std::size_t count, const wchar_t* format,
                   va_list args);

}  // namespace wordpluck
