#include "dllkit/GuardedHeap.h"

#include <cstring>
#include <limits>

namespace wordpluck::dllkit {

namespace {
constexpr std::size_t kGuardBytes = 64;
constexpr unsigned char kGuard = 0xFD;

using MallocFn = void*(__cdecl*)(std::size_t);
using ReallocFn = void*(__cdecl*)(void*, std::size_t);
using FreeFn = void(__cdecl*)(void*);

bool GuardIntact(std::uintptr_t start, std::size_t size) {
  const auto* guard = reinterpret_cast<const unsigned char*>(start + size);
  for (std::size_t i = 0; i < kGuardBytes; ++i)
    if (guard[i] != kGuard) return false;
  return true;
}

void* Guard(void* block, std::size_t size) {
  if (block != nullptr) std::memset(static_cast<unsigned char*>(block) + size, kGuard, kGuardBytes);
  return block;
}
}  // namespace

GuardedHeap* GuardedHeap::active_ = nullptr;

GuardedHeap::GuardedHeap(HMODULE module)
    : malloc_(module, "msvcrt.dll", "malloc", reinterpret_cast<void*>(&Malloc)),
      calloc_(module, "msvcrt.dll", "calloc", reinterpret_cast<void*>(&Calloc)),
      realloc_(module, "msvcrt.dll", "realloc", reinterpret_cast<void*>(&Realloc)),
      free_(module, "msvcrt.dll", "free", reinterpret_cast<void*>(&Free)) {
  active_ = this;
}

GuardedHeap::~GuardedHeap() {
  CheckLiveBlocks();
  active_ = nullptr;
}

std::size_t GuardedHeap::RoomAt(const void* address) const {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  auto it = blocks_.upper_bound(at);
  if (it == blocks_.begin()) return 0;
  --it;
  return at < it->first + it->second ? it->first + it->second - at : 0;
}

bool GuardedHeap::CheckLiveBlocks() {
  bool intact = true;
  for (const auto& [start, size] : blocks_) {
    if (GuardIntact(start, size)) continue;
    intact = false;
    ++overruns_;
    Guard(reinterpret_cast<void*>(start), size);  // counted once
  }
  return intact;
}

void* GuardedHeap::Take(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - kGuardBytes) return nullptr;
  void* block = reinterpret_cast<MallocFn>(malloc_.original())(size + kGuardBytes);
  if (block != nullptr) blocks_[reinterpret_cast<std::uintptr_t>(block)] = size;
  return Guard(block, size);
}

bool GuardedHeap::Forget(void* block) {
  const auto it = blocks_.find(reinterpret_cast<std::uintptr_t>(block));
  if (it == blocks_.end()) return false;
  if (!GuardIntact(it->first, it->second)) ++overruns_;
  blocks_.erase(it);
  return true;
}

void* __cdecl GuardedHeap::Malloc(std::size_t size) { return active_->Take(size); }

void* __cdecl GuardedHeap::Calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  void* block = active_->Take(count * size);
  if (block != nullptr) std::memset(block, 0, count * size);
  return block;
}

// As the runtime's: a null block is a malloc, a size of 0 frees the block; a block that cannot grow
// stays as it was.
void* __cdecl GuardedHeap::Realloc(void* block, std::size_t size) {
  GuardedHeap& heap = *active_;
  if (block == nullptr) return heap.Take(size);
  const auto it = heap.blocks_.find(reinterpret_cast<std::uintptr_t>(block));
  if (it == heap.blocks_.end()) return reinterpret_cast<ReallocFn>(heap.realloc_.original())(block, size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  if (size > std::numeric_limits<std::size_t>::max() - kGuardBytes) return nullptr;
  if (!GuardIntact(it->first, it->second)) ++heap.overruns_;
  void* moved = reinterpret_cast<ReallocFn>(heap.realloc_.original())(block, size + kGuardBytes);
  if (moved == nullptr) return nullptr;
  heap.blocks_.erase(it);
  heap.blocks_[reinterpret_cast<std::uintptr_t>(moved)] = size;
  return Guard(moved, size);
}

void __cdecl GuardedHeap::Free(void* block) {
  active_->Forget(block);
  reinterpret_cast<FreeFn>(active_->free_.original())(block);
}

}  // namespace wordpluck::dllkit
