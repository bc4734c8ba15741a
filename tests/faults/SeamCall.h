// Every call of the seam by one name each, made from the seam's own list (platform/SeamCalls.h): what
// the recorder logs, what a fault plan names and what a fault sweep counts. A call the list marks
// FAULT is one a plan can make fail.
#pragma once

#include <iosfwd>
#include <vector>

#include "platform/SeamCalls.h"

namespace wordpluck::testing {
inline namespace faults {

#define WORDPLUCK_SEAM_ENUMERATOR(Result, Name, ...) Name,
enum class SeamCall : int { WORDPLUCK_SEAM_CALLS(WORDPLUCK_SEAM_ENUMERATOR, WORDPLUCK_SEAM_ENUMERATOR) };
#undef WORDPLUCK_SEAM_ENUMERATOR

// The call's name, as the seam spells it.
const char* Name(SeamCall call);
// True for a call marked FAULT.
bool Faultable(SeamCall call);
std::ostream& operator<<(std::ostream& out, SeamCall call);
// calls without those of the locks (made, taken, let go, given back), which guard the others.
std::vector<SeamCall> WithoutLockCalls(const std::vector<SeamCall>& calls);

}  // namespace faults
}  // namespace wordpluck::testing
