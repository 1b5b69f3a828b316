// Bytes from outside as a .kvt file or Setup.ini: the key reader and the loader must end with a
// result, and a failed load must leave both collections empty.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "kvt/ControleKvtMemoire.h"
#include "radio/kvt/Globale.h"

using namespace ravlin::kvt;

namespace {

std::string cheminTemporaire()
{
    static const std::string chemin =
        (std::filesystem::temp_directory_path() / ("fuzz_kvt." + std::to_string(::getpid())))
            .string();
    return chemin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fichier = cheminTemporaire();
    {
        std::ofstream f(fichier, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string valeur;
    for (const char* cle : {"Language", "File1", "Signature"})
        if (!LitCleIni("General", cle, valeur, fichier) && !valeur.empty()) std::abort();
    if (LitCleIni("Satellite16", "Enabled", valeur, fichier) &&
        valeur.find('\n') != std::string::npos)
        std::abort();

    ravlin::testkit::ControleKvtMemoire control;
    control.addSatellite(1);
    control.addDevice(1);
    PlageTerminaux plage;
    if (!LitConfiguration(fichier, control, &plage) &&
        (control.satelliteCount() != 0 || control.deviceCount() != 0))
        std::abort();
    if (control.satelliteCount() > kSectionsSatellite) std::abort();
    std::remove(fichier.c_str());
    return 0;
}
