#pragma once
// A small screen application for runtime tests: every screen shows "SCREEN n" on line 1 and has
// fields 1 to 25 at column 8 of their line, 8 characters long. Screen 1's keys: "ENT" leads to
// screen 2, "F1" to the last screen, "ESC" to a screen beyond the file, "1" and "UP" are enabled
// without a target. Screen 2 takes input of up to 5 characters.
#include <vector>

#include "testkit/ecr/EcrBuilder.h"

namespace ravlin::testkit::ecr {

std::vector<ScreenRecord> runtimeScreens(int model, int count);

}  // namespace ravlin::testkit::ecr
