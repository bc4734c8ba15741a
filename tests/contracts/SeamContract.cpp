#include "contracts/SeamContract.h"

#include <ostream>

namespace wordpluck::testing {

void PrintTo(const PlatformFactory& factory, std::ostream* out) { *out << factory.name; }

}  // namespace wordpluck::testing
