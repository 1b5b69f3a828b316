/*
 * Command-line helpers for the simulator programs: look up options by name, and keep a stop flag
 * set by SIGINT or SIGTERM that a main loop polls or waits on.
 */
#include "ProgrammeSimulateur.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace ravlin::testkit {
namespace {
std::atomic<bool> arret{false};
// The handler only stores to an atomic flag.
extern "C" void surSignal(int) { arret = true; }
}  // namespace

bool DemandeAide(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

std::string OptionTexte(int argc, char** argv, const char* nom, const std::string& defaut)
{
    // The first match wins. A name given as the last argument has no value and yields the default.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], nom) == 0)
            return argv[i + 1];
    return defaut;
}

int OptionEntiere(int argc, char** argv, const char* nom, int defaut)
{
    const std::string v = OptionTexte(argc, argv, nom);
    // A value that is not a number gives 0 from atoi, so "--port abc" yields 0.
    return v.empty() ? defaut : std::atoi(v.c_str());
}

void InstalleArret()
{
    std::signal(SIGINT, surSignal);
    std::signal(SIGTERM, surSignal);
}

bool ArretDemande() { return arret; }

void AttendArret()
{
    // Polls every 50 ms, so a stop is noticed within about that time.
    while (!arret)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace ravlin::testkit
