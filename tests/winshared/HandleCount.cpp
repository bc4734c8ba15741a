#include "winshared/HandleCount.h"

#include <windows.h>

namespace wordpluck::testing {
inline namespace winshared {

namespace {
// Kernel handle values are multiples of 4 from 4 up, and the system hands out the lowest free one,
// so the table is dense: past this many free values in a row there are none left to find.
constexpr std::uintptr_t kHandleStep = 4;
constexpr unsigned kFreeHandleValuesAtTheEnd = 16384;
}  // namespace

std::uint64_t ProbeOpenHandles() {
  std::uint64_t found = 0;
  unsigned freeInARow = 0;
  for (std::uintptr_t value = kHandleStep; freeInARow < kFreeHandleValuesAtTheEnd; value += kHandleStep) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      ++found;
      freeInARow = 0;
    } else {
      ++freeInARow;
    }
  }
  return found;
}

}  // namespace winshared
}  // namespace wordpluck::testing
