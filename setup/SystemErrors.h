#pragma once
// Why a file or folder could not be made, moved or removed, in the user's words:
// the common causes named in Japanese whatever the locale, never the C
// library's English text for them.
#include <QString>

namespace setup {

// The reason for an errno value.
QString ErrorReason(int errnum);
// The reason when every name tried for a new file was taken.
QString NoFreeNameReason();

}  // namespace setup
