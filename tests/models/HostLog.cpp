/*
 * Turns host messages into readable text and compares a recorded sequence with an expected table.
 * DecodeArgument chooses by message number how to read lParam, and the record describers fetch
 * each field through the shared layout tables. The resulting string serves as a row's detail,
 * which SequenceMatches compares character by character and prints on a mismatch. A change to any
 * format here therefore also changes what the expected tables must hold.
 */
#include "models/HostLog.h"

#include <cstdio>
#include <sstream>

#include "expected/HostLayout.h"
#include "host/HostMessages.h"

namespace wordpluck::testing {
inline namespace models {

void AppendUtf8(char32_t c, std::string& out) {
  // The size of c picks one to four bytes: the first carries the length mark and the top bits,
  // each later one 0x80 and six more bits. U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
  // Nothing is rejected: a lone surrogate comes out as three bytes.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string HexBytes(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // The cast comes first because char may be signed, and a byte such as 0xE9 would then give a
    // negative index. A space follows each pair, the last one too: the bytes 0x41 0xE9 give "41 e9
    // ".
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
    out += ' ';
  }
  return out;
}

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = static_cast<std::uint32_t>(text[i]);
    // Two units can form one character only where wchar_t has 16 bits. A high surrogate at the end
    // of the text, or without a low one after it, is passed on as it stands.
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      const std::uint32_t low = static_cast<std::uint32_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The index then steps over the low half, which would otherwise be appended
        // again.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(c, out);
  }
  return out;
}

