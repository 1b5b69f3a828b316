#include "runtime/common/RuntimeTrace.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace ravlin::runtime {
namespace {
constexpr std::size_t kMaxKinds = 64;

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

void RuntimeTrace::emitStep(const std::string& text, TimePoint t) const
{
    listener_(text + format(t, "%H:%M:%S") + " - " + format(t, "%d/%m/%Y"));
}

std::string_view RuntimeTrace::kindOf(std::string_view text)
{
    if (!text.empty() && text[0] == '[') {
        const auto close = text.find(']');
        return close == std::string_view::npos ? text.substr(0, 1) : text.substr(0, close + 1);
    }
    auto kind = text.substr(0, text.find_first_of("[:0123456789"));
    while (!kind.empty() && kind.back() == ' ')
        kind.remove_suffix(1);
    return kind;
}

void RuntimeTrace::report(TimePoint t) const
{
    for (Kind& k : kinds_) {
        if (k.held == 0)
            continue;
        const std::string n = std::to_string(std::exchange(k.held, 0));
        if (k.name == "[DROP]")
            emitStep("[DROP] " + n + " further drops not traced - ", t);
        else
            emitStep("[TRACE] " + n + " further " + k.name + " lines not traced - ", t);
    }
}

bool RuntimeTrace::admit(const std::string& text, TimePoint t) const
{
    using namespace std::chrono_literals;
    // A clock set back also ends the second.
    if (second_ && (t - *second_ >= 1s || t < *second_)) {
        report(t);
        second_.reset();
        for (Kind& k : kinds_)
            k.shown = 0;
    }
    if (!second_)
        second_ = t;
    const std::string_view name = kindOf(text);
    auto k = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& e) { return e.name == name; });
    if (k == kinds_.end()) {
        // Kinds come from the controls' own texts; the bound only guards against a slip.
        if (kinds_.size() >= kMaxKinds)
            return true;
        kinds_.push_back({std::string(name), 0, 0});
        k = kinds_.end() - 1;
    }
    const int share = k->name == "[DROP]" ? kDropLinesPerSecond : kLinesPerSecond;
    if (k->shown < share) {
        ++k->shown;
        return true;
    }
    ++k->held;
    return false;
}

void RuntimeTrace::flush() const
{
    if (listener_)
        report(now());
}

void RuntimeTrace::step(const std::string& text) const
{
    if (!listener_)
        return;
    const auto t = now();
    if (admit(text, t))
        emitStep(text, t);
}

void RuntimeTrace::raw(const std::string& text) const
{
    if (!listener_)
        return;
    if (admit(text, now()))
        listener_(text);
}

}  // namespace ravlin::runtime
