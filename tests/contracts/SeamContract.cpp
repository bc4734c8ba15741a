/*
 * Prints an implementation's name wherever googletest shows the parameter of a contract test.
 */
#include "contracts/SeamContract.h"

#include <ostream>

namespace wordpluck::testing {
inline namespace contracts {

void PrintTo(const PlatformFactory& factory, std::ostream* out) { *out << factory.name; }

}  // namespace contracts
}  // namespace wordpluck::testing
