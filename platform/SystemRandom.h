#pragma once
// Random bytes from the system's source, for what no one may guess: keys of
// hash tables that outside input fills, the seed of the drawn file names.
#include <cstddef>

namespace plat {

// Fills `count` bytes from the kernel's random source (getrandom), or, on a
// kernel without it, from the C++ library's random device.
void SystemRandom(void* bytes, size_t count);

}  // namespace plat
