// The window program is built without exceptions: nothing in it catches one, so a failure
// that the library would throw (memory exhausted, a length beyond the maximum, an empty
// std::function called) ends the program at once, as an uncaught exception would. Defining
// the library's throw helpers and the allocation function here keeps its exception
// machinery, the unwinder and the string and locale code they drag in out of the exe.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace std {

[[noreturn]] void __throw_bad_alloc() {
    std::abort();
}

[[noreturn]] void __throw_bad_array_new_length() {
    std::abort();
}

[[noreturn]] void __throw_bad_function_call() {
    std::abort();
}

[[noreturn]] void __throw_length_error(const char*) {
    std::abort();
}

[[noreturn]] void __throw_logic_error(const char*) {
    std::abort();
}

[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
    std::abort();
}

}  // namespace std

// No new handler is ever installed, so there is nothing to retry: a failed allocation stops.
void* operator new(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1)) return block;
    std::abort();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

// A window program has no console to print an uncaught exception's name to, so the library's
// verbose handler (and the symbol demangler it drags in) is replaced by a plain abort.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
