/*
 * Converts terminal messages to and from queue items. An item is a fixed-column body (terminal
 * address, flag, synchro, echo code, screen, then content) after either the device and
 * base-station numbers or the IP address text. The file also splits content into mode and data and
 * checks a body, naming the first bad field.
 */
#include "runtime/common/MessageCodec.h"

#include <cmath>

#include "platform/text/BasicNumbers.h"

namespace ravlin::runtime {
namespace {

// Characters first..first+width-1 (1-based) as far as the text holds them.
std::string_view cut(std::string_view s, std::size_t first, std::size_t width)
{
    // first is 1-based, so first - 1 is the 0-based start; a start past the end gives an empty
    // view.
    if (first - 1 >= s.size())
        return {};
    return s.substr(first - 1, width);
}

bool readNumber(std::string_view field, std::int16_t& out)
{
    double v;
    try {
        // The value is rounded to a whole number; anything outside 16 bits is refused and stored
        // as 0.
        v = text::roundHalfEven(text::val(field));
    } catch (const text::BasicError&) {  // Val overflows past the double range ("9E900")
        out = 0;
        return false;
    }
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0) {
        out = 0;
        return false;
    }
    out = static_cast<std::int16_t>(v);
    return true;
}

struct Field {
    const char* name;
    std::size_t first;
    std::size_t width;
    std::int16_t tMessage::*member;
    std::int16_t max;
};
constexpr Field kNumbers[] = {
    {"terminal address", 1, 2, &tMessage::iTermAddress, kMaxTermAddress},
    {"flag", 3, 1, &tMessage::iFlag, 9},
    {"synchro", 4, 3, &tMessage::iSynchro, kMaxFieldNumber},
    {"screen", 10, 3, &tMessage::iScreen, kMaxFieldNumber},
};

// The fields of a terminal message; false with the first field named whose value its field
// cannot hold (one beyond 16 bits reads as 0).
bool parseBody(std::string_view body, tMessage& m, std::string* fault)
{
    bool ok = true;
    for (const Field& f : kNumbers) {
        const bool read = readNumber(cut(body, f.first, f.width), m.*f.member);
        // Every field is still read after a failure, so the message keeps all values, but only the
        // first failing field is named; negative values fail too.
        if ((!read || m.*f.member < 0 || m.*f.member > f.max) && ok) {
            ok = false;
            if (fault)
                *fault = std::string(f.name) + " out of range";
        }
    }
    m.sEchoCode = std::string(cut(body, 7, 3));
    // Example: "051123000007HELLO" reads address 5, flag 1, synchro 123, echo code "000", screen 7
    // and content "HELLO".
    m.sContent = body.size() > 12 ? std::string(body.substr(12)) : std::string();
    return ok;
}

std::string digits(std::int16_t v, std::size_t width)
{
    std::string d = text::dec(v < 0 ? -static_cast<std::int32_t>(v) : v);
    if (d.size() < width)
        d.insert(0, width - d.size(), '0');
    // Pads to the field width with the sign in front, so -5 in width 3 becomes "-005".
    return v < 0 ? "-" + d : d;
}

}  // namespace

tMessage ParseKvtMessage(std::string_view item)
{
    tMessage m;
    const auto p1 = item.find('|');
    if (p1 == std::string_view::npos) {
        parseBody(item, m, nullptr);
        return m;
    }
    const auto p2 = item.find('|', p1 + 1);
    readNumber(item.substr(0, p1), m.iDevID);
    // With a single bar the item holds only the device and base-station numbers, and the body
    // fields keep their defaults.
    if (p2 == std::string_view::npos) {
        readNumber(item.substr(p1 + 1), m.iSatID);
        return m;
    }
    readNumber(item.substr(p1 + 1, p2 - p1 - 1), m.iSatID);
    parseBody(item.substr(p2 + 1), m, nullptr);
    return m;
}

tMessage ParseIpMessage(std::string_view item)
{
    tMessage m;
    const auto p = item.find('|');
    if (p == std::string_view::npos) {
        parseBody(item, m, nullptr);
        return m;
    }
    m.sIP = std::string(item.substr(0, p));
    parseBody(item.substr(p + 1), m, nullptr);
    return m;
}

std::string BuildMessageBody(const tMessage& msg)
{
    std::string s;
    s.reserve(12 + msg.sContent.size());
    s += digits(msg.iTermAddress, 2);
    s += digits(msg.iFlag, 1);
    s += digits(msg.iSynchro, 3);
    s += msg.sEchoCode;
    s += digits(msg.iScreen, 3);
    s += msg.sContent;
    return s;
}

ModeData SplitModeData(std::string_view content)
{
    ModeData r;
    // Example: "1F3" gives mode 1 and data "F3"; a non-digit first character leaves the mode as
    // ModeData starts it.
    if (!content.empty() && content[0] >= '0' && content[0] <= '9')
        r.mode = content[0] - '0';
    if (content.size() > 1)
        r.data = std::string(content.substr(1));
    return r;
}

bool IsAcknowledgement(const tMessage& msg)
{
    return msg.iFlag == 1 && msg.sContent == kAckContent;
}

std::string KvtItem(const tMessage& msg)
{
    return text::dec(msg.iDevID) + "|" + text::dec(msg.iSatID) + "|" + BuildMessageBody(msg);
}

std::string IpItem(const tMessage& msg)
{
    return msg.sIP + "|" + BuildMessageBody(msg);
}

std::string MessageFault(std::string_view body)
{
    tMessage m;
    std::string fault;
    // A field fault takes precedence; the length is checked only when every field read.
    if (parseBody(body, m, &fault) && body.size() < kFixedFieldsLength)
        fault = std::to_string(body.size()) + " characters, shorter than the " + std::to_string(kFixedFieldsLength) +
                " of the fixed fields";
    return fault;
}

}  // namespace ravlin::runtime
