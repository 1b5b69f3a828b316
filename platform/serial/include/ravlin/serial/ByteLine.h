#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravlin::serial {

enum class SerialError {
    Ok = 0,
    InvalidArgument,
    NotFound,
    Permission,
    Busy,
    Config,
    Io,
    Timeout,
    NotOpen,
};

// Outcome of one serial call; `message` names what went wrong, `sysError` is the errno behind
// it (0 when the failure came from no system call).
struct SerialResult {
    SerialError code = SerialError::Ok;
    std::string message;
    int sysError = 0;

    static SerialResult ok() { return {}; }
    static SerialResult fail(SerialError c, std::string m, int err = 0) { return {c, std::move(m), err}; }
    bool isOk() const { return code == SerialError::Ok; }
    explicit operator bool() const { return isOk(); }
};

// What a protocol needs of a line: bounded reads, whole writes, input flush.
class ByteLine {
public:
    virtual ~ByteLine() = default;
    // Reads up to n bytes, waiting at most timeoutMs for the first one.
    // Ok with got >= 1, Timeout with got == 0, or an error.
    virtual SerialResult read(uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) = 0;
    virtual SerialResult write(const uint8_t* bytes, std::size_t n) = 0;
    virtual SerialResult flushInput() = 0;
};

}  // namespace ravlin::serial
