#include "platform/win32/Framework.h"

#include "platform/Application.h"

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
// On 32-bit Windows the first exception that unwinds through a module has the unwinder sort the
// module's unwind tables, and sorting takes memory: an exception thrown later because memory ran out
// would then find no handler and end the editor. One exception thrown and caught at attach has the
// tables sorted while memory is there.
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

}  // namespace wordpluck::win32

namespace wordpluck::win32 {

bool FileExists(const wchar_t* name) {
  WIN32_FIND_DATAW data;
  const UniqueFindHandle search(::FindFirstFileW(name, &data));
  return search.valid();
}

}  // namespace wordpluck::win32
