#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravlin::runtime {

// The Trace event of a control: one line per step. Step lines end with the local time and date
// ("14:05:09 - 14/12/2026"); raw lines carry payloads as they stand.
//
// Outside senders decide how many lines traffic causes, so a flood would flood the host. Lines
// come in kinds, the fixed text they start with: the tag of a tagged line ("[IN]", "[DROP]",
// "[SEND MSG ACK]"), else the text before the first "[", ":" or digit ("IP", "DevID"). In each
// second the first kLinesPerSecond lines of a kind are traced (kDropLinesPerSecond of "[DROP]"),
// the rest counted; the counts are reported, one line per kind, before the next line traced after
// that second, or at once by flush(). The steps of opening and closing are kinds of their own and
// come far below the share.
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
    // Reports the lines held back so far, without waiting for the next line.
    void flush() const;
    // Whether anyone listens: callers skip composing lines nobody reads.
    bool enabled() const { return static_cast<bool>(listener_); }

    std::string timeText() const;
    std::string dateText() const;

    static constexpr int kDropLinesPerSecond = 10;
    static constexpr int kLinesPerSecond = 50;

    // The kind of a line, as above.
    static std::string_view kindOf(std::string_view text);

private:
    using TimePoint = std::chrono::system_clock::time_point;
    struct Kind {
        std::string name;
        int shown = 0;
        long held = 0;
    };
    TimePoint now() const;
    // False when the line is beyond its kind's share of this second; reports the counts held
    // back once their second has passed.
    bool admit(const std::string& text, TimePoint t) const;
    void report(TimePoint t) const;
    void emitStep(const std::string& text, TimePoint t) const;

    Listener listener_;
    Clock clock_;
    mutable std::optional<TimePoint> second_;  // start of the second whose lines are counted
    mutable std::vector<Kind> kinds_;
};

}  // namespace ravlin::runtime
