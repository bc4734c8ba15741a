// The unwind tables of the 32-bit library, which its statically linked unwinder finds only once they
// are registered with it. The library registers them itself, first thing at load, and withdraws them
// last thing at unload. (The 64-bit system keeps unwind tables itself: nothing to do there.)
#pragma once

#include <windows.h>

namespace wordpluck::win32 {

#if defined(__i386__)
// Before the C runtime starts: registers the library's .eh_frame section with the library's own
// unwinder. False when the image has no such section.
bool RegisterFrameTables(HINSTANCE library);
// After the C runtime has shut down: withdraws the tables and closes the unwinder's lock.
void WithdrawFrameTables();
#else
inline bool RegisterFrameTables(HINSTANCE) { return true; }
inline void WithdrawFrameTables() {}
#endif

}  // namespace wordpluck::win32
