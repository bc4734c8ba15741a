// One row per host message the plug-in sent, recorded by the fake host and by the mock editor alike,
// so that one expected table serves the unit and the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wordpluck::testing {
inline namespace models {

struct HostRow {
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::string detail;  // what lParam carried in, decoded ("" when it carries nothing in)
};

// Which fields of an expected row count: the message always, wParam and what lParam carried by flag.
enum Match : int {
  kMatchMessage = 1,
  kMatchWParam = 2,
  kMatchDetail = 4,
  kMessageOnly = kMatchMessage,
  kWithWParam = kMatchMessage | kMatchWParam,
  kWithDetail = kMatchMessage | kMatchDetail,
  kAll = kMatchMessage | kMatchWParam | kMatchDetail,
};

struct ExpectedRow {
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::string detail;
  int match = kAll;
};

// Decodes what the plug-in hands the host in lParam, before the host answers: points as "(x,y)",
// texts as UTF-8, records field by field (a profile record's data as hex bytes in memory order).
std::string DecodeArgument(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// A find-in-files request as "32 0x170000 0x1004440 word||masks||ignore", read as the host reads it;
// " padding!" follows when a byte between its fields is not zero. The texts of 2113 are narrow bytes,
// shown as they are; those of 2114 wide text (the platform's wchar_t, UTF-16 on Windows), shown as
// UTF-8.
std::string DescribeRequest(const void* request);
std::string DescribeWideRequest(const void* request);

// The sequence, numbered, one row a line.
std::string DescribeSequence(const std::vector<HostRow>& rows);

// Compares the whole sequence; on a mismatch prints both, numbered.
::testing::AssertionResult SequenceMatches(const std::vector<ExpectedRow>& expected,
                                           const std::vector<HostRow>& actual);

// UTF-8 of a wide text (UTF-16 or UTF-32, as wchar_t is on the platform).
std::string Utf8(const std::wstring& text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(char32_t c, std::string& out);
// Bytes as hexadecimal pairs, so that texts in a code page compare readably.
std::string HexBytes(const std::string& bytes);

// head, then tail: an expected table (host rows, trace lines) put together from its parts.
template <typename T>
std::vector<T> Join(std::vector<T> head, const std::vector<T>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace models
}  // namespace wordpluck::testing
