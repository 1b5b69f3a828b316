/*
 * Starts the designer: builds the shared state, dialogs and user settings, then runs the splash,
 * whose leaving callback creates and loads the main window with the first program argument.
 */
#include <QApplication>
#include <memory>

#include "EtatGenerateur.h"
#include "Generateur.h"
#include "Intro.h"
#include "UtilitairesFenetre.h"
#include "platform/paths/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/QtDialogs.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kAppReglages);

    EtatGenerateur etat;
    // Language files and pictures: beside the program in a build, under share/ravlin installed.
    etat.DossierProgramme = ravlin::platform::resourceDir();
    ravlin::platform::QtDialogs dialogues;
    const auto reglages = ravlin::platform::Settings::forUser();
    const std::string ligneCommande = argc > 1 ? argv[1] : "";

    std::unique_ptr<Generateur> principale;
    Intro intro(etat, dialogues, reglages, [&] {
        principale = std::make_unique<Generateur>(etat, dialogues, reglages);
        dialogues.setParent(principale.get());
        principale->setLigneCommande(ligneCommande);
        principale->Form_Load();
    });
    intro.Form_Load();
    // The Qt translation is chosen only after the splash's Form_Load, because that is where the
    // interface language is read from the settings.
    ChargeTraductionQt(etat.sLangue, &application);
    intro.show();
    return application.exec();
}
