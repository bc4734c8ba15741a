// The boundary every entry point runs its call in. No C++ exception may cross into the host, which
// would end the editor: one that reaches here is handed to report (which must not throw either; what it
// throws is dropped) and the entry point answers neutral.
#pragma once

namespace wordpluck::dll {

template <typename Result, typename Call, typename Report>
Result CallEntryPoint(Result neutral, Call call, Report report) noexcept {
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

}  // namespace wordpluck::dll
