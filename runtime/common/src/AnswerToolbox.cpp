/*
 * Builds the screen frames sent to terminals: a free-text screen from the answer lines, a screen
 * that reports an undefined number, a file screen filled with the host's field texts, and the
 * screen a pressed key leads to. Each one returns no value when the screen cannot be framed, so
 * callers choose a fallback.
 */
#include "runtime/common/AnswerToolbox.h"

#include <exception>

#include "ecran/Texte.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::runtime {
namespace {

// A frame of a screen whose values the file or the host chose: arithmetic errors (flags that
// are neither 0 nor 1) are refused rather than taken down the control.
std::optional<std::string> frame(ecran::cEcran& e)
{
    try {
        return e.RenvoieTrameEcran();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::shared_ptr<ecran::cEcran> blankScreen()
{
    auto e = std::make_shared<ecran::cEcran>();
    e->MonActivationSaisie()->DesactiveTouchesSaisie();
    e->MesTouches()->DesactiveTouchesFonction();
    return e;
}

}  // namespace

std::optional<std::string> BuildFreeTextScreen(const AnswerLines& lines, int nLines, std::int16_t model)
{
    auto e = blankScreen();
    e->iTypelecteur = model;
    for (int k = 1; k <= nLines && k <= AnswerLines::kNbLignes; ++k) {
        // Each line is cut to 16 characters and its spaces become '@', so "AB C" is sent as
        // "AB@C".
        std::string t = lines.line(k).substr(0, 16);
        for (char& c : t)
            if (c == ' ')
                c = '@';
        e->MonAffichage(k)->sTexte = std::move(t);
    }
    return frame(*e);
}

std::optional<std::string> BuildScreenNotDefined(std::string_view title, std::int32_t screen, std::int32_t mode,
                                                 std::string_view data)
{
    auto e = blankScreen();
    e->MonAffichage(1)->sTexte = std::string(title);
    e->MonAffichage(2)->sTexte = "iScreen:" + text::str(std::int64_t{screen});
    e->MonAffichage(3)->sTexte = "iMode :" + text::str(std::int64_t{mode});
    e->MonAffichage(4)->sTexte = "sData : " + std::string(data);
    return frame(*e);
}

std::optional<std::string> BuildScreenAnswer(ecran::cEcran& e, AnswerLines& lines, int nFields)
{
    auto& saisie = *e.MonActivationSaisie();
    saisie.sDefaut = lines.DefaultInput;
    for (int k = 1; k <= nFields; ++k)
        e.MonChamps(k)->sTexte = lines.line(k);
    auto result = frame(e);
    // The texts are cleared again after framing because the screen object belongs to the open file
    // and serves later answers; the answer lines are consumed as well.
    lines.clearLines();
    saisie.sDefaut.clear();
    for (int k = 1; k <= nFields; ++k)
        e.MonChamps(k)->sTexte.clear();
    return result;
}

std::string KeyToScreen(ScreenSet& screens, std::string_view key, std::int16_t currentScreen,
                        std::int16_t& nextScreen)
{
    if (key.empty())
        return {};
    int index;
    if (key == "LFT")
        index = 19;
    else if (key == "RGT")
        index = 20;
    else if (key == "UP")
        index = 21;
    else if (key == "DWN")
        index = 22;
    else if (key == "ESC")
        index = 23;
    else if (key == "ENT")
        index = 24;
    else if (key[0] == 'F') {
        const char last = key.back();
        // A function key takes its last digit plus 9, so "F3" gives index 12; a digit key "5"
        // gives index 5.
        index = (last >= '0' && last <= '9' ? last - '0' : 0) + 9;
    } else if (key[0] >= '0' && key[0] <= '9')
        index = key[0] - '0';
    else
        return {};
    ecran::cEcran* current = screens.at(currentScreen);
    if (!current)
        return {};
    const std::int16_t target = current->MesTouches()->target(index);
    // A target outside the open screens, or a frame that fails, yields an empty string and leaves
    // nextScreen unchanged, so the message goes on to the host.
    ecran::cEcran* next = screens.at(target);
    if (!next)
        return {};
    auto f = frame(*next);
    if (!f)
        return {};
    nextScreen = target;
    return *std::move(f);
}

}  // namespace ravlin::runtime
