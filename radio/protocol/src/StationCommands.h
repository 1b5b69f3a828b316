#pragma once
// Station commands (alive, status, configuration, hardware test, end of polling), each run on a
// command thread of its own.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class StationCommands {
public:
    explicit StationCommands(Library& l) : lib(l) {}

    int32_t startCommand(QDXPH* h, int32_t code);
    void commandThreadMain(const CommandArgs& a);

    Library& lib;
};

}  // namespace qdx
