#pragma once

#include <string>

#include "basestation/SimFrameCodec.h"

namespace ravlin::testkit {

// The master side of a pseudo-terminal pair; the code under test opens the slave path as its
// serial port. The slave starts in raw mode so nothing is echoed before the port is set up.
class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::system_error
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // The master descriptor (non-blocking), for callers that poll it or read the line settings.
    int masterFd() const { return master_; }

    // Bytes the slave side wrote, waiting at most timeoutMs; empty on time-out or while no one
    // holds the slave open.
    Bytes read(int timeoutMs);
    // Writes every byte, waiting at most timeoutMs for room; false if that failed.
    bool write(const Bytes& bytes, int timeoutMs = 1000);

private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace ravlin::testkit
