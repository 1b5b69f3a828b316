// Shows the terminal window with a sample screen for some models, then its two dialogs, and
// saves each as a PNG:
// capture_lecteur <folder> <program folder> [model codes...]. Not a test: run it under a
// virtual display (scripts/captures-terminal) to look at the window.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "FormLecteur.h"
#include "FormMSG.h"
#include "FormSaisie.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"
#include "platform/ui/WindowHelpers.h"

int main(int argc, char** argv)
{
    // Both the output folder and the program folder are needed; exit code 2 reports bad usage.
    if (argc < 3) {
        std::fprintf(stderr, "usage: capture_lecteur <folder> <program folder> [model codes...]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    EtatGenerateur etat;
    etat.DossierProgramme = argv[2];
    // The whole English text file is read as bytes and handed to the text table, so titles and
    // labels show their words.
    std::ifstream langue(etat.DossierProgramme / "English.tra", std::ios::binary);
    std::ostringstream textes;
    textes << langue.rdbuf();
    etat.Texte.LitTextes(textes.str());

    cEcran& e = etat.Ecran(1);
    const char* lignes[] = {"STOCK LOOKUP", "Item:", "Qty  :", "", "F1 Help", "F2 Exit", "", "Scan a label"};
    for (int k = 1; k <= 8; ++k) {
        e.MonAffichage(k)->sTexte = lignes[k - 1];
        e.MonAffichage(k)->SetX(0);
    }
    e.MonChamps(3)->SetX(7);
    e.MonChamps(3)->SetLongueur(5);
    e.MonActivationSaisie()->SetY(1);
    e.MonActivationSaisie()->SetX(6);
    e.MonActivationSaisie()->iMaximum = 8;
    e.MonAffichage(2)->lTypeTexte = 1;
    auto& touches = *e.MesTouches();
    // Enter, Esc, the 1 key and F1 are made usable so that their frames show.
    touches.iEntree = touches.iEsc = touches.i1 = touches.iF1 = 1;

    LiensFenetrePrincipale liens;
    // Only the current-screen link is set, and it always answers screen 1.
    liens.ecranCourant = [] { return 1; };
    FormLecteur lecteur(etat, liens);
    std::vector<int> codes;
    for (int i = 3; i < argc; ++i)
        codes.push_back(std::atoi(argv[i]));
    // Without model codes on the command line, models 3, 4 and 6 are captured.
    if (codes.empty())
        codes = {3, 4, 6};
    int resultat = 0;
    lecteur.show();
    for (int code : codes) {
        const ModeleTerminal* m = TableModeles::ParCode(code);
        // Codes with no model entry are skipped.
        if (!m)
            continue;
        etat.FixeModele(code);
        // A missing picture is only reported; the capture still goes ahead.
        if (!lecteur.PrepareImage((etat.DossierProgramme / m->image).string()))
            std::fprintf(stderr, "no picture for model %d\n", code);
        lecteur.PoseImage();
        lecteur.Placement(code);
        lecteur.TransfertDonneesVersTerminal(1);
        // A fixed 20 rounds of event processing let layout and painting settle before the window
        // is grabbed.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        const QImage image = ravlin::platform::captureWindow(lecteur);
        // The file name is the model's menu name without its first character.
        const QString nom = QString("%1/terminal-%2.png").arg(dossier, QString(m->menuNom).mid(1));
        // Any capture that is empty or cannot be saved makes the exit code 1; the other files are
        // still written.
        if (image.isNull() || !image.save(nom))
            resultat = 1;
        else
            std::printf("%s\n", qPrintable(nom));
    }
    // The two dialogs of the window: the input settings of the sample screen and the prompt.
    FormSaisie saisie(etat, LiensSaisie{});
    saisie.show();
    saisie.Remplit(1);
    int32_t validee = 0;
    int16_t saisi = 0;
    FormMSG invite(etat, validee, saisi);
    // The prompt is titled as for a right click on key 7, with 12 selected as a current target
    // would be.
    invite.setWindowTitle(QString::fromStdString(etat.Texte(276) + " 7"));
    invite.Text1->setText("12");
    invite.Text1->selectAll();
    invite.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const std::pair<QWidget*, const char*> dialogues[] = {{&saisie, "FormSaisie"}, {&invite, "FormMSG"}};
    for (const auto& [fenetre, nom] : dialogues) {
        const QString chemin = QString("%1/%2.png").arg(dossier, nom);
        if (!ravlin::platform::captureWindow(*fenetre).save(chemin))
            resultat = 1;
        else
            std::printf("%s\n", qPrintable(chemin));
    }
    // 0 only when every picture was saved.
    return resultat;
}
