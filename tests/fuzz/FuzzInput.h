// Reads a fuzzer's bytes as the values of a script: integers, host answers, key states and texts.
// Past the end every read answers 0 (a text its filler), so any input is a whole script and a
// shorter input is a shorter one.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wordpluck::fuzzing {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }
  // One of n choices, 0 to n - 1.
  unsigned Choice(unsigned n) { return n == 0 ? 0 : Byte() % n; }

  // Little-endian, as the host's memory holds them. The low part is read first: the operands of
  // one expression are read in no fixed order.
  std::uint16_t U16() {
    const unsigned low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | (static_cast<std::uint32_t>(U16()) << 16);
  }
  std::uint64_t U64() {
    const std::uint64_t low = U32();
    return low | (static_cast<std::uint64_t>(U32()) << 32);
  }

  // A pointer-sized host answer: mostly small values either side of 0, some of 16 or 32 bits, any
  // 64-bit pattern, and the edges where arithmetic turns.
  std::intptr_t Value() {
    switch (Choice(8)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return static_cast<std::int8_t>(Byte());
      case 4:
        return static_cast<std::int16_t>(U16());
      case 5:
        return static_cast<std::int32_t>(U32());
      case 6:
        return static_cast<std::intptr_t>(static_cast<std::uintptr_t>(U64()));
      default: {
        static const std::intptr_t kEdges[] = {
            0,         1,         2,          -1,         1023,       1024,        1025,
            INT32_MAX, INT32_MIN, UINT32_MAX, INTPTR_MAX, INTPTR_MIN, 0x100000000, 0x7FFFFFFF00000000};
        return kEdges[Choice(sizeof kEdges / sizeof kEdges[0])];
      }
    }
  }

  // A 32-bit coordinate or count with the same bias.
  std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value())); }

  // A text of up to maxUnits UTF-16 units, each any 16-bit value (NUL, controls, separators and
  // lone surrogates included). Once the bytes run out, the rest of the length is filler letters, so
  // a short input can still make a long text.
  std::wstring Text(std::size_t maxUnits) {
    const std::size_t length = U16() % (maxUnits + 1);
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
      text += empty() ? static_cast<wchar_t>(L'a' + i % 26) : static_cast<wchar_t>(U16());
    return text;
  }

  // Up to maxBytes bytes, as they come.
  std::vector<std::uint8_t> Bytes(std::size_t maxBytes) {
    const std::size_t length = U16() % (maxBytes + 1);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < length && !empty(); ++i) bytes.push_back(Byte());
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace wordpluck::fuzzing
