/*
 * Sets SIGXFSZ to be ignored, so a write past the limit fails with EFBIG instead of ending the
 * process.
 */
#include "platform/files/FileSizeLimit.h"

#include <csignal>

namespace ravlin::platform {

void ignoreFileSizeLimitSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace ravlin::platform
