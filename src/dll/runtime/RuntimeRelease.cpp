// The runtime's release at unload, and the one exception thrown before the library's own work
// (Runtime.h says why each is needed).
#include "dll/runtime/Runtime.h"

namespace __gnu_cxx {
// The runtime's release of the reserve it keeps for throwing when memory runs out (19 KB on x86, 73 KB
// on x64), which it allocates at every load.
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace wordpluck::runtime {

void PrepareUnwinding() {
  try {
    throw 0;
  } catch (int) {
  }
}

void ReleaseRuntime() { __gnu_cxx::__freeres(); }

}  // namespace wordpluck::runtime
