// The thread-local storage of the library's statically linked C++ runtime (its per-thread exception
// state), kept by the library itself so that an unload gives back what a load took.
#pragma once

namespace wordpluck::win32 {

// Frees the calling thread's thread-local objects: when a thread ends, and for the unloading thread at
// unload.
void ReleaseThreadStorage();

// At unload, after the runtime has shut down: frees the calling thread's objects and gives the
// process's thread-local storage slot back. Objects of threads still running are not reachable from
// here and stay; only the host's UI thread ever runs the library's code.
void ReleaseStorageSlot();

}  // namespace wordpluck::win32
