/*
 * Serial line with a 1-or-0 result API, used through one PortLine that is either the object's own
 * serial port or a line the caller supplies. Open turns the numeric parity and stop-bit codes into
 * line settings and opens the line. Writes, reads and speed changes require an open line. Failures
 * from the port record an errno in m_dwLastError.
 */
#include "CSerialLine.h"

#include <cerrno>

using namespace ravlin::serial;

namespace {

bool lineSettingsOf(unsigned parity, unsigned byteSize, unsigned stopBits, LineSettings& out)
{
    // The tables are indexed by the numeric codes: parity 2 gives Even, and stop-bit code 1 gives
    // one and a half.
    static constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space};
    static constexpr StopBits kStops[] = {StopBits::One, StopBits::OneAndHalf, StopBits::Two};
    // Codes past the end of either table are rejected before indexing; byteSize passes through
    // unchecked.
    if (parity > 4 || stopBits > 2)
        return false;
    out.dataBits = static_cast<int>(byteSize);
    out.parity = kParities[parity];
    out.stopBits = kStops[stopBits];
    return true;
}

} // namespace

CSerialLine::~CSerialLine()
{
    if (m_bOpen)
        Close();
}

void CSerialLine::recordError(const SerialResult& r)
{
    // A failure without a system error still records EIO, so a recorded failure never leaves 0.
    m_dwLastError = static_cast<unsigned>(r.sysError != 0 ? r.sysError : EIO);
}

int CSerialLine::Open(unsigned port, unsigned baudRate, unsigned parity, unsigned byteSize, unsigned stopBits,
                      unsigned timeout)
{
    // Only the low byte names the port: 0x102 opens COM2, and 0 or anything above 4 fails without
    // touching m_dwLastError.
    const unsigned number = port & 0xFFu;
    if (number == 0 || number > 4)
        return 0;
    // An open line is closed first, even if the settings below then turn out invalid.
    if (m_bOpen)
        Close();
    LineSettings line;
    if (!lineSettingsOf(parity & 0xFFu, byteSize & 0xFFu, stopBits & 0xFFu, line)) {
        m_dwLastError = EINVAL;
        return 0;
    }
    // Raw line: a cooked tty would rewrite the CR LF that ends every program line.
    const SerialResult r = m_hPort->open(static_cast<int>(number), static_cast<int>(baudRate), line);
    if (!r) {
        recordError(r);
        return 0;
    }
    // The recorded settings change only after a successful open; a failed open keeps the previous
    // values with m_bOpen at 0.
    m_dwTimeout = timeout;
    m_bOpen = 1;
    m_nPort = number;
    m_dwBaudRate = baudRate;
    m_nParity = parity;
    m_nByteSize = byteSize;
    m_nStopBits = stopBits;
    return 1;
}

void CSerialLine::Close()
{
    if (m_hPort->isOpen())
        m_hPort->close();
    m_bOpen = 0;
}

int CSerialLine::WriteString(std::string_view text)
{
    if (!m_bOpen || text.empty())
        return 0;
    const SerialResult r = m_hPort->write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!r) {
        recordError(r);
        return 0;
    }
    return 1;
}

std::uint8_t CSerialLine::ReadByte()
{
    if (!m_bOpen)
        return 0xFF;
    std::uint8_t b = 0;
    std::size_t got = 0;
    // A read with nothing received and a real 0xFF byte both return 0xFF.
    if (!m_hPort->read(&b, 1, static_cast<int>(m_dwTimeout), got) || got != 1)
        return 0xFF;
    return b;
}

int CSerialLine::Read(std::uint8_t* buffer, unsigned count)
{
    if (!m_bOpen || count == 0)
        return 0;
    std::size_t got = 0;
    // A short read returns how many bytes came; only a failed read gives 0, and reads never set
    // m_dwLastError.
    if (!m_hPort->read(buffer, count, static_cast<int>(m_dwTimeout), got))
        return 0;
    return static_cast<int>(got);
}

int CSerialLine::SetBaudRate(unsigned baudRate)
{
    if (!m_bOpen)
        return 0;
    const SerialResult r = m_hPort->setSpeed(static_cast<int>(baudRate));
    if (!r) {
        recordError(r);
        return 0;
    }
    // The speed is recorded only when the port accepted it.
    m_dwBaudRate = baudRate;
    return 1;
}
