#pragma once
// A small screen application for runtime tests: every screen shows "SCREEN n" on line 1 and has
// fields 1 to 25 at column 8 of their line, 8 characters long. Screen 1's keys: "ENT" leads to
// screen 2, "F1" to the last screen, "ESC" to a screen beyond the file, "1" and "UP" are enabled
// without a target. Screen 2 takes input of up to 5 characters.
#include <memory>
#include <string>
#include <vector>

#include "ecran/cEcran.h"
#include "testkit/ecr/EcrBuilder.h"

namespace ravlin::testkit::ecr {

// As records, for files of any version built byte by byte.
std::vector<ScreenRecord> runtimeScreens(int model, int count);
// As the designer holds them.
std::vector<std::shared_ptr<ravlin::ecran::cEcran>> runtimeApplication(int model, int count);
// Writes the application with the designer's version-10 writer; false when it failed.
bool writeRuntimeApplication(const std::string& path, int model, int count);

}  // namespace ravlin::testkit::ecr
