// In place of the runtime's error throwers (Runtime.h says why). The standard containers, strings and
// std::function report through these a size no memory could hold, a string made from a null pointer,
// an index out of range or a call of an empty function. The library answers each of them the same way
// as memory running out: the call is abandoned at the entry point's guard (or at a window procedure's
// own catch of std::bad_alloc), so each throws std::bad_alloc, which carries no text. The linker takes
// these definitions before the runtime's, which then brings neither its exception classes with their
// texts nor the second string implementation those are built on.
#include <bits/functexcept.h>

#include <new>

namespace std {
namespace {
[[noreturn]] void Abandon() { throw bad_alloc(); }
}  // namespace

void __throw_bad_exception() { Abandon(); }
void __throw_bad_alloc() { Abandon(); }
void __throw_bad_array_new_length() { Abandon(); }
void __throw_bad_cast() { Abandon(); }
void __throw_bad_typeid() { Abandon(); }
void __throw_logic_error(const char*) { Abandon(); }
void __throw_domain_error(const char*) { Abandon(); }
void __throw_invalid_argument(const char*) { Abandon(); }
void __throw_length_error(const char*) { Abandon(); }
void __throw_out_of_range(const char*) { Abandon(); }
void __throw_out_of_range_fmt(const char*, ...) { Abandon(); }
void __throw_runtime_error(const char*) { Abandon(); }
void __throw_range_error(const char*) { Abandon(); }
void __throw_overflow_error(const char*) { Abandon(); }
void __throw_underflow_error(const char*) { Abandon(); }
void __throw_bad_function_call() { Abandon(); }
}  // namespace std
