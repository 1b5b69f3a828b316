#pragma once

#include "ravlin/serial/ByteLine.h"

#include <deque>
#include <vector>

// A line whose answers are scripted: each complete request (ending in CR) releases the next
// scripted answer. An empty input times out at once, so no test waits.
class ScriptedLine : public ravlin::serial::ByteLine {
public:
    using Bytes = std::vector<uint8_t>;

    void answer(Bytes b) { answers_.push_back(Step{std::move(b), 0, false}); }
    // Reads fail `errors` times before the answer's bytes come.
    void answerAfterErrors(Bytes b, int errors) { answers_.push_back(Step{std::move(b), errors, false}); }
    void noAnswer() { answers_.push_back(Step{{}, 0, false}); }
    void deadLine() { answers_.push_back(Step{{}, 0, true}); }
    // Bytes already waiting before the next request goes out.
    void pending(const Bytes& b) { input_.insert(input_.end(), b.begin(), b.end()); }

    std::vector<Bytes> requests;  // each request as written, STX to CR
    int chunk = 3;                // bytes handed over per read

    ravlin::serial::SerialResult read(uint8_t* buf, std::size_t n, int, std::size_t& got) override {
        using ravlin::serial::SerialError;
        using ravlin::serial::SerialResult;
        got = 0;
        if (dead_) return SerialResult::fail(SerialError::Io, "line gone");
        if (errors_ > 0) {
            --errors_;
            return SerialResult::fail(SerialError::Io, "line error");
        }
        if (input_.empty()) return SerialResult::fail(SerialError::Timeout, "no byte");
        while (got < n && got < static_cast<std::size_t>(chunk) && !input_.empty()) {
            buf[got++] = input_.front();
            input_.pop_front();
        }
        return SerialResult::ok();
    }

    ravlin::serial::SerialResult write(const uint8_t* b, std::size_t n) override {
        current_.insert(current_.end(), b, b + n);
        if (n == 1 && b[0] == 0x0D) {  // the closing CR goes out on its own
            requests.push_back(current_);
            current_.clear();
            if (!answers_.empty()) {
                Step s = std::move(answers_.front());
                answers_.pop_front();
                input_.insert(input_.end(), s.bytes.begin(), s.bytes.end());
                errors_ = s.errors;
                dead_ = s.dead;
            }
        }
        return ravlin::serial::SerialResult::ok();
    }

    ravlin::serial::SerialResult flushInput() override {
        input_.clear();
        return ravlin::serial::SerialResult::ok();
    }

private:
    struct Step {
        Bytes bytes;
        int errors;
        bool dead;
    };
    std::deque<Step> answers_;
    std::deque<uint8_t> input_;
    Bytes current_;
    int errors_ = 0;
    bool dead_ = false;
};
