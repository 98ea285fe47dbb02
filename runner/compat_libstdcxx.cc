// std::ios_base_library_init() of libstdc++ 13 and later, for libraries built against it. Only
// where the C++ library lacks it.
#include <ios>

#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13

namespace std {
__attribute__((visibility("default"))) void ios_base_library_init();
}

// One stream initialiser for the process: the local static gives the thread-safe one-time
// construction and its destruction at exit.
void std::ios_base_library_init() {
  static std::ios_base::Init init;
}

#endif
