// Kills writers at random moments and checks that every file they write is always whole: the
// old version or the new one, byte for byte, never a mixture, a prefix or nothing. A writer is a
// child process that saves one file over and over, alternating two versions; the parent kills it
// (SIGKILL) after a random time within a few writes' span, then reads the file. One last clean
// save must clear whatever the killed writers left behind.
//
//   ravlin_killwriter [rounds per format (200)] [folder (a new temporary one)]
#include "ecran/EcrivainEcr.h"
#include "kvt/ControleKvtMemoire.h"
#include "platform/profile/ProfileFile.h"
#include "radio/kvt/Globale.h"
#include "radio/linkcontrol/ConfigFile.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace ravlin;

namespace {

std::string read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Format {
    std::string name;
    fs::path file;
    std::function<bool(int version)> write;  // writes version 0 or 1 to file
    fs::path backup;                         // empty: the writer keeps no backup
};

struct Figures {
    int rounds = 0, old = 0, fresh = 0, midWrite = 0, torn = 0;
    bool leftovers = false;
};

Format ecrFormat(const fs::path& dir)
{
    auto ecrans = std::make_shared<std::vector<std::shared_ptr<ecran::cEcran>>>(100);
    for (auto& e : *ecrans) e = std::make_shared<ecran::cEcran>();
    auto graphe = std::make_shared<ecran::GrapheEcr>();
    graphe->positions.resize(100);
    const fs::path file = dir / "Menu.ecr";
    return {".ecr", file, [=](int version) {
                for (auto& e : *ecrans) e->lBeep = 1000 + version;
                return ecran::EcrivainEcr(*ecrans, *graphe).EnregistrerEcrV10(file.string(), 100, true);
            },
            {}};
}

Format kvtFormat(const fs::path& dir)
{
    const fs::path file = dir / "Reseau.kvt";
    return {".kvt", file, [=](int version) {
                testkit::ControleKvtMemoire control;
                kvt::EtatProgrammeKvt etat;
                etat.premierTerminal = static_cast<std::int16_t>(version ? 2000 : 1);
                etat.dernierTerminal = static_cast<std::int16_t>(version ? 2999 : 9);
                return kvt::EcritConfiguration(file.string(), control, etat);
            },
            kvt::NomSauvegardeKvt(file.string())};
}

Format profileFormat(const fs::path& dir)
{
    const fs::path file = dir / "Setup.ini";
    return {"profile", file, [=](int version) {
                return platform::updateProfile(file.string(), [&](platform::ProfileFile& f) {
                    for (int k = 0; k < 200; ++k)
                        f.setString("Keys", "key" + std::to_string(k), std::string(version ? 20 : 5, 'v'));
                    return true;
                });
            },
            {}};
}

Format cfgFormat(const fs::path& dir)
{
    const fs::path file = dir / linkcontrol::ConfigFile::kName;
    return {"QDXCCtl.cfg", file, [=](int version) {
                linkcontrol::ControlConfig c;
                c.devices.resize(version ? 500 : 20);
                return linkcontrol::ConfigFile::write(file, c);
            },
            {}};
}

bool hasLeftovers(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().front() == '.') return true;
    return false;
}

Figures run(const Format& f, int rounds, std::mt19937& random)
{
    Figures fig;
    const fs::path dir = f.file.parent_path();
    // The two versions as a clean save writes them.
    std::string version[2];
    for (int v : {1, 0}) {
        if (!f.write(v)) {
            std::fprintf(stderr, "%s: a clean save failed\n", f.name.c_str());
            std::exit(2);
        }
        version[v] = read(f.file);
    }
    // A write's time as a freshly forked writer takes it, from its start.
    const auto start = std::chrono::steady_clock::now();
    const pid_t timed = ::fork();
    if (timed < 0) std::exit(2);
    if (timed == 0) {
        for (int k = 0; k < 4; ++k) f.write(k % 2);
        ::_exit(0);
    }
    ::waitpid(timed, nullptr, 0);
    const auto oneWrite = (std::chrono::steady_clock::now() - start) / 4;
    // Kill moments spread over about three writes.
    std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(oneWrite * 3).count());

    for (int round = 0; round < rounds; ++round) {
        const std::string before = read(f.file);
        const pid_t child = ::fork();
        if (child < 0) std::exit(2);
        if (child == 0) {
            for (int v = before == version[0] ? 1 : 0;; v ^= 1) f.write(v);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++fig.rounds;
        const std::string after = read(f.file);
        const bool whole = after == version[0] || after == version[1];
        const std::string backup = f.backup.empty() ? version[0] : read(f.backup);
        if (!whole || (backup != version[0] && backup != version[1])) {
            ++fig.torn;
            continue;
        }
        (after == before ? fig.old : fig.fresh)++;
        if (hasLeftovers(dir)) ++fig.midWrite;
    }
    fig.leftovers = !f.write(0) || read(f.file) != version[0] || hasLeftovers(dir);
    return fig;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    fs::path folder;
    if (argc > 2) {
        folder = argv[2];
        fs::create_directories(folder);
    } else {
        std::string t = (fs::temp_directory_path() / "ravlin-kill-XXXXXX").string();
        if (!::mkdtemp(t.data())) return 2;
        folder = t;
    }
    std::mt19937 random(std::random_device{}());
    std::printf("%-12s %6s %6s %6s %10s %5s %s\n", "format", "rounds", "old", "new", "mid-write", "torn",
                "after a clean save");
    bool ok = true;
    int n = 0;
    for (auto make : {ecrFormat, kvtFormat, profileFormat, cfgFormat}) {
        const fs::path dir = folder / ("f" + std::to_string(n++));
        fs::create_directories(dir);
        const Format f = make(dir);
        const Figures fig = run(f, rounds, random);
        std::printf("%-12s %6d %6d %6d %10d %5d %s\n", f.name.c_str(), fig.rounds, fig.old, fig.fresh, fig.midWrite,
                    fig.torn, fig.leftovers ? "LEFTOVERS" : "clean");
        std::fflush(stdout);
        ok = ok && fig.torn == 0 && !fig.leftovers;
    }
    if (argc <= 2) fs::remove_all(folder);
    return ok ? 0 : 1;
}
