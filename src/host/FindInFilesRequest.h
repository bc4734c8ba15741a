// The find-in-files request sent with host message 2113: 32 bytes on the 32-bit host, every field a
// 32-bit value, the texts passed as addresses of terminated narrow texts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordpluck::host {

struct FindInFilesRequest {
  std::uint32_t size = sizeof(FindInFilesRequest);
  std::uint32_t reserved = 0x00010000;  // host-defined, always this
  std::uint32_t flags = 0x01004440;     // host-defined, always this
  const char* word = nullptr;
  const char* unused1 = nullptr;  // an empty text
  const char* masks = nullptr;
  const char* unused2 = nullptr;  // an empty text
  const char* ignore = nullptr;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(FindInFilesRequest) == 32, "the host reads 32 bytes");
static_assert(offsetof(FindInFilesRequest, reserved) == 4, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, flags) == 8, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, word) == 12, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, unused1) == 16, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, masks) == 20, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, unused2) == 24, "layout the host reads");
static_assert(offsetof(FindInFilesRequest, ignore) == 28, "layout the host reads");
#endif

}  // namespace wordpluck::host