namespace {
// A std::string must not be built from a null pointer, and the mark keeps null distinct from an
// empty text in a comparison.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

std::string WideText(const wchar_t* text) { return text == nullptr ? "(null)" : Utf8(text); }

// Bytes as two hex digits each, in memory order; at most 16 of them.
std::string Bytes(const void* data, std::uint32_t size) {
  if (data == nullptr) return "(null)";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  // Bytes past the sixteenth are dropped without a mark; both callers print the full size beside
  // the data.
  for (std::uint32_t i = 0; i < size && i < 16; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

using layout::Read;
using layout::ReadAddress;

// " padding!" when a byte between the fields is not zero: the host would read it as part of a field.
std::string Padding(const void* record, const layout::RecordLayout& fields) {
  // Both answers become part of the detail, so a stray byte makes an exact comparison fail.
  return layout::PaddingIsZero(record, fields) ? "" : " padding!";
}

// "32 0x7fffff30 Wordpluck CtrlorAlt type=4 size=4 buffer=01000000 last=0": the size is the count the
// record points at, the buffer what it holds before the host answers.
std::string DescribeProfileRead(const void* record) {
  const auto& at = layout::kProfileRead.fields;
  // In this record the count field holds an address, not the size itself. When it is null, the
  // buffer is shown as "?" and left unread, since its length is unknown.
  const auto* count = ReadAddress<const std::uint32_t>(record, at[layout::kCount]);
  return std::to_string(Read(record, at[layout::kProfileSize])) + " " +
         Hex(static_cast<std::uint32_t>(Read(record, at[layout::kStore]))) + " " +
         WideText(ReadAddress<const wchar_t>(record, at[layout::kSection])) + " " +
         WideText(ReadAddress<const wchar_t>(record, at[layout::kKey])) +
         " type=" + std::to_string(Read(record, at[layout::kType])) +
         " size=" + (count != nullptr ? std::to_string(*count) : "(null)") + " buffer=" +
         (count != nullptr ? Bytes(ReadAddress<const void>(record, at[layout::kData]), *count) : "?") +
         " last=" + std::to_string(Read(record, at[layout::kLast])) + Padding(record, layout::kProfileRead);
}

// "32 0x7fffff30 Wordpluck CtrlorAlt type=4 size=1 data=00 last=0".
std::string DescribeProfileWrite(const void* record) {
  const auto& at = layout::kProfileWrite.fields;
  // Here the same field is the size itself, unlike in the read record.
  const auto size = static_cast<std::uint32_t>(Read(record, at[layout::kCount]));
  return std::to_string(Read(record, at[layout::kProfileSize])) + " " +
         Hex(static_cast<std::uint32_t>(Read(record, at[layout::kStore]))) + " " +
         WideText(ReadAddress<const wchar_t>(record, at[layout::kSection])) + " " +
         WideText(ReadAddress<const wchar_t>(record, at[layout::kKey])) +
         " type=" + std::to_string(Read(record, at[layout::kType])) + " size=" + std::to_string(size) +
         " data=" + Bytes(ReadAddress<const void>(record, at[layout::kData]), size) +
         " last=" + std::to_string(Read(record, at[layout::kLast])) + Padding(record, layout::kProfileWrite);
}
}  // namespace

namespace {
// "size codepage flags word|empty|masks|empty|ignore", each text read by text.
template <typename Char>
std::string DescribeRequestOf(const void* request, std::string (*text)(const Char*)) {
  // Narrow and wide requests share one layout; only the type the text pointers point to differs.
  // With word "foo", masks "*.cpp" and the other texts empty, the last part reads "foo||*.cpp||".
  const auto& at = layout::kFindInFiles.fields;
  return std::to_string(Read(request, at[layout::kRequestSize])) + " " +
         Hex(static_cast<std::uint32_t>(Read(request, at[layout::kCodePage]))) + " " +
         Hex(static_cast<std::uint32_t>(Read(request, at[layout::kFlags]))) + " " +
         text(ReadAddress<const Char>(request, at[layout::kWord])) + "|" +
         text(ReadAddress<const Char>(request, at[layout::kUnused1])) + "|" +
         text(ReadAddress<const Char>(request, at[layout::kMasks])) + "|" +
         text(ReadAddress<const Char>(request, at[layout::kUnused2])) + "|" +
         text(ReadAddress<const Char>(request, at[layout::kIgnore])) + Padding(request, layout::kFindInFiles);
}
}  // namespace

std::string DescribeRequest(const void* request) { return DescribeRequestOf<char>(request, &Text); }

std::string DescribeWideRequest(const void* request) {
  return DescribeRequestOf<wchar_t>(request, &WideText);
}

std::string DecodeArgument(std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
  // A zero lParam points at nothing, so it decodes like a message that carries nothing in.
  if (lParam == 0) return "";
  switch (message) {
    case host::kSetCaret:
    case host::kSetSelectionAnchor: {
      const auto* point = reinterpret_cast<const void*>(lParam);
      return "(" + std::to_string(layout::ReadSigned(point, layout::kPoint[layout::kX])) + "," +
             std::to_string(layout::ReadSigned(point, layout::kPoint[layout::kY])) + ")";
    }
    case host::kFindText:
    case host::kSetStatusText:
      return Utf8(reinterpret_cast<const wchar_t*>(lParam));
    case host::kFindInFiles:
      return DescribeRequest(reinterpret_cast<const void*>(lParam));
    case host::kFindInFilesWide:
      return DescribeWideRequest(reinterpret_cast<const void*>(lParam));
    case host::kReadProfile:
      return DescribeProfileRead(reinterpret_cast<const void*>(lParam));
    case host::kWriteProfile:
      return DescribeProfileWrite(reinterpret_cast<const void*>(lParam));
    default:
      // For other messages lParam is not followed as a pointer, since it may be a plain number. A
      // row expected with kAll must then have an empty detail.
      return "";
  }
}

namespace {

std::string DescribeRow(std::uint32_t message, std::uintptr_t wParam, const std::string& detail) {
  // Room enough: ten digits, " w=0x", sixteen hex digits and the terminator take 32 characters.
  char head[64];
  std::snprintf(head, sizeof head, "%u w=0x%llx", static_cast<unsigned>(message),
                static_cast<unsigned long long>(wParam));
  // The brackets appear only around a detail, as in "2104 w=0x0 [text]".
  return detail.empty() ? head : std::string(head) + " [" + detail + "]";
}

bool RowMatches(const ExpectedRow& expected, const HostRow& actual) {
  // The message is compared whatever the flags say; kMatchMessage is not tested. With kWithDetail,
  // 1 | 4 = 5, the test against 2 gives 0 and skips wParam, while the test against 4 compares the
  // detail.
  if (expected.message != actual.message) return false;
  if ((expected.match & kMatchWParam) != 0 && expected.wParam != actual.wParam) return false;
  if ((expected.match & kMatchDetail) != 0 && expected.detail != actual.detail) return false;
  return true;
}

}  // namespace

std::string DescribeSequence(const std::vector<HostRow>& rows) {
  std::ostringstream out;
  for (std::size_t i = 0; i < rows.size(); ++i)
    out << "  " << i + 1 << ": " << DescribeRow(rows[i].message, rows[i].wParam, rows[i].detail) << "\n";
  return out.str();
}

::testing::AssertionResult SequenceMatches(const std::vector<ExpectedRow>& expected,
                                           const std::vector<HostRow>& actual) {
  // Unequal lengths stop the loop before it starts, which keeps actual[i] in range. Rows are
  // compared place by place, so one extra or missing message fails the whole sequence.
  bool same = expected.size() == actual.size();
  for (std::size_t i = 0; same && i < expected.size(); ++i) same = RowMatches(expected[i], actual[i]);
  if (same) return ::testing::AssertionSuccess();

  std::ostringstream out;
  out << "host messages differ\nexpected:\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExpectedRow& row = expected[i];
    // Not left to DescribeSequence, because expected rows also need a note on each field that was
    // not compared; the value printed for such a field means nothing.
    out << "  " << i + 1 << ": " << DescribeRow(row.message, row.wParam, row.detail)
        << ((row.match & kMatchWParam) ? "" : " (any wParam)")
        << ((row.match & kMatchDetail) ? "" : " (any detail)") << "\n";
  }
  // Numbered from 1 like the expected rows, so the two lists can be read side by side.
  out << "sent:\n" << DescribeSequence(actual);
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace models
}  // namespace wordpluck::testing
