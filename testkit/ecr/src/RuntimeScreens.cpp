/*
 * Builds a test screen application of count screens and writes it as an .ecr file. runtimeScreens
 * fills plain records: every screen gets 25 display lines and 25 fields in a fixed grid, the first
 * screen gets five keys, and the second gets an input range. runtimeApplication copies each record
 * into a cEcran. writeRuntimeApplication saves those screens with an empty GrapheEcr through
 * EcrivainEcr::EnregistrerEcrV10.
 */
#include "testkit/ecr/RuntimeScreens.h"

#include <string>

#include "ecran/EcrivainEcr.h"

namespace ravlin::testkit::ecr {

std::vector<ScreenRecord> runtimeScreens(int model, int count)
{
    std::vector<ScreenRecord> screens(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        ScreenRecord& s = screens[static_cast<std::size_t>(n - 1)];
        s.model = static_cast<std::int16_t>(model);
        // Only the second screen later gets a non-zero maximum; every other screen keeps 0.
        s.input.maximum = 0;
        for (int k = 0; k < 25; ++k) {
            s.displayLines[static_cast<std::size_t>(k)].y = static_cast<std::int16_t>(k);
            // Every field is at x 8 on row k, 8 characters long.
            s.fields[static_cast<std::size_t>(k)] = {8, static_cast<std::int16_t>(k), 8};
        }
        s.displayLines[0].text = "SCREEN " + std::to_string(n);
    }
    ScreenRecord& first = screens[0];
    const auto key = [&](int index, int target) {
        first.keyFlags[static_cast<std::size_t>(index)] = 1;
        first.keyTargets[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(target);
    };
    // Targets follow count: with count 3, ENT goes to 2, F1 to 3 and ESC to 4, one past the last
    // screen; with count 1, ENT gets 0.
    key(24, count >= 2 ? 2 : 0);  // ENT
    key(10, count);               // F1
    key(23, count + 1);           // ESC
    key(1, 0);                    // "1"
    key(21, 0);                   // UP
    if (count >= 2) {
        screens[1].input.maximum = 5;
        screens[1].input.minimum = 1;
    }
    return screens;
}

std::vector<std::shared_ptr<ravlin::ecran::cEcran>> runtimeApplication(int model, int count)
{
    using ravlin::ecran::cEcran;
    std::vector<std::shared_ptr<cEcran>> out;
    const auto records = runtimeScreens(model, count);
    for (const ScreenRecord& r : records) {
        auto e = std::make_shared<cEcran>();
        e->iTypelecteur = r.model;
        e->MonActivationSaisie()->iMaximum = r.input.maximum;
        e->MonActivationSaisie()->iMinimum = r.input.minimum;
        // The screen's display lines and fields are numbered from 1, and the records from 0.
        for (int k = 1; k <= 25; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            e->MonAffichage(k)->sTexte = r.displayLines[i].text;
            e->MonAffichage(k)->SetY(r.displayLines[i].y);
            e->MonChamps(k)->SetX(r.fields[i].x);
            e->MonChamps(k)->SetY(r.fields[i].y);
            e->MonChamps(k)->SetLongueur(r.fields[i].length);
        }
        for (int key = 0; key < 25; ++key) {
            e->MesTouches()->setFlag(key, r.keyFlags[static_cast<std::size_t>(key)]);
            e->MesTouches()->setTarget(key, r.keyTargets[static_cast<std::size_t>(key)]);
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool writeRuntimeApplication(const std::string& path, int model, int count)
{
    const auto screens = runtimeApplication(model, count);
    ravlin::ecran::GrapheEcr graphe;
    ravlin::ecran::EcrivainEcr writer(screens, graphe);
    // count is passed as the number of screens to save and must match screens.size().
    return writer.EnregistrerEcrV10(path, count, true);
}

}  // namespace ravlin::testkit::ecr
