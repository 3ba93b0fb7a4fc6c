#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plat {

// A run of pixels of one 32-bit colour, four pixels a store: the compiler leaves a plain loop (and
// std::fill) at one pixel a store, and a frame's fills land in memory that is seldom in the cache.
inline void fillPixels(std::uint32_t* p, std::size_t n, std::uint32_t colour) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(int(colour));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
    for (; i < n; ++i) p[i] = colour;
}

}  // namespace plat
