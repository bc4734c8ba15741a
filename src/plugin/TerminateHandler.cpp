// The C++ runtime's default terminate handler prints the active exception's demangled type name and
// brings its own name demangler with it, the largest piece of the static runtime in the DLL. Nothing
// of the plug-in's may reach std::terminate (every entry point catches every exception), so this
// definition, which the linker takes before the runtime's, only ends the process as the default one
// would, without the text nobody inside the editor could read.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
