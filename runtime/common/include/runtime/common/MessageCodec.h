#pragma once
// The terminal message: 2-digit terminal address, flag digit, 3-digit synchro number, 3-character
// echo code, 3-digit screen number, then the content. Queue items carry the terminal's identity in
// front: "dev|sat|message" behind the base-station network, "ip|message" over UDP.
#include <cstddef>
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

// The content of an acknowledgement, which carries flag 1. Terminals send their mode digit first,
// so a message with this content and flag is a control's acknowledgement, never a terminal's.
inline constexpr std::string_view kAckContent = "<ACK>";
bool IsAcknowledgement(const tMessage& msg);

// Queue items of a message, as each control stores them.
std::string KvtItem(const tMessage& msg);
std::string IpItem(const tMessage& msg);

// What the number fields carry: a value outside these, written back, would shift the fields
// after it.
constexpr std::int16_t kMaxTermAddress = 99;
constexpr std::int16_t kMaxFieldNumber = 999;  // synchro and screen numbers
constexpr std::size_t kFixedFieldsLength = 12;
constexpr bool AddressFits(std::int32_t v) { return v >= 0 && v <= kMaxTermAddress; }
constexpr bool NumberFits(std::int32_t v) { return v >= 0 && v <= kMaxFieldNumber; }

// Why a terminal message cannot be taken ("" when it can): a number field that reads as a value
// its field cannot hold ("-1", "1E3"), or a text shorter than the fixed fields.
std::string MessageFault(std::string_view body);

}  // namespace ravlin::runtime
