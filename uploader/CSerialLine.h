#pragma once

#include <cstdint>
#include <string_view>

#include "ravlin/serial/SerialPort.h"

// The uploader's serial line (COM1 to COM4). Results are 1 for success and 0 for failure; the
// errno of the last failure that had one stays in m_dwLastError. Used by one thread only.
class CSerialLine {
public:
    // Open takes the serial port that its number names ($RAVLIN_COMn).
    CSerialLine() = default;
    // Open takes the given line in place of a serial port, whatever the number (tests serve a
    // terminal's loader so); the line outlives the object.
    explicit CSerialLine(ravlin::serial::PortLine& line) : m_hPort(&line) {}
    ~CSerialLine();
    CSerialLine(const CSerialLine&) = delete;
    CSerialLine& operator=(const CSerialLine&) = delete;

    // parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; stopBits: 0 one, 1 one and a half, 2 two.
    int Open(unsigned port, unsigned baudRate, unsigned parity, unsigned byteSize, unsigned stopBits,
             unsigned timeout);
    void Close();
    // Writes every byte of text; 0 for an empty text or when not every byte went out.
    int WriteString(std::string_view text);
    // One byte within the time-out, 0xFF when none came.
    std::uint8_t ReadByte();
    // Up to count bytes within the time-out; the count read, 0 on failure.
    int Read(std::uint8_t* buffer, unsigned count);
    int SetBaudRate(unsigned baudRate);

    // The serial port of a line opened by number (left closed when a line was given).
    const ravlin::serial::SerialPort& port() const { return serialPort_; }

    int m_bOpen = 0;
    unsigned m_nPort = 1;
    unsigned m_dwBaudRate = 9600;
    unsigned m_nParity = 0;
    unsigned m_nByteSize = 8;
    unsigned m_nStopBits = 0;
    unsigned m_dwTimeout = 1000;
    unsigned m_dwLastError = 0;

private:
    void recordError(const ravlin::serial::SerialResult& r);

    ravlin::serial::SerialPort serialPort_;
    ravlin::serial::PortLine* m_hPort = &serialPort_;
};
