// std::bit_cast for the C++ library that comes with the distribution's
// emscripten, which predates it; the compiler's builtin does the work.
// Included before every source of the WebAssembly builds (see
// cmake/toolchains/emscripten.cmake); a library that has it is left alone.
#pragma once

#ifdef __cplusplus
#include <version>

#ifndef __cpp_lib_bit_cast
#include <type_traits>

namespace std {
template <class To, class From>
[[nodiscard]] constexpr To bit_cast(const From& from) noexcept {
  static_assert(
      sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>,
      "bit_cast needs two trivially copyable types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
