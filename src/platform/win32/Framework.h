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

// Runs one entry point's call with the library's module state current. No C++ exception may cross
// into the host, which would end the editor: one that reaches here is handed to report (which must
// not throw either; what it throws is dropped) and the entry point answers neutral.
template <typename Result, typename Call, typename Report>
Result CallEntryPoint(Result neutral, Call call, Report report) noexcept {
  ModuleStateGuard guard;
  try {
    return call();
  } catch (...) {
    try {
      report();
    } catch (...) {
    }
    return neutral;
  }
}

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

// Attach processing: keeps the library's instance handle in its module state and runs the
// application object's InitInstance. False refuses the attach.
bool AttachLibrary(HINSTANCE instance);
// Detach processing, before the library's static objects are destroyed: unloading is true when the
// library is being unloaded (FreeLibrary) rather than the process ending.
void DetachLibrary(bool unloading);

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

// The file finder's existence test: true when a file or folder matches name.
bool FileExists(const wchar_t* name);

// Owns a directory search handle; closes it on every way out.
class UniqueFindHandle {
 public:
  explicit UniqueFindHandle(HANDLE search) : search_(search) {}
  ~UniqueFindHandle() {
    if (search_ != INVALID_HANDLE_VALUE) ::FindClose(search_);
  }
  UniqueFindHandle(const UniqueFindHandle&) = delete;
  UniqueFindHandle& operator=(const UniqueFindHandle&) = delete;
  bool valid() const { return search_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE search = search_;
    search_ = INVALID_HANDLE_VALUE;
    return search;
  }

 private:
  HANDLE search_;
};

}  // namespace wordpluck::win32
