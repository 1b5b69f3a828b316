/*
 * Test host for the runtime controls. It answers a control's Transition callbacks with scripted
 * screens and records the frames each terminal may receive. ReferenceScreens loads screens from a
 * file and renders a numbered screen with given lines into the frame a control answers with.
 * ScriptedHost registers its handler in its constructor. On each call it sets the control's next
 * screen and lines, builds the matching reference frame and files it under terminal address and
 * synchro number, and check then compares received messages with those frames. RestartingHost
 * instead restarts the control from inside its first handler.
 */
#include "runtimehost/ScriptedHost.h"

#include <algorithm>

#include "ecran/cStockage.h"
#include "runtime/common/AnswerToolbox.h"

namespace ravlin::testkit {

bool ReferenceScreens::load(const std::string& path, int count)
{
    // Every slot starts null, and frame dereferences slot n - 1, so frame needs load to have
    // filled that slot.
    screens_.assign(static_cast<std::size_t>(count), nullptr);
    std::vector<std::int32_t> chart(6000);
    // The reader signals failure with a negative result; zero or any positive result counts as
    // loaded.
    return ecran::cStockage().LireFichier(path, screens_, chart) >= 0;
}

std::string ReferenceScreens::frame(int n, int fields, const std::vector<std::string>& lines,
                                    const std::string& defaultInput)
{
    runtime::AnswerLines a;
    for (std::size_t k = 0; k < lines.size(); ++k)
        a.SetLine(static_cast<std::int16_t>(k + 1), lines[k]);
    a.DefaultInput = defaultInput;
    // Screens are numbered from 1: n = 2 reads slot 1, and at throws when n is 0 or beyond the
    // loaded count.
    return runtime::BuildScreenAnswer(*screens_.at(static_cast<std::size_t>(n - 1)), a, fields).value();
}

ScriptedHost::ScriptedHost(runtime::ControlCore& control, ReferenceScreens& reference, Layout layout)
    : control_(control), reference_(reference), layout_(layout)
{
    // The lambda captures this, so the host must live as long as the control may call the
    // listener; the fourth argument is dropped.
    control_.setTransitionListener([this](const std::string& data, std::int16_t a, std::int16_t mode, std::int16_t,
                                          std::int16_t synchro) { transition(data, a, mode, synchro); });
}

void ScriptedHost::transition(const std::string& data, std::int16_t a, std::int16_t mode, std::int16_t synchro)
{
    // Every transition is logged before it is answered, so transitions counts connections, keys
    // and inputs alike.
    events.emplace_back(a, mode);
    std::string f;
    if (mode == 0) {
        const std::string hi = "HI " + std::to_string(a);
        control_.SetNextScreen(2);
        control_.SetLine(1, hi);
        // The expected frame comes from the same screen number and line given to the control, so a
        // matching answer shows the control rendered screen 2 with that line.
        f = reference_.frame(2, layout_.fields, {hi});
    } else if (mode == 1) {
        control_.SetNextScreen(3);
        control_.SetLine(2, "KEY " + data);
        f = reference_.frame(3, layout_.fields, {"", "KEY " + data});
    } else {
        runtime::AnswerLines l;
        if (mode == 2) {
            control_.SetLine(1, "GOT");
            control_.SetLine(2, data);
            l.SetLine(1, "GOT");
            l.SetLine(2, data);
        }
        // A mode other than 0, 1 or 2 leaves l empty and yields an empty free-text frame.
        f = runtime::BuildFreeTextScreen(l, layout_.freeTextLines, layout_.freeTextModel).value();
    }
    // Frames accumulate in a set per address and synchro, so a message whose synchro repeats may
    // be answered with any frame expected for it so far.
    expect(a, synchro, std::move(f));
}

std::string ScriptedHost::check(const runtime::tMessage& m) const
{
    // The key pairs the answer's terminal address with its synchro number, as expect stores it.
    const auto it = expected.find({m.iTermAddress, m.iSynchro});
    const std::string where = "terminal " + std::to_string(m.iTermAddress) + " synchro " + std::to_string(m.iSynchro);
    if (it == expected.end())
        return where + ": no answer expected";
    // count tests whether the content is one of the frames allowed for that key.
    if (!it->second.count(m.sContent))
        return where + ": unexpected frame [" + m.sContent + "]";
    return {};
}

int ScriptedHost::transitions(int address) const
{
    // The first member of each event is the terminal address.
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == address; }));
}

bool traced(const std::vector<std::string>& lines, const std::string& start)
{
    // rfind with position 0 can only match at index 0, so this is a prefix test.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

RestartingHost::RestartingHost(runtime::ControlCore& control, std::function<runtime::iConstOpenRF()> restart)
{
    control.setTransitionListener([this, &control, restart = std::move(restart)](const std::string&, std::int16_t,
                                                                                  std::int16_t, std::int16_t,
                                                                                  std::int16_t) {
        // Only the first transition restarts the control and keeps the restart result in reopened;
        // its "CLOSED" line is overwritten by "SERVED" right after.
        if (++transitions == 1) {
            control.SetLine(1, "CLOSED");
            reopened = restart();
        }
        control.SetLine(1, "SERVED");
    });
}

}  // namespace ravlin::testkit
