// The two records through which the plug-in reads (host message 2134) and writes (2133) a value of
// its own section of the host's profile. Both are 32 bytes on the 32-bit host, every field a 32-bit
// value; they differ at offset 24, where the read passes the address of the buffer's size and the
// write passes the size itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordpluck::host {

constexpr std::uint32_t kProfileRecordSize = 32;
// The value the host's profile messages take in the second field.
constexpr std::uint32_t kProfileStore = 0x7FFFFF30;
// The registry's REG_DWORD: the type every setting is stored under.
constexpr std::uint32_t kProfileTypeDword = 4;

struct ProfileReadRecord {
  std::uint32_t size = kProfileRecordSize;
  std::uint32_t store = kProfileStore;
  const wchar_t* section = nullptr;
  const wchar_t* key = nullptr;
  std::uint32_t type = kProfileTypeDword;
  void* buffer = nullptr;               // receives the stored bytes
  std::uint32_t* bufferSize = nullptr;  // the buffer's size in bytes on entry
  std::uint32_t last = 0;
};

struct ProfileWriteRecord {
  std::uint32_t size = kProfileRecordSize;
  std::uint32_t store = kProfileStore;
  const wchar_t* section = nullptr;
  const wchar_t* key = nullptr;
  std::uint32_t type = kProfileTypeDword;
  const void* data = nullptr;
  std::uint32_t dataSize = 0;  // bytes of data to store
  std::uint32_t last = 0;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(ProfileReadRecord) == 32, "the host reads 32 bytes");
static_assert(offsetof(ProfileReadRecord, store) == 4, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, section) == 8, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, key) == 12, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, type) == 16, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, buffer) == 20, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, bufferSize) == 24, "layout the host reads");
static_assert(offsetof(ProfileReadRecord, last) == 28, "layout the host reads");

static_assert(sizeof(ProfileWriteRecord) == 32, "the host reads 32 bytes");
static_assert(offsetof(ProfileWriteRecord, store) == 4, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, section) == 8, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, key) == 12, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, type) == 16, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, data) == 20, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, dataSize) == 24, "layout the host reads");
static_assert(offsetof(ProfileWriteRecord, last) == 28, "layout the host reads");
#endif

}  // namespace wordpluck::host
