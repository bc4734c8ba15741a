#include "expected/HostLayout.h"

namespace wordpluck::testing::layout {

std::uint64_t Read(const void* record, Field field) {
  const auto* bytes = static_cast<const unsigned char*>(record) + field.offset;
  std::uint64_t value = 0;
  for (std::size_t i = field.width; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::int64_t ReadSigned(const void* record, Field field) {
  const std::uint64_t value = Read(record, field);
  if (field.width >= 8) return static_cast<std::int64_t>(value);
  const std::uint64_t sign = std::uint64_t{1} << (8 * field.width - 1);
  return static_cast<std::int64_t>((value ^ sign) - sign);
}

void Write(void* record, Field field, std::uint64_t value) {
  auto* bytes = static_cast<unsigned char*>(record) + field.offset;
  for (std::size_t i = 0; i < field.width; ++i, value >>= 8) bytes[i] = static_cast<unsigned char>(value);
}

bool PaddingIsZero(const void* record, const RecordLayout& layout) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  for (std::size_t at = 0; at < layout.bytes; ++at) {
    bool covered = false;
    for (const Field& field : layout.fields)
      covered = covered || (at >= field.offset && at < field.offset + field.width);
    if (!covered && bytes[at] != 0) return false;
  }
  return true;
}

}  // namespace wordpluck::testing::layout
