// Replaces one function that a loaded module imports, by rewriting its entry in the module's import
// address table, and puts the original back when it goes. The end-to-end tests use it to make the
// C runtime's malloc fail inside the real DLL, so that an allocation failure is seen to unwind through
// the DLL's own frames and stop at its entry point.
#pragma once

#include <windows.h>

namespace wordpluck::dllkit {

class ImportPatch {
 public:
  // Patches module's import of function from dll (names compared without case); installed() is false
  // when the module imports no such function.
  ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  bool installed() const { return slot_ != nullptr; }
  void* original() const { return original_; }
  // For a patch that stays while its module is unloaded: there is then no table to put the original
  // back into.
  void KeepForTheModulesLife() { slot_ = nullptr; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace wordpluck::dllkit
