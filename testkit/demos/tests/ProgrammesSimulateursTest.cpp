// The simulator programs as a user starts them: --help answers, and a terminal count that the
// two-digit terminal address cannot carry is refused before anything starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int sortie(const std::string& programme, const std::string& options)
{
    const std::string ligne = std::string(RAVLIN_SIM_DIR) + "/" + programme + " " + options + " >/dev/null 2>&1";
    const int r = std::system(ligne.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

TEST(ProgrammesSimulateurs, AnswerHelpAndRefuseTerminalCountsBeyondTwoDigits)
{
    const struct {
        const char* programme;
        const char* options;
        int attendu;
    } cas[] = {
        {"sim_demo_24", "--help", 0},
        {"sim_demo_24", "--terminals 100", 2},
        {"sim_demo_24", "--terminals 0", 2},
        {"sim_demo_korvanet", "--help", 0},
        {"sim_demo_korvanet", "--terminals 200", 2},
        {"sim_basestation", "--help", 0},
        {"sim_basestation", "--stations 0", 2},
        {"sim_loader", "--help", 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(sortie(c.programme, c.options), c.attendu) << c.programme << " " << c.options;
}

// The simulated network names the station IDs it holds, station 0 among them (the setup
// program's default ID).
TEST(ProgrammesSimulateurs, TheBaseStationNetworkNamesItsStationsFromZero)
{
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    const std::string programme = std::string(RAVLIN_SIM_DIR) + "/sim_basestation";
    char* argv[] = {const_cast<char*>(programme.c_str()), const_cast<char*>("--stations"), const_cast<char*>("2"),
                    nullptr};
    pid_t pid = -1;
    const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    ASSERT_EQ(r, 0);
    // Its first two lines: the pseudo-terminal, then the stations.
    std::string texte;
    char c;
    while (std::count(texte.begin(), texte.end(), '\n') < 2 && ::read(tube[0], &c, 1) == 1)
        texte += c;
    ::close(tube[0]);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    EXPECT_NE(texte.find("\nBase station IDs: 0 to 2\n"), std::string::npos) << texte;
}

}  // namespace
