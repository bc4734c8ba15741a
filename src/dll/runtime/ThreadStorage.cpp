// The thread-local storage of the library's statically linked runtime, in place of the toolchain's
// __emutls_get_address (Runtime.h says why). Each thread has an array, kept in one thread-local storage
// slot, whose n-th entry is that thread's copy of the object whose control block holds the index n.
// Indexes are handed out at an object's first use, by any thread; a copy is made at its thread's first
// use.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dll/runtime/Runtime.h"

namespace {

// The control block the compiler emits for each thread_local object; every field is pointer-sized.
struct ControlBlock {
  std::uintptr_t size;
  std::uintptr_t align;
  std::uintptr_t index;  // 1 and up once the object has been used, 0 before
  const void* initial;   // the object's first bytes, or null for zeros
};

// A thread's array: this header, then count entries, one for each index, each null until the thread's
// first use of its object.
struct ThreadArray {
  std::uintptr_t count;
};

void** Copies(ThreadArray* array) { return reinterpret_cast<void**>(array + 1); }

constexpr DWORD kNoSlot = TLS_OUT_OF_INDEXES;
DWORD g_slot = kNoSlot;
std::uintptr_t g_lastIndex = 0;

// The thread-local objects are the runtime's: with no memory or slot for them there is nothing to
// answer, and the runtime's own version ends the process too.
[[noreturn]] void OutOfStorage() { std::abort(); }

DWORD Slot() {
  const DWORD slot = __atomic_load_n(&g_slot, __ATOMIC_ACQUIRE);
  if (slot != kNoSlot) return slot;
  DWORD mine = ::TlsAlloc();
  if (mine == kNoSlot) OutOfStorage();
  DWORD expected = kNoSlot;
  if (!__atomic_compare_exchange_n(&g_slot, &expected, mine, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
    ::TlsFree(mine);  // another thread's slot came first
  return __atomic_load_n(&g_slot, __ATOMIC_ACQUIRE);
}

std::uintptr_t IndexOf(ControlBlock& object) {
  std::uintptr_t index = __atomic_load_n(&object.index, __ATOMIC_ACQUIRE);
  if (index != 0) return index;
  const std::uintptr_t fresh = __atomic_add_fetch(&g_lastIndex, 1, __ATOMIC_ACQ_REL);
  // A thread that lost the race leaves its index unused.
  if (__atomic_compare_exchange_n(&object.index, &index, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
    return fresh;
  return index;
}

// The calling thread's array, grown to hold index.
ThreadArray& ArrayHolding(DWORD slot, std::uintptr_t index) {
  auto* array = static_cast<ThreadArray*>(::TlsGetValue(slot));
  const std::uintptr_t had = array == nullptr ? 0 : array->count;
  if (index <= had) return *array;
  const std::uintptr_t count = index + 8;  // room for the objects first used after this one
  auto* grown = static_cast<ThreadArray*>(std::realloc(array, sizeof(ThreadArray) + count * sizeof(void*)));
  if (grown == nullptr) OutOfStorage();
  std::memset(Copies(grown) + had, 0, (count - had) * sizeof(void*));
  grown->count = count;
  if (!::TlsSetValue(slot, grown)) OutOfStorage();
  return *grown;
}

// A thread's copy of the object, aligned as the object asks; the block malloc gave is kept just before
// it.
void* NewCopy(const ControlBlock& object) {
  const std::uintptr_t align = object.align > sizeof(void*) ? object.align : sizeof(void*);
  void* block = std::malloc(object.size + align - 1 + sizeof(void*));
  if (block == nullptr) OutOfStorage();
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + sizeof(void*) + align - 1) & ~(align - 1);
  void* copy = reinterpret_cast<void*>(start);
  static_cast<void**>(copy)[-1] = block;
  if (object.initial != nullptr)
    std::memcpy(copy, object.initial, object.size);
  else
    std::memset(copy, 0, object.size);
  return copy;
}

void FreeCopy(void* copy) { std::free(static_cast<void**>(copy)[-1]); }

}  // namespace

extern "C" {

// Where the calling thread's copy of the object is, made at its first use.
void* __emutls_get_address(ControlBlock* object) {
  const DWORD slot = Slot();
  const std::uintptr_t index = IndexOf(*object);
  void*& copy = Copies(&ArrayHolding(slot, index))[index - 1];
  if (copy == nullptr) copy = NewCopy(*object);
  return copy;
}

// Emitted for objects that several units may define: the largest size and alignment win, and the
// initial bytes of a definition of the full size.
void __emutls_register_common(ControlBlock* object, std::uintptr_t size, std::uintptr_t align,
                              const void* initial) {
  if (object->size < size) {
    object->size = size;
    object->initial = nullptr;
  }
  if (object->align < align) object->align = align;
  if (initial != nullptr && size == object->size) object->initial = initial;
}

}  // extern "C"

namespace wordpluck::runtime {

void ReleaseThreadStorage() {
  const DWORD slot = __atomic_load_n(&g_slot, __ATOMIC_ACQUIRE);
  if (slot == kNoSlot) return;
  auto* array = static_cast<ThreadArray*>(::TlsGetValue(slot));
  if (array == nullptr) return;
  void** copies = Copies(array);
  for (std::uintptr_t i = 0; i < array->count; ++i)
    if (copies[i] != nullptr) FreeCopy(copies[i]);
  std::free(array);
  ::TlsSetValue(slot, nullptr);
}

void ReleaseStorageSlot() {
  ReleaseThreadStorage();
  const DWORD slot = __atomic_exchange_n(&g_slot, kNoSlot, __ATOMIC_ACQ_REL);
  if (slot != kNoSlot) ::TlsFree(slot);
}

}  // namespace wordpluck::runtime
