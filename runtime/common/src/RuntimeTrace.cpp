#include "runtime/common/RuntimeTrace.h"

#include <ctime>

namespace ravlin::runtime {
namespace {
std::string format(std::chrono::system_clock::time_point t, const char* pattern)
{
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&s, &local);
    char buffer[32];
    const auto n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, n);
}
}  // namespace

std::chrono::system_clock::time_point RuntimeTrace::now() const
{
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

std::string RuntimeTrace::timeText() const { return format(now(), "%H:%M:%S"); }
std::string RuntimeTrace::dateText() const { return format(now(), "%d/%m/%Y"); }

void RuntimeTrace::step(const std::string& text) const
{
    if (!listener_)
        return;
    const auto t = now();
    listener_(text + format(t, "%H:%M:%S") + " - " + format(t, "%d/%m/%Y"));
}

void RuntimeTrace::raw(const std::string& text) const
{
    if (listener_)
        listener_(text);
}

}  // namespace ravlin::runtime
