#pragma once
// The host of the runtime controls' end-to-end tests, and the reference frames it checks with.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ecran/cEcran.h"
#include "runtime/common/ControlCore.h"

namespace ravlin::testkit {

// The screens of a file read back with the screen library: the frames a terminal must receive.
class ReferenceScreens {
public:
    // Reads `count` screens of the file; false when the reader failed.
    bool load(const std::string& path, int count);
    // Screen n with field lines and default input, as a control answers with it.
    std::string frame(int n, int fields, const std::vector<std::string>& lines = {},
                      const std::string& defaultInput = {});

private:
    std::vector<std::shared_ptr<ecran::cEcran>> screens_;
};

// Answers every Transition: a connection with screen 2 and "HI <address>" on line 1, a key with
// screen 3 and "KEY <key>" on line 2, an input (mode 2) with free text "GOT" and the data, any
// other message with empty free text. Keeps, per terminal address and synchro number, the frames
// the terminal may receive for that message.
class ScriptedHost {
public:
    struct Layout {
        int fields;          // fields of a designed screen the control fills
        int freeTextLines;   // lines of a free-text answer
        std::int16_t freeTextModel;
    };
    ScriptedHost(runtime::ControlCore& control, ReferenceScreens& reference, Layout layout);

    void expect(int address, int synchro, std::string frame) { expected[{address, synchro}].insert(std::move(frame)); }
    // "" when the answer is one the host expects, else what is wrong with it.
    std::string check(const runtime::tMessage& answer) const;
    int transitions(int address) const;

    std::map<std::pair<int, int>, std::set<std::string>> expected;
    std::vector<std::pair<int, int>> events;  // address, mode

private:
    void transition(const std::string& data, std::int16_t address, std::int16_t mode, std::int16_t synchro);

    runtime::ControlCore& control_;
    ReferenceScreens& reference_;
    Layout layout_;
};

// A host that restarts the control from its first Transition handler: it sets "CLOSED" on line
// 1, which must never reach the terminal, then closes and opens the control through `restart`.
// Every later Transition is answered with "SERVED" on line 1.
class RestartingHost {
public:
    RestartingHost(runtime::ControlCore& control, std::function<runtime::iConstOpenRF()> restart);

    int transitions = 0;
    runtime::iConstOpenRF reopened = runtime::orfIsRunning;
};

// Whether a trace line starts with `start`.
bool traced(const std::vector<std::string>& lines, const std::string& start);

}  // namespace ravlin::testkit
