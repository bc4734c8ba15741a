// The C runtime's heap as the DLL sees it while a test watches its buffers: every block the DLL takes
// through its imports of malloc, calloc and realloc comes with guard bytes after it, which are checked
// when the DLL frees the block, and for the blocks still live when this goes. A test can also ask how
// much room the DLL's block has from a given address on, as a host that is handed a buffer would like
// to know. Blocks taken before this was made, or freed after it went, pass as they are.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>

#include "dllkit/ImportPatch.h"

namespace wordpluck::dllkit {

class GuardedHeap {
 public:
  // Patches module's imports from msvcrt.dll; one at a time in a process, on the test's one thread.
  explicit GuardedHeap(HMODULE module);
  ~GuardedHeap();
  GuardedHeap(const GuardedHeap&) = delete;
  GuardedHeap& operator=(const GuardedHeap&) = delete;

  // malloc and free were found and patched (calloc and realloc are patched where the DLL imports them).
  bool installed() const { return malloc_.installed() && free_.installed(); }

  // The bytes from address to the end of the DLL's live block that holds it; 0 when none does.
  std::size_t RoomAt(const void* address) const;
  // The blocks whose guard bytes were found changed, when freed or by CheckLiveBlocks.
  int overruns() const { return overruns_; }
  // Checks the guard bytes of every block still live; false when any changed.
  bool CheckLiveBlocks();

 private:
  static void* __cdecl Malloc(std::size_t size);
  static void* __cdecl Calloc(std::size_t count, std::size_t size);
  static void* __cdecl Realloc(void* block, std::size_t size);
  static void __cdecl Free(void* block);

  void* Take(std::size_t size);
  // Checks and forgets block; false when it is none of the DLL's blocks taken here.
  bool Forget(void* block);

  static GuardedHeap* active_;
  ImportPatch malloc_;
  ImportPatch calloc_;
  ImportPatch realloc_;
  ImportPatch free_;
  std::map<std::uintptr_t, std::size_t> blocks_;  // start, size asked for
  int overruns_ = 0;
};

}  // namespace wordpluck::dllkit
