// Where the host reads and writes each field of the records it exchanges with the plug-in, on the
// architecture the test is built for. These are the tests' own tables, written from the host's
// documented layouts and never from the plug-in's declarations: the fake host and the mock editor
// read and write records through them, so a field the plug-in puts at a wrong offset, or padding it
// leaves unzeroed, fails the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wordpluck::testing::layout {

// True in a 64-bit build: pointer-sized fields are 8 bytes and the records are laid out for the
// 64-bit host.
constexpr bool k64Bit = sizeof(void*) == 8;
constexpr std::size_t kPointer = sizeof(void*);

struct Field {
  std::size_t offset;
  std::size_t width;  // bytes: 4 or 8
};

// Every field of a record, in order, and the record's size; bytes no field covers are padding.
struct RecordLayout {
  std::size_t bytes;
  std::array<Field, 8> fields;
};

// A point: x then y, pointer-sized signed values.
enum PointField { kX, kY };
constexpr std::array<Field, 2> kPoint = {{{0, kPointer}, {kPointer, kPointer}}};
constexpr std::size_t kPointBytes = 2 * kPointer;

// The find-in-files request of 2113, and of 2114, which differs only in its texts being wide.
enum RequestField { kRequestSize, kCodePage, kFlags, kWord, kUnused1, kMasks, kUnused2, kIgnore };
constexpr RecordLayout kFindInFiles =
    k64Bit ? RecordLayout{56, {{{0, 8}, {8, 4}, {12, 4}, {16, 8}, {24, 8}, {32, 8}, {40, 8}, {48, 8}}}}
           : RecordLayout{32, {{{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}}}};

// The profile records: 2134 reads (kCount holds the address of the buffer's 32-bit size), 2133 writes
// (kCount holds the data's size).
enum ProfileField { kProfileSize, kStore, kSection, kKey, kType, kData, kCount, kLast };
constexpr RecordLayout kProfileRead =
    k64Bit ? RecordLayout{64, {{{0, 8}, {8, 4}, {16, 8}, {24, 8}, {32, 4}, {40, 8}, {48, 8}, {56, 4}}}}
           : RecordLayout{32, {{{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}}}};
constexpr RecordLayout kProfileWrite =
    k64Bit ? RecordLayout{56, {{{0, 8}, {8, 4}, {16, 8}, {24, 8}, {32, 4}, {40, 8}, {48, 4}, {52, 4}}}}
           : RecordLayout{32, {{{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}}}};

// A field's value, little-endian, as the host reads it.
std::uint64_t Read(const void* record, Field field);
// A field's value as an address.
template <typename T>
T* ReadAddress(const void* record, Field field) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(Read(record, field)));
}
// A point's coordinate, sign-extended from its width.
std::int64_t ReadSigned(const void* record, Field field);
// Writes a field as the host does.
void Write(void* record, Field field, std::uint64_t value);
// True when every byte that no field of the layout covers is zero.
bool PaddingIsZero(const void* record, const RecordLayout& layout);

}  // namespace wordpluck::testing::layout
