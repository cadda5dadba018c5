#pragma once
// Why a file or folder could not be made, moved or removed, in the user's words:
// the platform's reasons, the same texts the editor gives, as Qt texts.
#include <QString>

namespace setup {

// The reason for an errno value.
QString ErrorReason(int errnum);
// The reason when every name tried for a new file was taken.
QString NoFreeNameReason();

}  // namespace setup
