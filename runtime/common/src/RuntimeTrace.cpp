/*
 * Sends trace lines to a listener, with time and date appended by step and unchanged by raw.
 * "[DROP]" lines are limited to kDropLinesPerSecond per second, and the rest are replaced by one
 * count line when that second ends or on flush.
 */
#include "runtime/common/RuntimeTrace.h"

#include <ctime>
#include <utility>

namespace ravlin::runtime {
namespace {
std::string format(std::chrono::system_clock::time_point t, const char* pattern)
{
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&s, &local);
    char buffer[32];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const auto n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, n);
}
}  // namespace

std::chrono::system_clock::time_point RuntimeTrace::now() const
{
    // An installed clock replaces the system clock for every time stamp and every drop window.
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

std::string RuntimeTrace::timeText() const { return format(now(), "%H:%M:%S"); }
std::string RuntimeTrace::dateText() const { return format(now(), "%d/%m/%Y"); }

void RuntimeTrace::emitStep(const std::string& text, TimePoint t) const
{
    listener_(text + format(t, "%H:%M:%S") + " - " + format(t, "%d/%m/%Y"));
}

void RuntimeTrace::report(TimePoint t) const
{
    if (dropsHeld_ > 0)
        emitStep("[DROP] " + std::to_string(std::exchange(dropsHeld_, 0)) + " further drops not traced - ", t);
}

bool RuntimeTrace::admit(const std::string& text, TimePoint t) const
{
    using namespace std::chrono_literals;
    // A clock set back also ends the second.
    if (dropSecond_ && (t - *dropSecond_ >= 1s || t < *dropSecond_)) {
        dropSecond_.reset();
        report(t);
    }
    // Only lines starting with "[DROP]" are limited; all others pass.
    if (text.rfind("[DROP]", 0) != 0)
        return true;
    if (!dropSecond_) {
        dropSecond_ = t;
        dropsShown_ = 0;
    }
    if (dropsShown_ < kDropLinesPerSecond) {
        ++dropsShown_;
        return true;
    }
    ++dropsHeld_;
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
