// The library's thread-local storage: every thread_local object of this program, the C++ runtime's
// exception state among them, lives in it. Each thread has its own copy of each object, made from the
// object's first value at the thread's first use, aligned as the object asks, and given back when the
// thread releases its storage.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dll/runtime/Runtime.h"

namespace wordpluck::runtime {
namespace {

struct alignas(64) Wide {
  char bytes[100] = "first value";
};

thread_local int t_counter = 41;
thread_local Wide t_wide;
thread_local std::string t_name = "unnamed";

// Many objects, each first used well after the others: the thread's array grows under them.
template <int N>
thread_local int t_many = N * 3;

template <int... N>
std::vector<int> TouchAll(std::integer_sequence<int, N...>) {
  return {(t_many<N> += 1)...};
}

template <int... N>
std::vector<int*> AddressesOf(std::integer_sequence<int, N...>) {
  return {&t_many<N>...};
}

constexpr int kMany = 40;

// A function finds a thread_local object's copy once and keeps its address: storage released under a
// function still running would leave it pointing at freed memory. These find it anew at each call.
[[gnu::noinline]] void SetCounter(int value) { t_counter = value; }
[[gnu::noinline]] int Counter() { return t_counter; }

// The bytes in use in every heap of the process: the C runtime's malloc may keep a heap of its own.
std::uint64_t HeapInUse() {
  std::uint64_t bytes = 0;
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < count && i < 64; ++i) {
    PROCESS_HEAP_ENTRY entry{};
    HeapLock(heaps[i]);
    while (HeapWalk(heaps[i], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    HeapUnlock(heaps[i]);
  }
  return bytes;
}

// Runs work on threads of their own at once and waits for them all.
template <typename Work>
void OnThreads(int count, Work work) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) threads.emplace_back(work, i);
  for (std::thread& thread : threads) thread.join();
}

TEST(ThreadStorageTest, EachThreadStartsFromTheFirstValuesAndKeepsItsOwn) {
  t_counter = 7;
  t_name = "main";
  std::vector<int> counters(8);
  std::vector<std::string> names(8);
  OnThreads(8, [&](int i) {
    counters[i] = t_counter;
    t_counter += i;
    t_name += std::to_string(i);
    names[i] = t_name;
    counters[i] += t_counter;
  });
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(counters[i], 41 + 41 + i) << "thread " << i;
    EXPECT_EQ(names[i], "unnamed" + std::to_string(i));
  }
  EXPECT_EQ(t_counter, 7);
  EXPECT_EQ(t_name, "main");
}

TEST(ThreadStorageTest, CopiesAreAlignedAsTheirObjectsAsk) {
  std::vector<std::uintptr_t> addresses(4);
  std::vector<std::string> values(4);
  OnThreads(4, [&](int i) {
    addresses[i] = reinterpret_cast<std::uintptr_t>(&t_wide);
    values[i] = t_wide.bytes;
  });
  addresses.push_back(reinterpret_cast<std::uintptr_t>(&t_wide));
  for (const std::uintptr_t address : addresses) EXPECT_EQ(address % alignof(Wide), 0u);
  for (const std::string& value : values) EXPECT_EQ(value, "first value");
}

TEST(ThreadStorageTest, GrowingTheArrayKeepsTheCopiesInPlace) {
  std::vector<int> seen;
  bool samePlaces = false;
  std::thread([&] {
    const int* first = &t_counter;
    const std::vector<int*> before = AddressesOf(std::make_integer_sequence<int, kMany>{});
    seen = TouchAll(std::make_integer_sequence<int, kMany>{});
    samePlaces = first == &t_counter && before == AddressesOf(std::make_integer_sequence<int, kMany>{});
  }).join();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kMany));
  for (int n = 0; n < kMany; ++n) EXPECT_EQ(seen[n], n * 3 + 1) << "object " << n;
  EXPECT_TRUE(samePlaces);
}

// Each thread's exception state is its own: threads that throw and catch at once do not see each
// other's exceptions.
TEST(ThreadStorageTest, ThreadsThrowAndCatchAtOnce) {
  std::vector<std::string> caught(8);
  OnThreads(8, [&](int i) {
    for (int round = 0; round < 200; ++round) {
      try {
        throw std::runtime_error("thread " + std::to_string(i));
      } catch (const std::runtime_error& error) {
        if (std::uncaught_exceptions() != 0) return;
        caught[i] = error.what();
      }
    }
  });
  for (int i = 0; i < 8; ++i) EXPECT_EQ(caught[i], "thread " + std::to_string(i));
}

// What a thread releases is gone: a later use in the same thread starts again from the first value.
// Many threads that release their storage leave the heap as it was. (Only objects with nothing to
// destroy: the library releases a thread's storage after the thread's destructors have run, and so
// must any caller.)
TEST(ThreadStorageTest, ReleasedStorageStartsAgainAndLeavesNothing) {
  int afterRelease = 0;
  std::thread([&] {
    SetCounter(99);
    ReleaseThreadStorage();
    afterRelease = Counter();
    ReleaseThreadStorage();
  }).join();
  EXPECT_EQ(afterRelease, 41);

  const auto round = [] {
    OnThreads(8, [](int) {
      t_counter += 1;
      t_wide.bytes[0] = 'x';
      TouchAll(std::make_integer_sequence<int, kMany>{});
      ReleaseThreadStorage();
    });
  };
  round();
  const std::uint64_t before = HeapInUse();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_LE(HeapInUse(), before + 4096) << "160 threads' copies not given back";
}

// At unload the library gives its slot back, and the unloading thread's own copies go with it: the
// slot's value in that thread is the last way to them. One thread that uses the objects and gives the
// slot back, again and again, as the editor's thread loads and unloads the library again and again,
// leaves the heap as it was, and after each time starts again from the first values. (Run last: the
// copies of the other threads, this program's main thread among them, are out of reach once the slot
// is gone, and their next use starts afresh.)
TEST(ThreadStorageTest, GivingTheSlotBackFreesTheCallingThreadsCopies) {
  std::vector<int> firstValues;
  std::uint64_t before = 0;
  std::uint64_t after = 0;
  std::thread([&] {
    const auto round = [&firstValues] {
      firstValues.push_back(Counter());
      SetCounter(99);
      t_wide.bytes[0] = 'x';
      TouchAll(std::make_integer_sequence<int, kMany>{});
      ReleaseStorageSlot();
    };
    round();
    before = HeapInUse();
    for (int i = 0; i < 20; ++i) round();
    after = HeapInUse();
  }).join();
  EXPECT_EQ(firstValues, std::vector<int>(21, 41));
  EXPECT_LE(after, before + 1024) << "20 loads and unloads on one thread left " << (after - before)
                                  << " bytes of its copies behind";
}

}  // namespace
}  // namespace wordpluck::runtime
