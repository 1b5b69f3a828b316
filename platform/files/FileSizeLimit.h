#pragma once

namespace ravlin::platform {

// A write past the file-size limit (ulimit -f) would kill the process with SIGXFSZ and lose the
// work not yet saved; ignored, the write fails with EFBIG ("File too large") like a full disk, and
// the program reports it. Every program that writes files calls this at its start.
void ignoreFileSizeLimitSignal();

}  // namespace ravlin::platform
