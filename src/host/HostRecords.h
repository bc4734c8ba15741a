// The records the plug-in and the host exchange by address: the selection points (2066, 2074, 2075,
// 2118), the find-in-files request (2113, and 2114 with wide texts) and the profile read and write
// records (2134, 2133).
//
// They are declared once for both editions of the host. Where the host has a pointer-sized field
// (an address, the record's size, a coordinate) the field is pointer-sized here; a 32-bit value that
// the 64-bit host aligns to 8 bytes is held in a pointer-sized slot (`PaddedValue`), whose upper half
// is that host's padding and so is always zero. This is the one file that knows the width of the
// host's records: the static_asserts at its end pin the size and every offset on each architecture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordpluck::host {

// A 32-bit value in a field that the 64-bit host pads to 8 bytes.
using PaddedValue = std::uintptr_t;

// The selection's start or end: x is the position in the line, y the line, both from 0. The host
// writes them as pointer-sized signed values.
struct Point {
  std::intptr_t x;
  std::intptr_t y;
};

// Start point first, then end point, as the host reads and writes them.
struct SelectionPoints {
  Point start;
  Point end;
};

// The find-in-files request's code page: in the bits of kMask the code page the host reads a file in
// when nothing tells it otherwise, above them the ways it may tell.
namespace code_page {
constexpr std::uint32_t kAnsi = 0x10000;           // the system's ANSI code page
constexpr std::uint32_t kDetectUnicode = 0x20000;  // a file's Unicode signature (byte-order mark)
constexpr std::uint32_t kDetectUtf8 = 0x40000;     // UTF-8 without a signature
constexpr std::uint32_t kDetectAll = 0x100000;     // every detection the host has
constexpr std::uint32_t kMask = 0x1FFFF;           // the code page, without the detection flags
// Every file as it is encoded: UTF-8 and UTF-16 files are read as such, the rest in the ANSI code page.
constexpr std::uint32_t kAnsiOrDetected = kAnsi | kDetectUnicode | kDetectUtf8 | kDetectAll;
static_assert(kAnsiOrDetected == 0x170000 && (kAnsiOrDetected & kMask) == kAnsi,
              "the ANSI code page as the fallback, with the three detection flags");
}  // namespace code_page

// The find-in-files request; the texts are addresses of terminated texts: narrow in the ANSI code page
// with 2113, wide with 2114. The host reads wide texts as UTF-16.
#ifdef _WIN32
static_assert(sizeof(wchar_t) == 2, "wide texts are UTF-16");
#endif
template <typename Char>
struct BasicFindInFilesRequest {
  std::uintptr_t size = sizeof(BasicFindInFilesRequest);
  std::uint32_t codePage = code_page::kAnsiOrDetected;  // the files' code page, the same with 2114
  std::uint32_t flags = 0x01004440;                     // host-defined, always this
  const Char* word = nullptr;
  const Char* unused1 = nullptr;  // an empty text
  const Char* masks = nullptr;
  const Char* unused2 = nullptr;  // an empty text
  const Char* ignore = nullptr;
};
using FindInFilesRequest = BasicFindInFilesRequest<char>;
using WideFindInFilesRequest = BasicFindInFilesRequest<wchar_t>;

// The value the host's profile messages take in the second field.
constexpr std::uint32_t kProfileStore = 0x7FFFFF30;
// The registry's REG_DWORD: the type every setting is stored under.
constexpr std::uint32_t kProfileTypeDword = 4;

// Read with 2134: the host copies the stored value into buffer, up to the count bufferSize points at.
struct ProfileReadRecord {
  std::uintptr_t size = sizeof(ProfileReadRecord);
  PaddedValue store = kProfileStore;
  const wchar_t* section = nullptr;
  const wchar_t* key = nullptr;
  PaddedValue type = kProfileTypeDword;
  void* buffer = nullptr;               // receives the stored bytes
  std::uint32_t* bufferSize = nullptr;  // the buffer's size in bytes on entry: a 32-bit count
  PaddedValue last = 0;
};

// Written with 2133: the host stores dataSize bytes of data.
struct ProfileWriteRecord {
  std::uintptr_t size = sizeof(ProfileWriteRecord);
  PaddedValue store = kProfileStore;
  const wchar_t* section = nullptr;
  const wchar_t* key = nullptr;
  PaddedValue type = kProfileTypeDword;
  const void* data = nullptr;
  std::uint32_t dataSize = 0;  // bytes of data to store
  std::uint32_t last = 0;
};

