/*
 * Starts the setup program. It builds the main window around the shared state, the dialogs, the
 * per-user settings and a LiaisonQdx control, passes it the first command-line argument, loads it
 * and runs the event loop.
 */
#include <QApplication>
#include <memory>

#include "EtatSetup.h"
#include "LiaisonQdx.h"
#include "Main.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/settings/Settings.h"
#include "platform/ui/QtDialogs.h"

int main(int argc, char** argv)
{
    ravlin::platform::ignoreFileSizeLimitSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName("KORVANET-Setup");
    EtatSetup etat;
    ravlin::platform::QtDialogs dialogues;
    const auto reglages = ravlin::platform::Settings::forUser();
    {
        Main fenetre(etat, dialogues, reglages, std::make_unique<LiaisonQdx>());
        // The dialogs take the window as parent while it exists, and are detached before the
        // window is destroyed at the end of the block, since dialogues outlives it.
        dialogues.setParent(&fenetre);
        // Only argv[1] is passed. Without it the command line is empty.
        fenetre.setLigneCommande(argc > 1 ? argv[1] : "");
        fenetre.Form_Load();
        fenetre.show();
        application.exec();
        dialogues.setParent(nullptr);
    }  // RF1 goes with the window, once the event loop has ended
    return 0;
}
