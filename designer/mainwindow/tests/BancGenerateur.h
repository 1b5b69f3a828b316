#pragma once
// The main window started on a private settings folder, a program folder with the language files
// and terminal pictures, and a documents folder with a "." in its name.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <optional>

#include "../../app/tests/BancDesigner.h"
#include "FormAbout.h"
#include "FormAntenne.h"
#include "FormCode.h"
#include "Intro.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "Progression.h"
#include "VuePaneCode.h"
#include "UtilitairesFenetre.h"
#include "ecran/cEcran.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"

using namespace ravlin::platform;

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

struct Banc : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    DossierTemporaire docs{"Dossier.2"};  // a "." in a folder name
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    std::unique_ptr<Generateur> g;

    void SetUp() override
    {
        testApp();
        ChargeLangues(etat, programme.chemin());
        EcritImagesTerminaux(programme.chemin());
    }

    void Demarre(const std::string& ligneCommande = "")
    {
        g = std::make_unique<Generateur>(etat, dialogues, reglages);
        g->setLigneCommande(ligneCommande);
        g->Form_Load();
    }

    std::string Doc(const std::string& nom) const { return docs / nom; }

    // Answers the save-format dialog with one of its buttons.
    void Format(int option, bool ok = true)
    {
        dialogues.answerModal([option, ok](QDialog& d) {
            auto& f = dynamic_cast<FormAntenne&>(d);
            (option == 1 ? f.Option1 : f.Option2)->setChecked(true);
            if (ok)
                f.Command1_Click();
            else
                f.Command2_Click();
            return f.result();
        });
    }

    // Saves the document under a new name as version 10.
    void EnregistreSous(const std::string& chemin)
    {
        Format(2);
        dialogues.answerFile(qs(chemin));
        ASSERT_TRUE(g->EnregistrerDocument(true, false));
    }

    // An edit of screen 1, shown on the terminal window when current, then validated.
    void Modifie()
    {
        etat.Ecran(1).MonAffichage(1)->sTexte = "modifie";
        etat.Ecran(1).MonAffichage(1)->SetX(0);
        if (g->iEcranCourant == 1)
            g->Lecteur().TransfertDonneesVersTerminal(1);
        g->Actualiser();
    }

    bool Fermer()
    {
        return g->close();
    }
};
