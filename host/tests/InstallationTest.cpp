// What a host programmer and a desktop user meet: the build installed into a temporary prefix,
// the example host built against it from outside the tree (find_package) and with the tree added
// as a sub-project, each host serving a designer-written screen file to a simulated terminal; and
// the installed designer started from the prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kvt/DossierTemporaire.h"
#include "runtimehost/ScriptedHost.h"
#include "testkit/ecr/RuntimeScreens.h"
#include "testkit/ip24/SimTerminal24.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::LitOctets;

namespace {

// Runs a shell command, its output kept in `journal`; true when it succeeded.
bool commande(const std::string& ligne, const fs::path& journal)
{
    const int r = std::system((ligne + " > '" + journal.string() + "' 2>&1").c_str());
    return r == 0;
}

// A program started with its standard output on a pipe; killed when still running at the end.
class Processus {
public:
    bool lance(const std::vector<std::string>& arguments)
    {
        int tube[2];
        if (::pipe(tube) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, tube[0]);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int r = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
        sortie_ = tube[0];
        if (r != 0) pid_ = -1;
        return r == 0;
    }
    // The first line the program writes, "" when none comes in time.
    std::string ligne(std::chrono::milliseconds limite)
    {
        std::string l;
        const auto fin = std::chrono::steady_clock::now() + limite;
        char c;
        while (std::chrono::steady_clock::now() < fin) {
            pollfd p{sortie_, POLLIN, 0};
            if (::poll(&p, 1, 100) == 1) {
                if (::read(sortie_, &c, 1) != 1) break;
                if (c == '\n') return l;
                l += c;
            }
        }
        return {};
    }
    // The exit status, or -1 when it has not ended in time.
    int fin(std::chrono::milliseconds limite)
    {
        const auto fin = std::chrono::steady_clock::now() + limite;
        while (std::chrono::steady_clock::now() < fin) {
            int statut = 0;
            if (::waitpid(pid_, &statut, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    ~Processus()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (sortie_ >= 0) ::close(sortie_);
    }

private:
    pid_t pid_ = -1;
    int sortie_ = -1;
};

class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefixe_ = dossier_.chemin() / "prefixe";
        ASSERT_TRUE(commande(std::string(RAVLIN_CMAKE) + " --install '" RAVLIN_BUILD_DIR "' --prefix '" +
                                 prefixe_.string() + "'",
                             dossier_.chemin() / "install.log"))
            << LitOctets(dossier_ / "install.log");
    }

    // Configures and builds the host `cible` from `source` in a folder of its own, the commands
    // run with `environnement` (assignments) first; the program's path.
    fs::path construitHote(const fs::path& source, const std::string& options, const std::string& cible = "hote24",
                           const std::string& environnement = "")
    {
        const fs::path build = dossier_.chemin() / ("hote-build-" + std::to_string(++constructions_));
        const std::string cmake = environnement + " " RAVLIN_CMAKE;
        const bool ok = commande(cmake + " -S '" + source.string() + "' -B '" + build.string() + "' " +
                                     RAVLIN_HOST_CONFIGURE + " " + options,
                                 dossier_.chemin() / "configure.log");
        EXPECT_TRUE(ok) << LitOctets(dossier_ / "configure.log");
        EXPECT_TRUE(commande(cmake + " --build '" + build.string() + "' --target " + cible + " -j 4",
                             dossier_.chemin() / "build.log"))
            << LitOctets(dossier_ / "build.log");
        for (const auto& e : fs::recursive_directory_iterator(build))
            if (e.path().filename() == cible && e.is_regular_file()) return e.path();
        return {};
    }

    // A host compiled by hand from `fichier` with the flags pkg-config gives for `paquet` (its
    // C++ standard too).
    fs::path construitHotePkgConfig(const fs::path& fichier, const fs::path& prefixe, const std::string& options,
                                    const std::string& paquet = "ravlin-ip24")
    {
        const fs::path hote = dossier_.chemin() / (fichier.stem().string() + "-pkgconfig");
        EXPECT_TRUE(commande("PKG_CONFIG_PATH='" + (prefixe / "lib" / "pkgconfig").string() + "' sh -c '" RAVLIN_CXX
                             " \"" + fichier.string() + "\" -o \"" + hote.string() + "\" $(pkg-config --cflags --libs " +
                                 paquet + ") " + options + "'",
                             dossier_.chemin() / "pkgconfig.log"))
            << LitOctets(dossier_ / "pkgconfig.log");
        return hote;
    }

    // A host of the tree's host/ folder copied outside the tree, so nothing of the tree is at hand.
    fs::path copieHote(const std::string& dossier = "exemple")
    {
        const fs::path source = dossier_.chemin() / ("source-" + fs::path(dossier).filename().string());
        fs::create_directories(source);
        for (const auto& e : fs::directory_iterator(fs::path(RAVLIN_SOURCE_DIR) / "host" / dossier))
            fs::copy_file(e.path(), source / e.path().filename(), fs::copy_options::overwrite_existing);
        return source;
    }

    // The run path (RUNPATH or RPATH) a program carries: its folders in order.
    std::vector<std::string> cheminsExecution(const fs::path& programme)
    {
        const fs::path journal = dossier_.chemin() / "readelf.log";
        EXPECT_TRUE(commande("readelf -d '" + programme.string() + "'", journal)) << LitOctets(journal.string());
        std::vector<std::string> dossiers;
        const std::string texte = LitOctets(journal.string());
        for (const char* marque : {"Library runpath: [", "Library rpath: ["}) {
            for (auto debut = texte.find(marque); debut != std::string::npos; debut = texte.find(marque, debut)) {
                debut += std::strlen(marque);
                std::string liste = texte.substr(debut, texte.find(']', debut) - debut);
                for (std::size_t p = 0; p <= liste.size();) {
                    const std::size_t fin = std::min(liste.find(':', p), liste.size());
                    dossiers.push_back(liste.substr(p, fin - p));
                    p = fin + 1;
                }
            }
        }
        return dossiers;
    }

    // The link control's host built against `prefixe` as if the system searched its lib folder:
    // it carries no run path, and loads the library through the loader's search path.
    void hoteLienSysteme(const fs::path& prefixe)
    {
        ::setenv("RAVLIN_DATA_DIR", (dossier_.chemin() / "etat").c_str(), 1);
        const std::string lib = (prefixe / "lib").string();
        hoteLienSysteme_ = construitHote(copieHote("tests/hotelien"), "-DCMAKE_PREFIX_PATH='" + prefixe.string() + "'",
                                         "hotelien", "LIBRARY_PATH='" + lib + "'");
        ASSERT_FALSE(hoteLienSysteme_.empty());
        EXPECT_EQ(cheminsExecution(hoteLienSysteme_), std::vector<std::string>{});
        EXPECT_EQ(hoteLien(hoteLienSysteme_, "LD_LIBRARY_PATH='" + lib + "'"), "library loaded");
    }

    // The link control's host built against `prefixe`, a prefix moved after its install, with the
    // CMake package and with pkg-config: each carries the prefix's lib folder in its run path and,
    // where `charge`, loads the library with nothing else given.
    void hoteLienDeplace(const fs::path& prefixe, bool charge)
    {
        ::setenv("RAVLIN_DATA_DIR", (dossier_.chemin() / "etat").c_str(), 1);
        const fs::path source = copieHote("tests/hotelien");
        const fs::path lib = fs::canonical(prefixe / "lib");
        for (const fs::path& hote :
             {construitHote(source, "-DCMAKE_PREFIX_PATH='" + prefixe.string() + "'", "hotelien"),
              construitHotePkgConfig(source / "HoteLien.cpp", prefixe, "", "ravlin-linkcontrol")}) {
            SCOPED_TRACE(hote.string());
            ASSERT_FALSE(hote.empty());
            const std::vector<std::string> chemins = cheminsExecution(hote);
            EXPECT_FALSE(chemins.empty());
            for (const auto& c : chemins) EXPECT_EQ(fs::weakly_canonical(c), lib) << c;
            if (charge) {
                EXPECT_EQ(hoteLien(hote), "library loaded");
            }
        }
    }

    // What the link control's host says, run with `environnement`: "library loaded" or why not.
    std::string hoteLien(const fs::path& hote, const std::string& environnement = "")
    {
        const fs::path journal = dossier_.chemin() / "hotelien.log";
        commande("env " + environnement + " '" + hote.string() + "'", journal);
        std::string texte = LitOctets(journal.string());
        return texte.substr(0, texte.find('\n'));
    }

    // The host serves a screen file written by the designer's writer; a terminal connects,
    // presses a key and disconnects, and receives exactly the screens the host chose.
    void joue(const fs::path& hote)
    {
        ASSERT_FALSE(hote.empty());
        const std::string ecr = dossier_ / "application.ecr";
        ASSERT_TRUE(ravlin::testkit::ecr::writeRuntimeApplication(ecr, 4, 5));
        ravlin::testkit::ReferenceScreens reference;
        ASSERT_TRUE(reference.load(ecr, 5));
        // Each simulated terminal takes the control's port on its own address: the control
        // binds 127.0.0.1 only, through the user's network settings.
        fs::create_directories(dossier_.chemin() / "config" / "ravlin");
        std::ofstream(dossier_.chemin() / "config" / "ravlin" / "ravlin24rf.ini")
            << "[Network]\r\nBindAddress=127.0.0.1\r\n";
        ::setenv("XDG_CONFIG_HOME", (dossier_.chemin() / "config").c_str(), 1);

        Processus p;
        ASSERT_TRUE(p.lance({hote.string(), ecr, "0"}));
        const std::string annonce = p.ligne(20s);
        ASSERT_EQ(annonce.rfind("port ", 0), 0u) << annonce;
        const int port = std::atoi(annonce.c_str() + 5);

        ravlin::testkit::ip24::SimTerminal24 terminal("127.0.0.2", static_cast<std::uint16_t>(port), 7);
        ASSERT_TRUE(terminal.open().ok());
        std::map<int, std::string> attendu;
        terminal.setFrameCheck([&](const ravlin::runtime::tMessage& m) -> std::string {
            const auto it = attendu.find(m.iSynchro);
            if (it == attendu.end() || it->second != m.sContent) return "unexpected frame [" + m.sContent + "]";
            return {};
        });
        auto attend = [&](std::size_t reponses) {
            const auto fin = std::chrono::steady_clock::now() + 10s;
            while (terminal.answers() < reponses && std::chrono::steady_clock::now() < fin) {
                terminal.poll();
                std::this_thread::sleep_for(5ms);
            }
            return terminal.answers() >= reponses;
        };
        terminal.connect();
        attendu[terminal.synchro()] = reference.frame(2, 25, {"HELLO 7"});
        ASSERT_TRUE(attend(1));
        EXPECT_EQ(terminal.screen(), 2);
        terminal.setScreen(1);
        terminal.pressKey("UP");
        attendu[terminal.synchro()] = reference.frame(3, 25, {"", "KEY UP"});
        ASSERT_TRUE(attend(2));
        EXPECT_EQ(terminal.screen(), 3);
        terminal.disconnect();
        EXPECT_EQ(p.fin(10s), 0);
        for (const auto& f : terminal.faults()) ADD_FAILURE() << f;
    }

    DossierTemporaire dossier_;
    fs::path prefixe_;
    int constructions_ = 0;
    fs::path hoteLienSysteme_;
};

TEST_F(Installation, HostBuiltOutsideTheTreeWithFindPackageServesATerminal)
{
    // The package, its headers and libraries, and nothing of the test kit.
    EXPECT_TRUE(fs::exists(prefixe_ / "lib" / "cmake" / "Ravlin" / "RavlinConfig.cmake"));
    EXPECT_TRUE(fs::exists(prefixe_ / "include" / "ravlin" / "runtime" / "ip24" / "Ravlin24RF.h"));
    EXPECT_TRUE(fs::exists(prefixe_ / "include" / "ravlin" / "platform" / "events" / "StandaloneEventLoop.h"));
    EXPECT_TRUE(fs::is_symlink(prefixe_ / "lib" / "libqdxcli32.so"));
    EXPECT_FALSE(fs::exists(prefixe_ / "include" / "ravlin" / "testkit"));
    // The example host sets no C++ standard: the package gives it.
    const fs::path source = copieHote();
    joue(construitHote(source, "-DCMAKE_PREFIX_PATH='" + prefixe_.string() + "'"));

    // The same source through pkg-config.
    joue(construitHotePkgConfig(source / "Hote24.cpp", prefixe_, ""));
}

// A host that places only the radio link control, which loads the protocol library at run time.
// Installed where the system searches (here the compiler's and the loader's search paths name the
// prefix's lib folder, as they name /usr/lib/<arch>), the package gives the host no run path and
// the loader finds the library; installed in a prefix of one's own and moved, the host carries
// the moved lib folder in its run path, from the CMake package and from pkg-config alike.
TEST_F(Installation, LinkControlHostHasNoRunPathToASystemFolderAndOneToAMovedPrefix)
{
    hoteLienSysteme(prefixe_);
    // Nothing but the search path leads it to the library.
    const std::string seul = hoteLien(hoteLienSysteme_);
    EXPECT_EQ(seul.rfind("Cannot load libqdxcli32.so", 0), 0u) << seul;

    const fs::path apres = dossier_.chemin() / "ailleurs" / "prefixe";
    fs::create_directories(apres.parent_path());
    fs::rename(prefixe_, apres);
    // The sanitizers' runtime calls dlopen for the program, and the loader then searches the
    // runtime's run path, not the program's: the shared build's test loads through it instead.
    hoteLienDeplace(apres, !RAVLIN_INSTRUMENTED);
}

// The tree built with every exported library shared, as a parent project or a packager may ask,
// and without tests: only the programs and the libraries are defined and built, with neither
// GoogleTest, Qt's test module nor zlib at hand. Installed and then moved elsewhere, every
// program and library still finds its libraries, the link control's host finds the protocol
// library, and the example host, which sets no C++ standard, builds against the moved prefix
// (CMake package and pkg-config) and serves a terminal.
TEST_F(Installation, SharedLibrariesInstalledAndMovedServeAHostThatSetsNoStandard)
{
    const fs::path build = dossier_.chemin() / "partage-build";
    const fs::path avant = dossier_.chemin() / "partage-prefixe";
    const fs::path apres = dossier_.chemin() / "ailleurs" / "prefixe";
    const std::string cmake = RAVLIN_CMAKE;
    ASSERT_TRUE(commande(cmake + " -S '" RAVLIN_SOURCE_DIR "' -B '" + build.string() + "' -G '" RAVLIN_GENERATOR
                             "' -DCMAKE_BUILD_TYPE=Debug -DBUILD_SHARED_LIBS=ON -DRAVLIN_TESTS=OFF"
                             " -DRAVLIN_QT=" RAVLIN_QT_STATE " -DCMAKE_CXX_COMPILER='" RAVLIN_CXX "'"
                             " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON"
                             " -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_INSTALL_PREFIX='" + avant.string() + "'",
                         dossier_.chemin() / "partage-configure.log"))
        << LitOctets(dossier_ / "partage-configure.log");
    // No target of a test, the test kit, a screenshot or a fake library exists.
    ASSERT_TRUE(commande(cmake + " --build '" + build.string() + "' --target help", dossier_.chemin() / "cibles.log"));
    const std::string liste = LitOctets(dossier_ / "cibles.log");
    for (const char* mot : {"tests/", "_tests", "testkit", "sim_", "_shot", "screenshots", "capture_", "fake",
                            "document_essai", "killwriter"})
        EXPECT_EQ(liste.find(mot), std::string::npos) << mot;
    ASSERT_TRUE(commande(cmake + " --build '" + build.string() + "' -j 4", dossier_.chemin() / "partage-build.log"))
        << LitOctets(dossier_ / "partage-build.log");
    // The programs and the demos' data maker; no screenshot tool, simulator or fake library.
    const std::set<std::string> programmes{"Generator", "KORVANET-Setup", "Marup", "DemoRavlin24",
                                           "DemoRavlinKorvanet", "genere_donnees_demo"};
    for (const auto& e : fs::directory_iterator(build / "bin")) {
        if (e.is_regular_file() && ::access(e.path().c_str(), X_OK) == 0) {
            EXPECT_TRUE(programmes.count(e.path().filename())) << e.path();
        }
    }
    for (const auto& e : fs::directory_iterator(build / "lib"))
        EXPECT_EQ(e.path().filename().string().find("fake"), std::string::npos) << e.path();

    ASSERT_TRUE(commande(cmake + " --install '" + build.string() + "'", dossier_.chemin() / "partage-install.log"))
        << LitOctets(dossier_ / "partage-install.log");
    // The protocol library under the name the link control loads, the others versioned with the
    // package and marked as debug builds.
    EXPECT_TRUE(fs::exists(avant / "lib" / "libqdxcli32.so.1"));
    EXPECT_TRUE(fs::exists(avant / "lib" / "libravlin_runtime_ip24d.so.3"));
    EXPECT_FALSE(fs::exists(avant / "lib" / "libravlin_runtime_ip24d.a"));
    // Each exported target names the header folder once and asks for C++20.
    const std::string cibles = LitOctets((avant / "lib" / "cmake" / "Ravlin" / "RavlinTargets.cmake").string());
    EXPECT_EQ(cibles.find("include/ravlin;${_IMPORT_PREFIX}/include/ravlin"), std::string::npos) << cibles;
    EXPECT_NE(cibles.find("INTERFACE_COMPILE_FEATURES \"cxx_std_20\""), std::string::npos) << cibles;

    // The link control's host, the library beside the shared control.
    hoteLienSysteme(avant);

    fs::create_directories(apres.parent_path());
    fs::rename(avant, apres);
    hoteLienDeplace(apres, true);
    std::vector<fs::path> binaires;
    for (const auto& dossier : {apres / "bin", apres / "lib"}) {
        for (const auto& e : fs::directory_iterator(dossier)) {
            if (e.is_regular_file() && (dossier.filename() == "bin" || e.path().string().find(".so") != std::string::npos))
                binaires.push_back(e.path());
        }
    }
    EXPECT_GE(binaires.size(), 10u);
    for (const auto& b : binaires) {
        const fs::path journal = dossier_.chemin() / "ldd.log";
        EXPECT_TRUE(commande("ldd '" + b.string() + "'", journal)) << b;
        const std::string liens = LitOctets(journal.string());
        EXPECT_EQ(liens.find("not found"), std::string::npos) << b << "\n" << liens;
    }

    const fs::path source = copieHote();
    joue(construitHote(source, "-DCMAKE_PREFIX_PATH='" + apres.string() + "'"));
    joue(construitHotePkgConfig(source / "Hote24.cpp", apres, "-Wl,-rpath," + (apres / "lib").string()));
}

TEST_F(Installation, HostBesideTheTreeAddedWithAddSubdirectoryServesATerminal)
{
    joue(construitHote(fs::path(RAVLIN_SOURCE_DIR) / "host" / "tests" / "sousprojet",
                       "-DRAVLIN_SOURCE_DIR='" RAVLIN_SOURCE_DIR "'"));
}

// Started from the prefix under a virtual display, the designer reads its language file (its
// main window takes the caption "Menu Creation" from it) and its terminal picture: its start-up
// ends with the main window up and no dialog box. Without one of them, a box says so.
TEST_F(Installation, InstalledDesignerFindsItsLanguageFilesAndPictures)
{
    if (!RAVLIN_HAS_DESIGNER) GTEST_SKIP() << "the designer is not built";
    if (std::system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null && "
                    "command -v xprop >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb, xwininfo or xprop missing";
    const fs::path partage = prefixe_ / "share" / "ravlin";
    EXPECT_TRUE(fs::exists(partage / "English.tra"));
    EXPECT_FALSE(fs::exists(prefixe_ / "bin" / "English.tra"));
    ::setenv("XDG_CONFIG_HOME", (dossier_.chemin() / "config").c_str(), 1);
    ::setenv("RAVLIN_DATA_DIR", (dossier_.chemin() / "etat").c_str(), 1);
    const fs::path fenetres = dossier_.chemin() / "fenetres.txt";
    // Each case takes one more file away from the prefix.
    const struct {
        const char* retire;
        bool principale;
        bool boite;
    } cas[] = {{nullptr, true, false}, {"tK43.pfo", true, true}, {"English.tra", false, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.retire ? c.retire : "nothing taken away");
        if (c.retire) {
            ASSERT_TRUE(fs::remove(partage / c.retire));
        }
        fs::remove(fenetres);
        commande("sh '" RAVLIN_SOURCE_DIR "/host/tests/demarrage_designer.sh' '" +
                     (prefixe_ / "bin" / "Generator").string() + "' '" + fenetres.string() + "'",
                 dossier_.chemin() / "xvfb.log");
        const std::string liste = LitOctets(fenetres.string());
        EXPECT_EQ(liste.find("IsViewable NORMAL \"Menu Creation") != std::string::npos, c.principale)
            << liste << LitOctets(dossier_ / "xvfb.log");
        EXPECT_EQ(liste.find("IsViewable DIALOG ") != std::string::npos, c.boite) << liste;
    }
}

}  // namespace
