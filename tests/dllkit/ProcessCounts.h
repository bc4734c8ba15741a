// What the soak watches grow: this process's handles, private bytes, heap bytes and GDI and USER
// objects, and what it watches shrink: the thread-local storage slots still free. Each figure comes from the
// system's own count where the system gives one; where it answers 0 (Wine 8 does, for all four of them) the
// figure is taken another way, and the figure says which.
#pragma once

#include <cstdint>
#include <string>

namespace wordpluck::soak {

struct Figure {
  std::uint64_t value = 0;
  std::string how;  // the way it was taken
};

struct ProcessCounts {
  Figure handles;       // kernel handles
  Figure privateBytes;  // memory committed to this process alone
  Figure heapBytes;     // bytes in use in every heap of the process
  Figure gdiObjects;
  Figure userObjects;
  Figure freeTlsSlots;  // thread-local storage slots the process can still have; a fixed number in all
};

ProcessCounts MeasureProcess();
// The handles alone, taken as MeasureProcess takes them.
Figure MeasureHandles();

}  // namespace wordpluck::soak
