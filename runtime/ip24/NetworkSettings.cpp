/*
 * Reads the control's network settings from the per-user store and checks a sender against the
 * allowed list.
 */
#include "runtime/ip24/NetworkSettings.h"

#include <algorithm>
#include <charconv>

#include "platform/settings/Settings.h"

namespace ravlin::runtime {
namespace {
// Takes the value only when the whole text is a size_t in digits, so "", "12x", " 12" and an
// overflowing number all leave the default.
void readSize(const std::string& text, std::size_t& value)
{
    std::size_t v = 0;
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (!text.empty() && r.ec == std::errc() && r.ptr == end)
        value = v;
}
}  // namespace

NetworkSettings NetworkSettings::read(const platform::Settings& settings)
{
    NetworkSettings s;
    constexpr const char* kApp = "Ravlin24RF";
    constexpr const char* kSection = "Network";
    s.bindAddress = settings.getSetting(kApp, kSection, "BindAddress");
    readSize(settings.getSetting(kApp, kSection, "MaxTerminals"), s.maxTerminals);
    readSize(settings.getSetting(kApp, kSection, "MaxDatagram"), s.maxDatagram);
    readSize(settings.getSetting(kApp, kSection, "MaxQueue"), s.maxQueue);
    std::string peer;
    // The appended blank ends the last address, and runs of separators give no empty entries, so
    // "a, b" yields "a" and "b".
    for (char c : settings.getSetting(kApp, kSection, "AllowedPeers") + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!peer.empty())
                s.allowedPeers.push_back(std::move(peer));
            peer.clear();
        } else {
            peer += c;
        }
    }
    return s;
}

bool NetworkSettings::allows(const std::string& ip) const
{
    // An empty list lets every sender through; otherwise the sender must match an entry exactly.
    return allowedPeers.empty() || std::find(allowedPeers.begin(), allowedPeers.end(), ip) != allowedPeers.end();
}

}  // namespace ravlin::runtime
