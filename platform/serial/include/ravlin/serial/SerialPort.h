#pragma once

#include "ravlin/serial/PortLine.h"

#include <string>
#include <termios.h>

namespace ravlin::serial {

// One serial port over termios: raw, DTR and RTS on, no flow control,
// used exclusively (TIOCEXCL and a lock) and given back as found on close.
class SerialPort final : public PortLine {
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Device of port n (1 to 4): $RAVLIN_COMn, else /dev/ttyS<n-1>; empty when n is out of range.
    static std::string devicePath(int portNumber);
    // Speeds 300 to 115200 that the line supports.
    static bool isSupportedBaud(int baud);

    // Raw line settings from base for this speed and framing; Config for framings termios
    // cannot give (one and a half stop bits, data bits other than 7 or 8).
    static SerialResult composeSettings(const termios& base, int baud, const LineSettings& line, termios& out);

    SerialResult open(int portNumber, int baud, const LineSettings& line = {}) override;
    SerialResult openPath(const std::string& path, int baud, const LineSettings& line = {});
    SerialResult close() override;
    SerialResult setSpeed(int baud) override;
    // What the port asked of the driver at its last open or speed change (a pseudo-terminal
    // reports 8N1 whatever was asked).
    const termios& requestedSettings() const { return requested_; }
    bool isOpen() const override { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }

    SerialResult read(uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) override;
    SerialResult write(const uint8_t* bytes, std::size_t n) override;
    SerialResult flushInput() override;

private:
    int fd_ = -1;
    std::string path_;
    termios saved_{};
    termios requested_{};
    bool haveSaved_ = false;
};

}  // namespace ravlin::serial
