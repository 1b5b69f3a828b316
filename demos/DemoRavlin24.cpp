/*
 * Starts the 2.4 GHz demo, with a port that PortDemo24 derives from RAVLIN_DEMO24_PORT, reporting
 * to std::cerr.
 */
#include <cstdlib>
#include <iostream>

#include "Adaptateur24.h"
#include "ProgrammeDemo.h"

int main(int argc, char** argv)
{
    const int32_t port = PortDemo24(std::getenv("RAVLIN_DEMO24_PORT"), std::cerr);
    return LanceDemo(argc, argv, TextesDemo::k24, [] { return std::make_unique<Adaptateur24>(); }, port);
}
