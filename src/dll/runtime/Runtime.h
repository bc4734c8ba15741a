// What the DLL's statically linked C++ runtime needs so that an unload gives back everything a load
// took, and an editor may load and unload the library any number of times. Each piece replaces or
// wraps an internal of one toolchain's runtime and start-up code (GCC 12.2 of mingw-w64 10, in the
// win32 thread model); the DLL's build refuses any other compiler (cmake/dll.cmake), since on another
// one these internals may differ without a word from the linker.
//
// - Thread storage (ThreadStorage.cpp) replaces the runtime's __emutls_get_address, through which the
//   compiler reaches every thread_local object (the runtime's per-thread exception state is the one
//   there is). The toolchain's version takes a thread-local storage slot and a semaphore at its first
//   call and never gives them back: about a thousand loads would use up the process's slots. This one
//   needs no lock and gives its slot back at unload.
// - Frame tables (FrameTables.cpp, 32-bit only) take over the start-up code's registration of the
//   image's unwind tables. The start-up code registers them with the toolchain's shared runtime instead
//   of the DLL's own unwinder whenever that shared DLL is in the process (loaded by another plug-in,
//   say), and then no exception of the DLL could be caught. The tables are the start-up code's own
//   pointer, so whatever the image calls its sections (an unstripped image names them by number), the
//   unwinder gets what the start-up code would give it. They are withdrawn, and the lock the unwinder
//   made for them closed, after the runtime has shut down at unload. (The 64-bit system keeps unwind
//   tables itself: nothing to do there.)
// - The terminate handler (TerminateHandler.cpp) replaces the runtime's default one, which prints the
//   active exception's demangled type and brings the runtime's largest piece, its demangler, into the
//   DLL. It ends the process as the default one would.
// - The error throwers (ErrorThrowers.cpp) replace the runtime's std::__throw_* functions, through
//   which the standard containers, strings and std::function report what they cannot do. The runtime's
//   versions throw std::logic_error and its kin, whose texts are the runtime's copy-on-write strings:
//   they bring a second string implementation and its unwind tables into the DLL, about 56 KiB of the
//   32-bit one. The library answers every such error as it answers memory running out, by abandoning
//   the call, so these throw std::bad_alloc.
// - The runtime release (RuntimeRelease.cpp) hands back, at unload, the reserve the runtime allocates
//   at every load to throw from when memory runs out; the runtime frees it at no unload.
#pragma once

namespace wordpluck::runtime {

// True once the start-up code has registered the image's unwind tables with the DLL's own unwinder
// (always on 64-bit): without them the first exception would end the editor.
bool FrameTablesRegistered();
// At unload, after the runtime has shut down: withdraws the unwind tables and closes the unwinder's
// lock.
void WithdrawFrameTables();

// Frees the calling thread's thread-local objects: when a thread ends, and for the unloading thread at
// unload.
void ReleaseThreadStorage();
// At unload, after the runtime has shut down: frees the calling thread's objects and gives the
// process's thread-local storage slot back. Objects of threads still running are not reachable from
// here and stay. The library's code runs on the host's UI thread and on the walk's own threads; a walk
// thread's objects go when it ends, here when its end is what unloads the library.
void ReleaseStorageSlot();

// Throws one exception and catches it. The first exception a thread throws has the runtime allocate
// that thread's exception state, and on 32-bit Windows the first one to unwind through the library has
// the unwinder sort the library's unwind tables; both take memory. An exception thrown later because
// memory ran out would then end the editor: done once before the library's own work, while memory is
// there.
void PrepareUnwinding();

// At unload, after the runtime has shut down: frees the runtime's reserve for throwing when memory
// runs out. Nothing may throw after it.
void ReleaseRuntime();

}  // namespace wordpluck::runtime
