// A slow disk, such as a network share, put in place of the one the DLL sees: while one of these lives,
// each entry the DLL's FindNextFileW takes from a directory search comes a millisecond late.
#pragma once

#include <windows.h>

#include "dllkit/ImportPatch.h"

namespace wordpluck::dllkit {

class SlowDisk {
 public:
  // Patches module's import of FindNextFileW; one at a time in a process.
  explicit SlowDisk(HMODULE module);
  ~SlowDisk();
  SlowDisk(const SlowDisk&) = delete;
  SlowDisk& operator=(const SlowDisk&) = delete;

  // The import was found and patched.
  bool installed() const { return patch_.installed(); }

 private:
  static BOOL WINAPI FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data);

  static SlowDisk* active_;
  ImportPatch patch_;
};

}  // namespace wordpluck::dllkit
