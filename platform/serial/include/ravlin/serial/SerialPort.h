#pragma once

#include "ravlin/serial/ByteLine.h"

#include <string>
#include <termios.h>

namespace ravlin::serial {

// One serial port over termios: raw 8N1, DTR and RTS on, no flow control,
// used exclusively (TIOCEXCL and a lock) and given back as found on close.
class SerialPort final : public ByteLine {
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Device of port n (1 to 4): $RAVLIN_COMn, else /dev/ttyS<n-1>; empty when n is out of range.
    static std::string devicePath(int portNumber);
    // Speeds 300 to 115200 that the line supports.
    static bool isSupportedBaud(int baud);

    SerialResult open(int portNumber, int baud);
    SerialResult openPath(const std::string& path, int baud);
    SerialResult close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    SerialResult read(uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) override;
    SerialResult write(const uint8_t* bytes, std::size_t n) override;
    SerialResult flushInput() override;

private:
    int fd_ = -1;
    std::string path_;
    termios saved_{};
    bool haveSaved_ = false;
};

}  // namespace ravlin::serial
