// The kernel handles this process has open, counted by probing handle values with GetHandleInformation:
// Wine 8 answers 0 to GetProcessHandleCount, and the probe needs nothing of the system's but the
// handle table itself.
#pragma once

#include <cstdint>

namespace wordpluck::testing {
inline namespace winshared {

std::uint64_t ProbeOpenHandles();

}  // namespace winshared
}  // namespace wordpluck::testing
