#pragma once

#include "ravlin/serial/ByteLine.h"
#include "ravlin/serial/LineSettings.h"

namespace ravlin::serial {

// A line opened by port number whose speed changes while it is open: a SerialPort, or a line a
// test serves in the caller's own thread.
class PortLine : public ByteLine {
public:
    virtual SerialResult open(int portNumber, int baud, const LineSettings& line) = 0;
    virtual SerialResult close() = 0;
    virtual bool isOpen() const = 0;
    // Changes the speed of the open line and nothing else.
    virtual SerialResult setSpeed(int baud) = 0;
};

}  // namespace ravlin::serial
