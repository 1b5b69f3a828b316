#pragma once
// The terminal message: 2-digit terminal address, flag digit, 3-digit synchro number, 3-character
// echo code, 3-digit screen number, then the content. Queue items carry the terminal's identity in
// front: "dev|sat|message" behind the base-station network, "ip|message" over UDP.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/common/tMessage.h"

namespace ravlin::runtime {

struct ModeData {
    std::int32_t mode = 0;
    std::string data;
};

tMessage ParseKvtMessage(std::string_view item);
tMessage ParseIpMessage(std::string_view item);
std::string BuildMessageBody(const tMessage& msg);
ModeData SplitModeData(std::string_view content);

// Queue items of a message, as each control stores them.
std::string KvtItem(const tMessage& msg);
std::string IpItem(const tMessage& msg);

// Why a terminal message cannot be taken ("" when it can): a number field whose value does not
// fit 16 bits ("9E9", "1E5"), which no terminal sends. Texts shorter than the fixed fields are
// valid and read as zeros.
std::string MessageFault(std::string_view body);

}  // namespace ravlin::runtime
