#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ravlin::runtime {

// The Trace event of a control: one line per step. Step lines end with the local time and date
// ("14:05:09 - 14/12/2026"); raw lines carry payloads as they stand.
//
// Every line of traffic the control takes or sends is raised. Lines about input it refuses
// ("[DROP]...") come from outside senders alone, so a flood of bad datagrams would flood the host:
// the first kDropLinesPerSecond in a second are traced, the rest are counted and reported by one
// line before the next line traced after that second, or at once by flush().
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
    // Reports the drops held back so far, without waiting for the next line.
    void flush() const;
    // Whether anyone listens: callers skip composing lines nobody reads.
    bool enabled() const { return static_cast<bool>(listener_); }

    std::string timeText() const;
    std::string dateText() const;

    static constexpr int kDropLinesPerSecond = 10;

private:
    using TimePoint = std::chrono::system_clock::time_point;
    TimePoint now() const;
    // False when the line is a drop beyond this second's share; reports the count held back
    // once its second has passed.
    bool admit(const std::string& text, TimePoint t) const;
    void report(TimePoint t) const;
    void emitStep(const std::string& text, TimePoint t) const;

    Listener listener_;
    Clock clock_;
    mutable std::optional<TimePoint> dropSecond_;  // start of the second whose drops are counted
    mutable int dropsShown_ = 0;
    mutable long dropsHeld_ = 0;
};

}  // namespace ravlin::runtime
