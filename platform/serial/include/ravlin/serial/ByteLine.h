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

// Outcome of one serial call; `message` names what went wrong.
struct SerialResult {
    SerialError code = SerialError::Ok;
    std::string message;

    static SerialResult ok() { return {}; }
    static SerialResult fail(SerialError c, std::string m) { return {c, std::move(m)}; }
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
