#include "testkit/ecr/RuntimeScreens.h"

#include <string>

namespace ravlin::testkit::ecr {

std::vector<ScreenRecord> runtimeScreens(int model, int count)
{
    std::vector<ScreenRecord> screens(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        ScreenRecord& s = screens[static_cast<std::size_t>(n - 1)];
        s.model = static_cast<std::int16_t>(model);
        s.input.maximum = 0;
        for (int k = 0; k < 25; ++k) {
            s.displayLines[static_cast<std::size_t>(k)].y = static_cast<std::int16_t>(k);
            s.fields[static_cast<std::size_t>(k)] = {8, static_cast<std::int16_t>(k), 8};
        }
        s.displayLines[0].text = "SCREEN " + std::to_string(n);
    }
    ScreenRecord& first = screens[0];
    const auto key = [&](int index, int target) {
        first.keyFlags[static_cast<std::size_t>(index)] = 1;
        first.keyTargets[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(target);
    };
    key(24, count >= 2 ? 2 : 0);  // ENT
    key(10, count);               // F1
    key(23, count + 1);           // ESC
    key(1, 0);                    // "1"
    key(21, 0);                   // UP
    if (count >= 2) {
        screens[1].input.maximum = 5;
        screens[1].input.minimum = 1;
    }
    return screens;
}

}  // namespace ravlin::testkit::ecr
