// A failed `new (std::nothrow)` returns null, as the C++ standard says and
// as the program's failure reports expect. Emscripten's own library, built
// without exceptions, ends the program instead: its nothrow form calls the
// throwing one, which aborts when the memory cannot grow. These replace both
// nothrow forms for the browser's builds; their blocks come from malloc, as
// the library's do, so its operator delete frees them.

#include <cstdlib>
#include <new>

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
