/*
 * Test fixture for the setup window. The constructor makes sure a single QApplication exists and
 * points XDG_CONFIG_HOME and RAVLIN_DATA_DIR into the temporary folder, so Setup.ini lands at
 * config/ravlin/Setup.ini there. Each test calls demarre first: main, etat and rf1 are empty until
 * then. The helpers read the files, the status panels and the expected texts.
 */
#pragma once
// A setup window on an RF1 held in memory, its settings in a temporary folder, its dialogs
// scripted and its five-tick waits made of 1 ms ticks.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "LiaisonMemoire.h"
#include "Main.h"
#include "kvt/DossierTemporaire.h"
#include "platform/settings/Settings.h"
#include "platform/text/CodePage.h"
#include "platform/ui/ScriptedDialogs.h"

inline QApplication& applicationTest()
{
    // Static, because QApplication keeps references to argc and argv for its whole life. The
    // application is made once per process and is not deleted.
    static int argc = 1;
    static char nom[] = "setup_window_tests";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class FixtureMain : public ::testing::Test {
protected:
    // reglages_ can use dossier_ here because dossier_ is declared before it.
    FixtureMain() : reglages_(dossier_.chemin() / "settings")
    {
        applicationTest();
        ::setenv("XDG_CONFIG_HOME", (dossier_.chemin() / "config").c_str(), 1);
        ::setenv("RAVLIN_DATA_DIR", (dossier_.chemin() / "data").c_str(), 1);
    }

    // The window made and loaded, as the program starts it.
    Main& demarre(const std::string& ligneCommande = "")
    {
        auto rf = std::make_unique<LiaisonMemoire>();
        // rf1 keeps a pointer to the control after ownership moves into main, so tests can inspect
        // it while main exists.
        rf1 = rf.get();
        etat = std::make_unique<EtatSetup>();
        main = std::make_unique<Main>(*etat, dialogues, reglages_, std::move(rf));
        // Set before Form_Load, so any wait that loading makes already uses the short interval.
        main->Timer1->setInterval(1);
        main->setLigneCommande(ligneCommande);
        main->Form_Load();
        return *main;
    }
    // The path the XDG_CONFIG_HOME setting in the constructor leads to.
    std::string setupIni() const { return (dossier_.chemin() / "config/ravlin/Setup.ini").string(); }
    std::string chemin(const std::string& nom) const { return dossier_ / nom; }
    QString panneau(int i) const { return main->StatusBar1->Panel(i); }
    // Converted from Windows-1252 to UTF-8, so it compares equal to what the window shows.
    QString texte(int id) const { return QString::fromStdString(ravlin::text::cp1252ToUtf8(TexteSetup(id))); }

    ravlin::testkit::DossierTemporaire dossier_;
    ravlin::platform::Settings reglages_;
    ravlin::platform::ScriptedDialogs dialogues;
    std::unique_ptr<EtatSetup> etat;
    std::unique_ptr<Main> main;
    LiaisonMemoire* rf1 = nullptr;
};
