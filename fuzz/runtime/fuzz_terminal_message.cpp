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
    const tMessage body = ParseIpMessage("x|" + bytes);
    const tMessage again = ParseIpMessage("x|" + BuildMessageBody(body));
    // Fields wider than their width shift what follows; only in-width values must survive.
    const bool inWidth = body.iTermAddress >= 0 && body.iTermAddress <= 99 && body.iFlag >= 0 && body.iFlag <= 9 &&
                         body.iSynchro >= 0 && body.iSynchro <= 999 && body.iScreen >= 0 && body.iScreen <= 999 &&
                         body.sEchoCode.size() == 3;
    if (inWidth && !(again == body))
        __builtin_trap();
    if (KvtItem(kvt).empty() || IpItem(ip).empty())
        __builtin_trap();
    return 0;
}
