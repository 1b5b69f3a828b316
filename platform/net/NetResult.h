#pragma once
#include <string>

namespace ravlin::platform {

// Result of a UDP call: what failed and the system's error, as one readable text.
struct NetResult {
    enum class Code { Ok, WouldBlock, NotOpen, BadAddress, SocketError, BindError, SendError, ReceiveError };
    Code code = Code::Ok;
    int sysError = 0;      // errno of the failing call, 0 when none
    std::string what;      // "bind 127.0.0.1:1001: Address already in use"

    bool ok() const { return code == Code::Ok; }
    static NetResult success() { return {}; }
    static NetResult failure(Code code, std::string what, int sysError = 0);
};

}  // namespace ravlin::platform
