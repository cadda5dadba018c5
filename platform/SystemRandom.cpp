// SystemRandom: getrandom, taken up after interruptions, with the library's random device where the kernel lacks it.
#include "platform/SystemRandom.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace plat {

void SystemRandom(void* bytes, size_t count) {
  auto* out = static_cast<unsigned char*>(bytes);
  size_t got = 0;
  while (got < count) {
    const ssize_t n = getrandom(out + got, count - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (got == count) return;
  std::random_device device;
  while (got < count) {
    const unsigned word = device();
    const size_t n = std::min(sizeof word, count - got);
    std::memcpy(out + got, &word, n);
    got += n;
  }
}

}  // namespace plat
