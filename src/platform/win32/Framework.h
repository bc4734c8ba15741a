// The framework stand-in: the module state that every entry point makes current, and the attach
// hook that runs the application object's InitInstance.
#pragma once

#include <windows.h>

namespace wordpluck::win32 {

// What the library carries as its own module state.
struct ModuleState {
  HINSTANCE instance = nullptr;
};

// The library's own module state, filled at attach.
ModuleState& LibraryModuleState();
// The module state current for this thread's calls: the library's inside an entry point.
ModuleState* CurrentModuleState();

// Makes the library's module state current for the length of one entry point's call and restores the
// previous one on every way out, an exception included.
class ModuleStateGuard {
 public:
  ModuleStateGuard();
  ~ModuleStateGuard();
  ModuleStateGuard(const ModuleStateGuard&) = delete;
  ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

 private:
  ModuleState* previous_;
};

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

// Attach processing: keeps the library's instance handle in its module state and runs the
// application object's InitInstance. False refuses the attach.
bool AttachLibrary(HINSTANCE instance);

}  // namespace wordpluck::win32
