// Between the core's opaque handles and the system's own: the same bits, another type.
#pragma once

#include <cstdint>

namespace wordpluck::win32 {

template <typename Native, typename Handle>
Native ToNative(Handle handle) {
  return reinterpret_cast<Native>(static_cast<std::uintptr_t>(handle));
}

template <typename Handle, typename Native>
Handle FromNative(Native native) {
  return static_cast<Handle>(reinterpret_cast<std::uintptr_t>(native));
}

}  // namespace wordpluck::win32