// The layouts the host reads, field by field.
#define WORDPLUCK_AT(record, field, offset) \
  static_assert(offsetof(record, field) == (offset), #record "::" #field " is where the host reads it")

#if UINTPTR_MAX == 0xFFFFFFFFu  // the 32-bit host

static_assert(sizeof(SelectionPoints) == 16, "the host reads 16 bytes of points");
WORDPLUCK_AT(Point, y, 4);
WORDPLUCK_AT(SelectionPoints, end, 8);

static_assert(sizeof(FindInFilesRequest) == 32, "the host reads a 32-byte request");
static_assert(sizeof(WideFindInFilesRequest) == 32, "the wide request is laid out alike");
WORDPLUCK_AT(WideFindInFilesRequest, word, 12);
WORDPLUCK_AT(WideFindInFilesRequest, ignore, 28);
WORDPLUCK_AT(FindInFilesRequest, codePage, 4);
WORDPLUCK_AT(FindInFilesRequest, flags, 8);
WORDPLUCK_AT(FindInFilesRequest, word, 12);
WORDPLUCK_AT(FindInFilesRequest, unused1, 16);
WORDPLUCK_AT(FindInFilesRequest, masks, 20);
WORDPLUCK_AT(FindInFilesRequest, unused2, 24);
WORDPLUCK_AT(FindInFilesRequest, ignore, 28);

static_assert(sizeof(ProfileReadRecord) == 32, "the host reads a 32-byte record");
WORDPLUCK_AT(ProfileReadRecord, store, 4);
WORDPLUCK_AT(ProfileReadRecord, section, 8);
WORDPLUCK_AT(ProfileReadRecord, key, 12);
WORDPLUCK_AT(ProfileReadRecord, type, 16);
WORDPLUCK_AT(ProfileReadRecord, buffer, 20);
WORDPLUCK_AT(ProfileReadRecord, bufferSize, 24);
WORDPLUCK_AT(ProfileReadRecord, last, 28);

static_assert(sizeof(ProfileWriteRecord) == 32, "the host reads a 32-byte record");
WORDPLUCK_AT(ProfileWriteRecord, store, 4);
WORDPLUCK_AT(ProfileWriteRecord, section, 8);
WORDPLUCK_AT(ProfileWriteRecord, key, 12);
WORDPLUCK_AT(ProfileWriteRecord, type, 16);
WORDPLUCK_AT(ProfileWriteRecord, data, 20);
WORDPLUCK_AT(ProfileWriteRecord, dataSize, 24);
WORDPLUCK_AT(ProfileWriteRecord, last, 28);

#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu  // the 64-bit host

static_assert(sizeof(SelectionPoints) == 32, "the host reads 32 bytes of points");
WORDPLUCK_AT(Point, y, 8);
WORDPLUCK_AT(SelectionPoints, end, 16);

static_assert(sizeof(FindInFilesRequest) == 56, "the host reads a 56-byte request");
static_assert(sizeof(WideFindInFilesRequest) == 56, "the wide request is laid out alike");
WORDPLUCK_AT(WideFindInFilesRequest, word, 16);
WORDPLUCK_AT(WideFindInFilesRequest, ignore, 48);
WORDPLUCK_AT(FindInFilesRequest, codePage, 8);
WORDPLUCK_AT(FindInFilesRequest, flags, 12);
WORDPLUCK_AT(FindInFilesRequest, word, 16);
WORDPLUCK_AT(FindInFilesRequest, unused1, 24);
WORDPLUCK_AT(FindInFilesRequest, masks, 32);
WORDPLUCK_AT(FindInFilesRequest, unused2, 40);
WORDPLUCK_AT(FindInFilesRequest, ignore, 48);

static_assert(sizeof(ProfileReadRecord) == 64, "the host reads a 64-byte record");
WORDPLUCK_AT(ProfileReadRecord, store, 8);
WORDPLUCK_AT(ProfileReadRecord, section, 16);
WORDPLUCK_AT(ProfileReadRecord, key, 24);
WORDPLUCK_AT(ProfileReadRecord, type, 32);
WORDPLUCK_AT(ProfileReadRecord, buffer, 40);
WORDPLUCK_AT(ProfileReadRecord, bufferSize, 48);
WORDPLUCK_AT(ProfileReadRecord, last, 56);

static_assert(sizeof(ProfileWriteRecord) == 56, "the host reads a 56-byte record");
WORDPLUCK_AT(ProfileWriteRecord, store, 8);
WORDPLUCK_AT(ProfileWriteRecord, section, 16);
WORDPLUCK_AT(ProfileWriteRecord, key, 24);
WORDPLUCK_AT(ProfileWriteRecord, type, 32);
WORDPLUCK_AT(ProfileWriteRecord, data, 40);
WORDPLUCK_AT(ProfileWriteRecord, dataSize, 48);
WORDPLUCK_AT(ProfileWriteRecord, last, 52);

#else
#error "the host exists for 32-bit and 64-bit pointers only"
#endif

#undef WORDPLUCK_AT

}  // namespace wordpluck::host
