#include "search/FindInFiles.h"

namespace wordpluck {

void FindInFiles(PluginMain&, const host::HostWindow&, const wchar_t*, host::SelectionPoints&) {
  // The find-in-files request is not built yet: a double-click with the modifier held does nothing.
}

}  // namespace wordpluck
