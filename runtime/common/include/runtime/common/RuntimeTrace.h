#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace ravlin::runtime {

// The Trace event of a control: one line per step. Step lines end with the local time and date
// ("14:05:09 - 14/12/2026"); raw lines carry payloads as they stand.
class RuntimeTrace {
public:
    using Listener = std::function<void(const std::string& sMsgTrace)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Tests fix the time; the default is the system clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // text, then the time, " - " and the date, with nothing put between text and time.
    void step(const std::string& text) const;
    void raw(const std::string& text) const;
    // Whether anyone listens: callers skip composing lines nobody reads.
    bool enabled() const { return static_cast<bool>(listener_); }

    std::string timeText() const;
    std::string dateText() const;

private:
    std::chrono::system_clock::time_point now() const;

    Listener listener_;
    Clock clock_;
};

}  // namespace ravlin::runtime
