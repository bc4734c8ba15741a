/*
 * Gives each seam call its printable name and whether it can be made to fail, and filters lock
 * calls out of a log.
 */
#include "faults/SeamCall.h"

#include <ostream>

namespace wordpluck::testing {
inline namespace faults {

namespace {
struct CallInfo {
  const char* name;
  bool faultable;
};

#define WORDPLUCK_SEAM_FAULT(Result, Name, ...) {#Name, true},
#define WORDPLUCK_SEAM_CALL(Result, Name, ...) {#Name, false},
// Built from the same list, in the same order, as the enumeration, so a call's value is its index
// here. The lookups below check no bounds.
constexpr CallInfo kCalls[] = {WORDPLUCK_SEAM_CALLS(WORDPLUCK_SEAM_FAULT, WORDPLUCK_SEAM_CALL)};
#undef WORDPLUCK_SEAM_FAULT
#undef WORDPLUCK_SEAM_CALL
}  // namespace

const char* Name(SeamCall call) { return kCalls[static_cast<int>(call)].name; }

bool Faultable(SeamCall call) { return kCalls[static_cast<int>(call)].faultable; }

std::ostream& operator<<(std::ostream& out, SeamCall call) { return out << Name(call); }

// The calls kept stay in order, repeats included.
std::vector<SeamCall> WithoutLockCalls(const std::vector<SeamCall>& calls) {
  std::vector<SeamCall> kept;
  for (const SeamCall call : calls) {
    if (call != SeamCall::CreateLock && call != SeamCall::AcquireLock && call != SeamCall::ReleaseLock &&
        call != SeamCall::DestroyLock)
      kept.push_back(call);
  }
  return kept;
}

}  // namespace faults
}  // namespace wordpluck::testing
