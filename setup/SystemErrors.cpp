// ErrorReason, NoFreeNameReason: the platform's reasons (code page 932) as the setup's texts.
#include "setup/SystemErrors.h"

#include "forms/QtCp932.h"
#include "platform/ErrorReason.h"

namespace setup {

QString ErrorReason(int errnum) { return forms::FromCp932(plat::ErrnoReason(errnum)); }

QString NoFreeNameReason() { return forms::FromCp932(plat::NoFreeNameReason()); }

}  // namespace setup
