#include "platform/win32/Framework.h"

#include <cstddef>  // names the C++ runtime: __GLIBCXX__ for the GNU one

#include "platform/Application.h"

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
// The C++ runtime's release of the reserve it keeps for throwing when memory runs out.
void __freeres() noexcept;
}  // namespace __gnu_cxx
#endif

namespace wordpluck::win32 {

namespace {
ModuleState* g_current = nullptr;  // the host calls every entry point on its one UI thread
}  // namespace

ModuleState& LibraryModuleState() {
  static ModuleState state;
  return state;
}

ModuleState* CurrentModuleState() { return g_current; }

ModuleStateGuard::ModuleStateGuard() : previous_(g_current) { g_current = &LibraryModuleState(); }

ModuleStateGuard::~ModuleStateGuard() { g_current = previous_; }

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

namespace {
// The first exception a thread throws has the runtime allocate that thread's exception state, and on
// 32-bit Windows the first one to unwind through the library has the unwinder sort the library's
// unwind tables; both take memory. An exception thrown later because memory ran out would then end
// the editor. One exception thrown and caught at attach does both while memory is there. (The
// thread-local storage it takes is given back at unload: platform/win32/ThreadStorage.cpp.)
void PrepareUnwinding() {
  try {
    throw 0;
  } catch (int) {
  }
}
}  // namespace

bool AttachLibrary(HINSTANCE instance) {
  PrepareUnwinding();
  LibraryModuleState().instance = instance;
  ModuleStateGuard guard;
  Application* app = Application::Current();
  return app == nullptr || app->InitInstance();
}

void DetachLibrary(bool unloading) {
  // The statically linked C++ runtime allocates, at every load, a reserve from which it throws when
  // memory runs out (19 KB on x86, 73 KB on x64), and frees it at no unload: an editor that unloads
  // and loads the plug-in again would lose that much each time. Nothing the library does from here on
  // throws. At process exit the memory goes with the process, and the heap may be held by a thread
  // that was ended: nothing is freed then.
#if defined(__GLIBCXX__)
  if (unloading) __gnu_cxx::__freeres();
#else
  (void)unloading;
#endif
}

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

bool FileExists(const wchar_t* name) {
  WIN32_FIND_DATAW data;
  const UniqueFindHandle search(::FindFirstFileW(name, &data));
  return search.valid();
}

}  // namespace wordpluck::win32
