// The terminal message codec on any bytes: a message the control takes reads back the same
// after it is written again.
#include <cstdint>
#include <string>

#include "runtime/common/MessageCodec.h"

using namespace ravlin::runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const tMessage kvt = ParseKvtMessage(bytes);
    const tMessage ip = ParseIpMessage(bytes);
    (void)SplitModeData(ip.sContent);
    if (!MessageFault(bytes).empty())
        return 0;
    // A message taken holds only values its fields can carry, so nothing shifts.
    const tMessage body = ParseIpMessage("x|" + bytes);
    const tMessage again = ParseIpMessage("x|" + BuildMessageBody(body));
    if (!(again == body))
        __builtin_trap();
    if (KvtItem(kvt).empty() || IpItem(ip).empty())
        __builtin_trap();
    return 0;
}
