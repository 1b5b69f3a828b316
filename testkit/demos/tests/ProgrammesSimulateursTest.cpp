// The simulator programs as a user starts them: --help answers, and a terminal count that the
// two-digit terminal address cannot carry is refused before anything starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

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

}  // namespace
