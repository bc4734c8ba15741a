#include "dllkit/ProcessCounts.h"

#include <windows.h>
// <psapi.h> needs what <windows.h> declares.
#include <psapi.h>

#include <vector>

#include "winshared/HandleCount.h"

namespace wordpluck::soak {

namespace {

Figure Handles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0)
    return {count, "GetProcessHandleCount"};
  return {testing::ProbeOpenHandles(), "handle values probed with GetHandleInformation"};
}

Figure PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters) &&
      counters.PrivateUsage != 0)
    return {counters.PrivateUsage, "GetProcessMemoryInfo PrivateUsage"};
  // Every region of the address space, in order: what is committed and belongs to no image or
  // mapping is the process's private memory.
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  auto* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
  const auto* end = static_cast<const char*>(system.lpMaximumApplicationAddress);
  std::uint64_t committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  while (address < end && VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
    address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return {committed, "committed private regions summed with VirtualQuery"};
}

Figure HeapBytes() {
  std::vector<HANDLE> heaps(64);
  DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  if (count > heaps.size()) {
    heaps.resize(count);
    count = GetProcessHeaps(count, heaps.data());
  }
  heaps.resize(count);
  std::uint64_t busy = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) busy += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return {busy, "busy blocks of every heap summed with HeapWalk"};
}

// GDI handles carry their table index in the low word, and a handle of the index alone names the
// object whatever its high word.
constexpr std::uintptr_t kGdiIndexEnd = 0x10000;

Figure GdiObjects() {
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); count != 0)
    return {count, "GetGuiResources"};
  std::uint64_t found = 0;
  for (std::uintptr_t index = 1; index < kGdiIndexEnd; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++found;
  }
  return {found, "GDI handle values probed with GetObjectType"};
}

// USER handles are even values from 0x20 in the low word, with the same rule for the high word.
constexpr std::uintptr_t kFirstUserHandle = 0x20;
constexpr std::uintptr_t kUserHandleEnd = 0xFFF0;

Figure UserObjects() {
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); count != 0)
    return {count, "GetGuiResources"};
  const DWORD self = GetCurrentProcessId();
  std::uint64_t found = 0;
  for (std::uintptr_t value = kFirstUserHandle; value < kUserHandleEnd; value += 2) {
    const auto window = reinterpret_cast<HWND>(value);
    DWORD process = 0;
    if (IsWindow(window)) {
      GetWindowThreadProcessId(window, &process);
      if (process == self) ++found;
    } else if (IsMenu(reinterpret_cast<HMENU>(value))) {  // a menu is known to its own process only
      ++found;
    }
  }
  return {found, "windows and menus of this process, USER handle values probed with IsWindow and IsMenu"};
}

// Takes every free slot, counts them and gives them back. A process has a fixed number of slots;
// when none is left, whatever needs one fails (the C++ runtime's thread-local data, for one, ends
// the process).
Figure FreeTlsSlots() {
  std::vector<DWORD> taken;
  for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) taken.push_back(slot);
  for (DWORD slot : taken) TlsFree(slot);
  return {taken.size(), "slots taken with TlsAlloc until none was left, then freed"};
}

}  // namespace

Figure MeasureHandles() { return Handles(); }

ProcessCounts MeasureProcess() {
  ProcessCounts counts;
  counts.handles = Handles();
  counts.privateBytes = PrivateBytes();
  counts.heapBytes = HeapBytes();
  counts.gdiObjects = GdiObjects();
  counts.userObjects = UserObjects();
  counts.freeTlsSlots = FreeTlsSlots();
  return counts;
}

}  // namespace wordpluck::soak
