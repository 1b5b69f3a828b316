#pragma once
// Sending host data to a terminal on a send thread of its own.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class TerminalSender {
public:
    explicit TerminalSender(Library& l) : lib(l) {}

    int32_t send(QDXPH* h);
    void sendThreadMain(uint16_t term);

    Library& lib;
};

}  // namespace qdx
