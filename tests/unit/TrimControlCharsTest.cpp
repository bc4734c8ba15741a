// TrimControlChars: the selected text loses the control characters at both ends, in place.
#include <gtest/gtest.h>

#include <string>

#include "faults/FaultLayer.h"
#include "models/FakeCodePages.h"
#include "models/HostLog.h"
#include "support/Tstrlibc.h"

namespace wordpluck::testing {
namespace {

// Each row is trimmed in a writable buffer, then checked by returned length and remaining text.
// The rows count 0x7f as a control character, but keep spaces and any tab between letters. A null
// pointer answers -1, distinct from the 0 of text that trims to nothing.
TEST(TrimControlChars, RemovesControlCharactersAtBothEndsInPlace) {
  const struct {
    std::wstring text;
    std::wstring expected;
  } rows[] = {
      {L"", L""},
      {L"word", L"word"},
      {L"word\t\r\n", L"word"},
      {L"\t\r\nword", L"word"},
      {L"\x01\x1f\x7fword\x7f\x1f\x01", L"word"},
      {L"\tw\to\trd\t", L"w\to\trd"},
      {L" word ", L" word "},
      {L"\t word \t", L" word "},
      {L"\t\t\t", L""},
      {L"\tx", L"x"},
      {L"x\t", L"x"},
      {L"\u00e9t\u00e9\n", L"\u00e9t\u00e9"},
  };
  SeamRecorder seam;
  Faulted<FakeCodePages> codePages{seam};
  const Tstrlibc strlib{codePages};
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.text));
    // Room after the text shows whether the terminator moved with it.
    std::wstring buffer = row.text + std::wstring(4, L'#');
    // Overwrites the first filler, so "\tx" is followed by a terminator and three '#'.
    buffer[row.text.size()] = L'\0';
    EXPECT_EQ(strlib.TrimControlChars(&buffer[0]), static_cast<int>(row.expected.size()));
    // Reads to the first terminator: "\tx" shifted without a new one would read "xx".
    EXPECT_EQ(std::wstring(buffer.c_str()), row.expected);
  }
}

TEST(TrimControlChars, NoTextAnswersMinus1) {
  SeamRecorder seam;
  Faulted<FakeCodePages> codePages{seam};
  const Tstrlibc strlib{codePages};
  EXPECT_EQ(strlib.TrimControlChars(nullptr), -1);
}

}  // namespace
}  // namespace wordpluck::testing
