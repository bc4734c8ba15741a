// In place of the runtime's default terminate handler (Runtime.h says why). Nothing of the plug-in's
// may reach std::terminate (every entry point catches every exception), so this definition, which the
// linker takes before the runtime's, only ends the process as the default one would, without the text
// nobody inside the editor could read.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
