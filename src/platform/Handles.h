// The opaque handles the core holds: it only passes them back to the system or prints them.
#pragma once

#include <cstdint>

namespace wordpluck {

enum class WindowHandle : std::uintptr_t { None = 0 };
enum class ModuleHandle : std::uintptr_t { None = 0 };
enum class MemoryHandle : std::uintptr_t { None = 0 };
enum class MenuHandle : std::uintptr_t { None = 0 };
enum class FindHandle : std::uintptr_t { Invalid = ~std::uintptr_t{0} };
enum class StreamHandle : std::uintptr_t { None = 0 };
enum class LockHandle : std::uintptr_t { None = 0 };

// A handle printed in a trace: handles are 32-bit values on the system the plug-in runs on.
template <typename Handle>
std::uint32_t HandleValue(Handle handle) {
  return static_cast<std::uint32_t>(static_cast<std::uintptr_t>(handle));
}

}  // namespace wordpluck
