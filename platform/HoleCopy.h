#pragma once
// Copying a file's content between descriptors so that its holes stay holes:
// a sparse file of a large apparent size costs only the data it holds.
#include <sys/types.h>

namespace plat {

// Makes the first `size` bytes of `to` those of `from`, offset for offset,
// and cuts or grows `to` to `size`. Only the parts of `from` that hold data
// are read and written; its holes are skipped, and below `clearBelow`,
// where `to` may hold other bytes, they are made holes (or zeros) in `to`
// too. The offset of `from` is left as it was. False with errno set.
bool CopyKeepingHoles(int from, int to, off_t size, off_t clearBelow);

}  // namespace plat
