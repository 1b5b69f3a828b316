/*
 * Checks ChangementModele::Change against fake services that record each call as a string in
 * appels, so the tests can assert which steps ran and in what order. The fixture makes a scratch
 * program folder holding a placeholder picture for every model and starts from model 3. Each test
 * then sets the confirmation answer, the picture's readability or the conversion result before
 * calling Change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChangementModele.h"
#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"

namespace {
struct Banc : ::testing::Test {
    std::filesystem::path dossier;
    EtatGenerateur etat;
    std::vector<std::string> appels;
    std::vector<std::string> messages;
    bool reponse = true;
    bool imageLisible = true;
    std::unique_ptr<ChangementModele> changement;

    void SetUp() override
    {
        // The seed and the test name keep each test's folder apart from the others.
        dossier = std::filesystem::temp_directory_path() /
                  ("modeles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dossier);
        // Each model's picture has to exist for Change to get past its file check; the fakes never
        // read the contents.
        for (const auto& m : TableModeles::Modeles())
            std::ofstream(dossier / m.image) << "picture";
        etat.DossierProgramme = dossier;
        etat.FixeModele(3);
        ChangementModele::Services s;
        s.confirmer = [this] {
            appels.push_back("confirmer");
            return reponse;
        };
        s.message = [this](const std::string& t) { messages.push_back(t); };
        s.prepareImage = [this](const std::string& chemin) {
            appels.push_back("image " + std::filesystem::path(chemin).filename().string());
            return imageLisible;
        };
        // Records the model code at the moment the window is committed, which shows whether this
        // runs before or after the model switches.
        s.valideLecteur = [this] { appels.push_back("valide " + std::to_string(etat.iModele)); };
        s.zoomParDefaut = [this] { appels.push_back("zoom"); };
        s.afficheLecteur = [this](int code) { appels.push_back("affiche " + std::to_string(code)); };
        s.marqueModifie = [this](const std::string& libelle) { appels.push_back("modifie " + libelle); };
        changement = std::make_unique<ChangementModele>(etat, s);
    }
    void TearDown() override { std::filesystem::remove_all(dossier); }

    void Stamp(int code)
    {
        for (int i = 1; i <= EtatGenerateur::kEcrans; ++i)
            etat.Ecran(i).iTypelecteur = static_cast<int16_t>(code);
    }
    void ExpectModel(int code, int lignes, int colonnes)
    {
        EXPECT_EQ(etat.iModele, code);
        EXPECT_EQ(etat.iModelePrecedent, code);
        EXPECT_EQ(etat.iNbLignesModele, lignes);
        EXPECT_EQ(etat.iNbColonnesModele, colonnes);
    }
};
}

TEST_F(Banc, ChangeRunsItsStepsInOrder)
{
    std::vector<std::string> vuParConversion;
    changement->convertirModele = [&](int p, int c) {
        vuParConversion = {std::to_string(p), std::to_string(c), std::to_string(etat.iModele),
                           std::to_string(etat.iModelePrecedent), std::to_string(etat.iNbLignesModele),
                           std::to_string(etat.iNbColonnesModele)};
        appels.push_back("convertir");
        return true;
    };
    // Going from 3 to 7 changes the display class, so the conversion runs. It sees the old and new
    // codes while the state already holds model 7 at 20 x 24.
    ASSERT_TRUE(changement->Change(7));
    // The window is committed with the old code 3, before the conversion runs and before the new
    // model is shown and marked modified.
    const std::vector<std::string> attendus = {"image TK76.pfo", "valide 3", "zoom", "convertir", "affiche 7",
                                               "modifie QV-K76 Selk"};
    EXPECT_EQ(appels, attendus);
    EXPECT_EQ(vuParConversion, (std::vector<std::string>{"3", "7", "7", "7", "20", "24"}));
    ExpectModel(7, 20, 24);
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i)
        ASSERT_EQ(etat.Ecran(i).iTypelecteur, 7) << i;
    // A change to 7 sets the save format to 1.
    EXPECT_EQ(etat.iFormatChoisi, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Banc, SameDisplayClassConvertsNothing)
{
    int conversions = 0;
    changement->convertirModele = [&](int, int) { return ++conversions, true; };
    ASSERT_TRUE(changement->Change(3));
    ASSERT_TRUE(changement->Change(1));
    EXPECT_EQ(etat.iFormatChoisi, 0);  // codes 1 to 3 leave the save format open
    ASSERT_TRUE(changement->Change(4));
    ASSERT_TRUE(changement->Change(5));
    // Only 1 to 4 crosses a display class; 3 to 3, 3 to 1 and 4 to 5 stay within theirs, and none
    // of the four shrinks the display.
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(std::count(appels.begin(), appels.end(), "confirmer"), 0);
}

TEST_F(Banc, CancelledConfirmationChangesNothing)
{
    etat.FixeModele(8);
    Stamp(8);
    reponse = false;
    EXPECT_TRUE(changement->Change(7));  // 20 x 20 to 20 x 24 only widens: not asked
    EXPECT_EQ(std::count(appels.begin(), appels.end(), "confirmer"), 0);
    appels.clear();
    // The first change left model 7, so model 8 is set again before trying 6.
    etat.FixeModele(8);
    Stamp(8);
    // Going from 20 x 20 to 20 x 16 narrows the display, and the refused answer stops Change
    // before any other step.
    EXPECT_FALSE(changement->Change(6));
    EXPECT_EQ(appels, (std::vector<std::string>{"confirmer"}));
    ExpectModel(8, 20, 20);
    EXPECT_EQ(etat.Ecran(1).iTypelecteur, 8);
}

TEST_F(Banc, MissingOrUnreadablePictureStopsBeforeAnyChange)
{
    etat.FixeModele(7);
    std::filesystem::remove(dossier / "tK43.pfo");
    // Going from 7 to 3 shrinks the display, so confirmation comes first; the missing file then
    // stops Change before the picture is prepared.
    EXPECT_FALSE(changement->Change(3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file " + (dossier / "tK43.pfo").string() + " could not be found");
    EXPECT_EQ(appels, (std::vector<std::string>{"confirmer"}));
    ExpectModel(7, 20, 24);

    appels.clear();
    imageLisible = false;
    // This time the file exists but prepareImage reports it unreadable; the message names the file
    // and the model stays 7.
    EXPECT_FALSE(changement->Change(6));
    EXPECT_EQ(appels, (std::vector<std::string>{"confirmer", "image TK65.pfo"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("TK65.pfo"), std::string::npos);
    ExpectModel(7, 20, 24);
}

TEST_F(Banc, RefusedConversionPutsTheModelBack)
{
    Stamp(3);
    changement->convertirModele = [](int, int) { return false; };
    // Going from 3 to 4 crosses display classes. The refused conversion restores model 3, keeps
    // the screens' stamp, reports one message and never shows model 4.
    EXPECT_FALSE(changement->Change(4));
    ExpectModel(3, 4, 16);
    EXPECT_EQ(etat.Ecran(1).iTypelecteur, 3);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::count(appels.begin(), appels.end(), "affiche 4"), 0);
}

TEST_F(Banc, OpenAndLoadDoNotCommitTheWindow)
{
    ASSERT_TRUE(changement->Change(3, false));
    EXPECT_EQ(std::count(appels.begin(), appels.end(), "valide 3"), 0);
}

TEST_F(Banc, UnknownPreviousCodeAsksAndConvertsNothing)
{
    // A previous code of 12 is outside ConfirmationRequise's range and has no display class, so
    // nothing is asked or converted.
    etat.iModele = etat.iModelePrecedent = 12;
    int conversions = 0;
    changement->convertirModele = [&](int, int) { return ++conversions, true; };
    ASSERT_TRUE(changement->Change(8));
    EXPECT_EQ(conversions, 0);
    EXPECT_EQ(std::count(appels.begin(), appels.end(), "confirmer"), 0);
    ExpectModel(8, 20, 20);
    // The stamp reaches screen 100 as well.
    EXPECT_EQ(etat.Ecran(100).iTypelecteur, 8);
    EXPECT_FALSE(changement->Change(0));
}
