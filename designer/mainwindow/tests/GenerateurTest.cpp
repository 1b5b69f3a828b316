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

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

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
}

TEST_F(Banc, StartWithNoSettings)
{
    Demarre();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), "E3 ");
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(etat.iFormatSauvegarde, 1);
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_EQ(g->graphe.iNiveauZoom, 5);
    // Scaled by 1.2 and centred on screen 1.
    EXPECT_NEAR(g->graphe.Position(1).X, g->Out->width() / 2.0, 0.5);
    EXPECT_EQ(g->graphe.Position(2).X - g->graphe.Position(1).X, 140);
    for (auto* a : g->mAncienFichier)
        EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(g->Panneaux[1]->text(), "E10: 1/ 100");
    EXPECT_EQ(g->Panneaux[2]->text(), "E164 E165");
    EXPECT_EQ(g->Panneaux[3]->text(), "E168  1");
    EXPECT_TRUE(g->Lecteur().isVisible());
    EXPECT_TRUE(g->Out->isVisible());
    EXPECT_TRUE(g->VScroll1->isVisible());
    EXPECT_EQ(g->VScroll1->minimum(), -800);
    EXPECT_EQ(g->VScroll1->maximum(), 200);
    EXPECT_EQ(g->HScroll1->minimum(), -200);
    EXPECT_EQ(g->Timer1->interval(), 60000);
    EXPECT_TRUE(g->Timer1->isActive());
    EXPECT_NE(g->Crochet(), nullptr);
    EXPECT_EQ(dialogues.questionCount(), 0u);
}

TEST_F(Banc, MenusAndToolbarInEnglishAndFrench)
{
    Demarre();
    EXPECT_EQ(g->mFichier->title(), "E16");
    EXPECT_EQ(g->mNouveau->text(), "E17");
    EXPECT_EQ(g->mQuitter->text(), "E25");
    EXPECT_EQ(g->mLecteur->title(), "&E264");
    EXPECT_EQ(g->mK43->text(), "Taskora K43 RF");
    EXPECT_EQ(g->mOptios->title(), "Options");
    EXPECT_EQ(g->m_a_propos->text(), "E38");
    EXPECT_FALSE(g->m_Aide->isVisible());
    EXPECT_FALSE(g->mOutils->menuAction()->isVisible());
    EXPECT_FALSE(g->mTotalEcran->isVisible());
    EXPECT_TRUE(g->mEnglish->isChecked());
    EXPECT_FALSE(g->mFrench->isChecked());
    EXPECT_EQ(g->Toolbar1->actions().size(), 22);
    EXPECT_EQ(g->Boutons[3]->toolTip(), "E171");

    g.reset();
    EtatGenerateur fr;
    fr.DossierProgramme = programme.chemin();
    reglages.saveSetting("Generator", "Language", "Langue", "French");
    Intro intro(fr, dialogues, reglages, {});
    intro.Form_Load();
    Generateur gf(fr, dialogues, reglages);
    gf.Form_Load();
    EXPECT_EQ(gf.windowTitle(), QString::fromUtf8("Générateur "));
    EXPECT_EQ(gf.mFichier->title(), "F16");
    EXPECT_EQ(gf.mFrench->text(), "F285");
    EXPECT_TRUE(gf.mFrench->isChecked());
    EXPECT_FALSE(gf.mEnglish->isChecked());
}

TEST_F(Banc, LanguageCommandsStoreTheSetting)
{
    Demarre();
    dialogues.answer(MsgAnswer::Ok);
    g->mFrench_Click();
    EXPECT_EQ(reglages.getSetting("Generator", "Language", "Langue"), "French");
    EXPECT_EQ(dialogues.lastQuestion().text, "E287");
    EXPECT_EQ(dialogues.lastQuestion().title, QString::fromUtf8("Générateur Ravlin"));
    EXPECT_TRUE(g->mFrench->isChecked());
    EXPECT_FALSE(g->mEnglish->isChecked());
    EXPECT_EQ(g->mFichier->title(), "E16");  // the table changes at the next start only
    dialogues.answer(MsgAnswer::Ok);
    dialogues.answer(MsgAnswer::Ok);
    g->mEnglish_Click();
    g->mEnglish_Click();
    EXPECT_EQ(dialogues.questionCount(), 3u);
    EXPECT_EQ(reglages.getSetting("Generator", "Language", "Langue"), "English");
}

TEST_F(Banc, SaveAsWithTheFormatChoiceThenBackupAndRecentFiles)
{
    Demarre();
    const auto a = Doc("Menu.ecr");
    Modifie();
    // Version 2.2 chosen in the format dialog, shown before the file dialog.
    Format(1);
    dialogues.answerFile(qs(a));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    EXPECT_EQ(dialogues.questions()[0].kind, DialogKind::Modal);
    EXPECT_EQ(dialogues.questions()[1].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogues.questions()[1].file.filter, "E256|*.ecr");
    EXPECT_EQ(std::filesystem::file_size(a), 51100u);
    EXPECT_EQ(std::filesystem::file_size(Doc("Menu(AutoSave).bak")), 51100u);
    EXPECT_FALSE(std::filesystem::exists(Doc("Menu.bak")));  // first save: no previous file
    EXPECT_FALSE(std::filesystem::exists(docs.chemin().parent_path() / "Dossier.bak"));
    EXPECT_EQ(g->sFichierCourant, a);
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_EQ(g->windowTitle(), "E3 " + qs(a));
    EXPECT_EQ(g->AnciensFichiers[0], a);
    EXPECT_EQ(reglages.getSetting("Generator", "Sauvegarde Ancien Noms", "Fichier1"), a);
    EXPECT_EQ(g->mAncienFichier[0]->text(), qs(a));
    EXPECT_FALSE(g->mAncienFichier[0]->isVisible());  // empty at load: stays hidden
    EXPECT_TRUE(g->Boutons[12]->isEnabled());

    // The second save keeps the first file as the previous-file copy.
    const std::string premier = LitOctets(a);
    etat.Ecran(1).lBeep = 5;
    g->mEcrire_Click();
    EXPECT_EQ(LitOctets(Doc("Menu.bak")), premier);
    EXPECT_NE(LitOctets(a), premier);
    EXPECT_EQ(LitOctets(Doc("Menu(AutoSave).bak")), LitOctets(a));

    // Model 4 never asks the format and always writes version 10.
    dialogues.clear();
    g->mK54_Click();
    EXPECT_EQ(dialogues.questionCount(), 0u);
    dialogues.answerFile(qs(Doc("Huit.ecr")));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    EXPECT_EQ(dialogues.questionCount(), 1u);
    EXPECT_EQ(std::filesystem::file_size(Doc("Huit.ecr")), 276000u);
    EXPECT_EQ(g->AnciensFichiers[0], Doc("Huit.ecr"));
    EXPECT_EQ(g->AnciensFichiers[1], a);
}

TEST_F(Banc, CancelledFormatChoiceLeavesTheFormat)
{
    Demarre();
    etat.iFormatSauvegarde = 0;
    Format(2, false);
    EXPECT_FALSE(g->EnregistrerDocument(true, false));
    EXPECT_EQ(etat.iFormatSauvegarde, 0);
    EXPECT_EQ(dialogues.questionCount(), 1u);  // no file dialog
    // Closing the dialog without a button goes on with the format held before.
    dialogues.answerModal(QDialog::Rejected);
    dialogues.answerFile(qs(Doc("v9.ecr")));
    dialogues.answer(MsgAnswer::Ok);  // no format settled yet: the format question
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    EXPECT_EQ(std::filesystem::file_size(Doc("v9.ecr")), 51100u);
}

TEST_F(Banc, FormatChoiceShowsTheHeldFormat)
{
    struct Cas { int16_t avant; bool option1; int bouton; int16_t apres; int16_t choisi; };
    const Cas cas[] = {
        {1, false, 1, 1, 1}, {0, true, 1, 0, 1}, {-1, false, 1, 1, 1},
        {0, true, 2, -1, 0}, {1, false, 0, 1, 0},  // 0: closed without a button
    };
    for (const auto& c : cas) {
        etat.iFormatSauvegarde = c.avant;
        etat.iFormatChoisi = 0;
        FormAntenne f(etat);
        EXPECT_EQ(f.windowTitle(), "Ravlin");
        EXPECT_EQ(f.Frame1->title(), "E266");
        EXPECT_EQ(f.Command2->text(), "E325");
        EXPECT_EQ(f.Option1->isChecked(), c.option1) << c.avant;
        EXPECT_NE(f.Option2->isChecked(), c.option1);
        if (c.bouton == 1)
            f.Command1_Click();
        else if (c.bouton == 2)
            f.Command2_Click();
        EXPECT_EQ(etat.iFormatSauvegarde, c.apres);
        EXPECT_EQ(etat.iFormatChoisi, c.choisi);
    }
}

TEST_F(Banc, SaveQuestionBranches)
{
    Demarre();
    // No: the document is emptied without a save.
    Modifie();
    dialogues.answer(MsgAnswer::No);
    g->mNouveau_Click();
    EXPECT_EQ(dialogues.lastQuestion().text, "E290");
    EXPECT_EQ(dialogues.lastQuestion().title, "Ravlin");
    EXPECT_EQ(dialogues.lastQuestion().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Information);
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "");

    // Yes without a file, Save As cancelled: New stops and the document stays.
    Modifie();
    dialogues.answer(MsgAnswer::Yes);
    Format(2);
    dialogues.answerCancel();
    g->mNouveau_Click();
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");
    EXPECT_TRUE(g->Lecteur().isVisible());  // hidden for the Save As, shown again

    // Yes, format choice cancelled: Open stops before its dialog.
    dialogues.answer(MsgAnswer::Yes);
    Format(2, false);
    g->mOuvrir_Click();
    EXPECT_EQ(dialogues.pendingAnswers(), 0u);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");

    // Yes with a write that fails: closing stops.
    dialogues.answer(MsgAnswer::Yes);
    Format(2);
    dialogues.answerFile(qs(Doc("absent/x.ecr")));
    dialogues.answer(MsgAnswer::Ok);  // the failure message
    EXPECT_FALSE(Fermer());
    EXPECT_TRUE(dialogues.lastQuestion().text.startsWith("The file "));
    EXPECT_EQ(etat.iFermeture, 0);
    EXPECT_EQ(etat.iModifie, 1);

    // Yes with a save that works: the command goes on.
    EnregistreSous(Doc("q.ecr"));
    Modifie();
    dialogues.answer(MsgAnswer::Yes);
    g->mNouveau_Click();
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_EQ(g->sFichierCourant, "");
    EXPECT_EQ(g->windowTitle(), "E3 ");
    EXPECT_EQ(std::filesystem::file_size(Doc("q.ecr")), 276000u);

    // Unmodified: nothing asked, the window closes.
    dialogues.clear();
    EXPECT_TRUE(Fermer());
    EXPECT_EQ(dialogues.questionCount(), 0u);
    EXPECT_EQ(etat.iFermeture, 1);
}

TEST_F(Banc, RecentEntryStopsWhenTheSaveFails)
{
    Demarre();
    EnregistreSous(Doc("un.ecr"));
    EnregistreSous(Doc("deux.ecr"));
    EXPECT_EQ(g->AnciensFichiers[1], Doc("un.ecr"));
    Modifie();
    std::filesystem::permissions(docs.chemin(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool racine = ::geteuid() == 0;
    dialogues.answer(MsgAnswer::Yes);
    if (!racine)
        dialogues.answer(MsgAnswer::Ok);  // failure message
    g->mAncienFichier_Click(1);
    std::filesystem::permissions(docs.chemin(), std::filesystem::perms::owner_all);
    if (!racine) {
        EXPECT_EQ(g->sFichierCourant, Doc("deux.ecr"));
        EXPECT_EQ(etat.iModifie, 1);
        EXPECT_TRUE(g->windowTitle().endsWith("*"));
    }
    // Answered No, the recent entry opens.
    dialogues.clear();
    Modifie();
    dialogues.answer(MsgAnswer::No);
    g->mAncienFichier_Click(1);
    EXPECT_EQ(g->sFichierCourant, Doc("un.ecr"));
    EXPECT_EQ(g->AnciensFichiers[0], Doc("deux.ecr"));  // a listed file keeps the order
    EXPECT_EQ(etat.iModifie, 0);
}

TEST_F(Banc, FailedSaveKeepsTheModifiedMarkAndThePreviousFile)
{
    Demarre();
    const auto a = Doc("garde.ecr");
    EnregistreSous(a);
    const std::string avant = LitOctets(a);
    Modifie();
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    // A folder where the previous-file copy cannot be written.
    std::filesystem::create_directory(Doc("garde.bak"));
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_FALSE(g->EnregistrerDocument(false, false));
    EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Exclamation);
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    EXPECT_EQ(LitOctets(a), avant);
}

TEST_F(Banc, SaveWithoutANameRunsSaveAs)
{
    Demarre();
    Modifie();
    Format(2);
    dialogues.answerCancel();
    g->mEcrire_Click();
    EXPECT_EQ(dialogues.questions().back().kind, DialogKind::SaveFile);
    EXPECT_EQ(etat.iModifie, 1);  // nothing written, nothing cleared
    Format(2);
    dialogues.answerFile(qs(Doc("nom.ecr")));
    g->mEcrire_Click();
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_TRUE(std::filesystem::exists(Doc("nom.ecr")));
}

TEST_F(Banc, AutosaveEveryFifthTickWritesOnlyTheCopy)
{
    Demarre();
    for (int i = 0; i < 5; ++i)
        g->Timer1_Timer();  // no file: nothing written
    EXPECT_TRUE(std::filesystem::is_empty(docs.chemin()));

    Format(1);  // version 2.2
    dialogues.answerFile(qs(Doc("Auto.ecr")));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    const std::string doc = LitOctets(Doc("Auto.ecr"));
    std::filesystem::remove(Doc("Auto(AutoSave).bak"));
    Modifie();
    const QString titre = g->windowTitle();
    g->AnciensFichiers = {Doc("z.ecr"), Doc("Auto.ecr"), "", ""};
    for (int i = 0; i < 4; ++i)
        g->Timer1_Timer();
    EXPECT_FALSE(std::filesystem::exists(Doc("Auto(AutoSave).bak")));
    g->Timer1_Timer();
    EXPECT_EQ(std::filesystem::file_size(Doc("Auto(AutoSave).bak")), 51100u);  // the chosen format
    EXPECT_EQ(LitOctets(Doc("Auto.ecr")), doc);
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_EQ(g->windowTitle(), titre);
    EXPECT_EQ(etat.iFormatSauvegarde, 0);
    EXPECT_FALSE(std::filesystem::exists(Doc("Auto.bak")));
    // The autosaved document goes first among the recent files.
    EXPECT_EQ(g->AnciensFichiers, (ListeRecents{Doc("Auto.ecr"), Doc("z.ecr"), "", ""}));
    EXPECT_EQ(reglages.getSetting("Generator", "Sauvegarde Ancien Noms", "Fichier2"), Doc("z.ecr"));
}

TEST_F(Banc, OpenTakesOverOnlyAReadableFile)
{
    Demarre();
    // A version-10 file with a screen of model 6 and one text.
    etat.Ecran(5).MonAffichage(2)->sTexte = "cinq";
    etat.Ecran(5).MonActivationSaisie()->iSaisieMasseStandard = 2;
    EnregistreSous(Doc("six.ecr"));
    {
        std::string o = LitOctets(Doc("six.ecr"));
        o[2760 * 4 + 15] = 6;
        std::ofstream(Doc("six.ecr"), std::ios::binary) << o;
    }
    g->mNouveau_Click();
    etat.Ecran(7).MonAffichage(1)->sTexte = "ancien";
    g->iEcranCourant = 37;
    dialogues.clear();
    dialogues.answerFile(qs(Doc("six.ecr")));
    g->mOuvrir_Click();
    EXPECT_EQ(dialogues.questions()[0].kind, DialogKind::OpenFile);
    EXPECT_TRUE(dialogues.questions()[0].file.filter.isEmpty());  // every file listed
    EXPECT_EQ(dialogues.questions()[0].file.initialDir, qs(programme.chemin().string()));
    EXPECT_EQ(etat.iModele, 6);
    EXPECT_EQ(etat.iNbLignesModele, 20);
    EXPECT_EQ(etat.Ecran(100).iTypelecteur, 6);
    EXPECT_EQ(etat.Ecran(5).MonAffichage(2)->sTexte, "cinq");
    EXPECT_EQ(etat.Ecran(5).MonActivationSaisie()->iSaisieMasseStandard, 0);
    EXPECT_EQ(etat.Ecran(7).MonAffichage(1)->sTexte, "");  // every screen was reset
    EXPECT_EQ(g->iEcranCourant, 37);
    EXPECT_EQ(etat.iFormatChoisi, 1);
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_EQ(g->windowTitle(), "E3 " + qs(Doc("six.ecr")));
    EXPECT_FALSE(g->Boutons[12]->isEnabled());
    EXPECT_EQ(g->graphe.EtendueBoite, (std::array<int32_t, 4>{60, 60, 30, 24}));

    // A refused file leaves everything as it was.
    std::ofstream(Doc("faux.ecr"), std::ios::binary) << "$abcdefgh";
    std::ofstream(Doc("vide.ecr"), std::ios::binary);
    Modifie();
    struct Cas { std::string nom; QString message; };
    const Cas cas[] = {
        {Doc("faux.ecr"), "Le fichier " + qs(Doc("faux.ecr")) + " n'est pas un fichier .ecr valide"},
        {Doc("vide.ecr"), "E40"},
        {Doc("absent.ecr"), "E41 " + qs(Doc("absent.ecr"))},
    };
    for (const auto& c : cas) {
        dialogues.answer(MsgAnswer::No);  // save question
        dialogues.answerFile(qs(c.nom));
        dialogues.answer(MsgAnswer::Ok);
        g->mOuvrir_Click();
        EXPECT_EQ(dialogues.lastQuestion().text, c.message);
        EXPECT_EQ(g->sFichierCourant, Doc("six.ecr"));
        EXPECT_EQ(etat.iModifie, 1);
        EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");
    }

    // A file the reader fails on (a bar-code byte out of range) is not taken over either.
    {
        std::string o = LitOctets(Doc("six.ecr"));
        o[2760 * 2 + 23 + 6 + 1] = 1;  // 256 in setting 1 of screen 3
        std::ofstream(Doc("casse.ecr"), std::ios::binary) << o;
    }
    dialogues.answer(MsgAnswer::No);
    dialogues.answerFile(qs(Doc("casse.ecr")));
    dialogues.answer(MsgAnswer::Ok);
    g->mOuvrir_Click();
    EXPECT_TRUE(dialogues.lastQuestion().text.startsWith("Erreur dans LireFichier10"));
    EXPECT_EQ(g->sFichierCourant, Doc("six.ecr"));
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");
    EXPECT_EQ(etat.iModele, 6);
}

TEST_F(Banc, VersionNineFileReopenedThroughOpen)
{
    Demarre();
    etat.Ecran(2).MonAffichage(1)->sTexte = "deux";
    Format(1);
    dialogues.answerFile(qs(Doc("neuf.ecr")));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    ASSERT_TRUE(g->OuvrirDocument(Doc("neuf.ecr")));
    EXPECT_EQ(etat.Ecran(2).MonAffichage(1)->sTexte, "deux");
    EXPECT_EQ(etat.iFormatChoisi, 0);
    EXPECT_EQ(etat.iModele, 3);
    // The next plain save asks the format question; Cancel writes nothing.
    const auto avant = LitOctets(Doc("neuf.ecr"));
    etat.Ecran(2).lBeep = 4;
    dialogues.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(g->EnregistrerDocument(false, false));
    EXPECT_EQ(dialogues.lastQuestion().text, "E268");
    EXPECT_EQ(LitOctets(Doc("neuf.ecr")), avant);
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_TRUE(g->EnregistrerDocument(false, false));
    EXPECT_EQ(etat.iFormatChoisi, 1);
    EXPECT_EQ(std::filesystem::file_size(Doc("neuf.ecr")), 51100u);
}

TEST_F(Banc, OldVersionsNeedTheMarkerFile)
{
    Demarre();
    g->mK65_Click();  // a 20-line model before: the old files bring model 3 and its box extents
    dialogues.answerFile(qs(Doc("actuel.ecr")));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    Modifie();
    const auto marqueur = Doc("marqueur");
    ::setenv("RAVLIN_ECR_V5_MARKER", marqueur.c_str(), 1);
    enum Marqueur { Aucun, Fichier, Dossier };
    struct Cas { int version; size_t longueur; Marqueur marqueur; bool ouvert; };
    const Cas cas[] = {
        {6, 487, Aucun, true},    {5, 483, Aucun, false}, {5, 483, Fichier, true},
        {5, 483, Dossier, false}, {4, 0, Fichier, false},
    };
    for (const auto& c : cas) {
        std::filesystem::remove_all(marqueur);
        if (c.marqueur == Fichier)
            std::ofstream(marqueur) << "";
        else if (c.marqueur == Dossier)
            std::filesystem::create_directory(marqueur);
        const auto nom = Doc("v" + std::to_string(c.version) + ".ecr");
        std::string o(std::max<size_t>(c.longueur, 5), '\0');
        o[0] = '@';
        o[1] = static_cast<char>(c.version);
        o[3] = 1;
        std::ofstream(nom, std::ios::binary) << o;
        dialogues.clear();
        if (!c.ouvert)
            dialogues.answer(MsgAnswer::Ok);
        EXPECT_EQ(g->OuvrirDocument(nom), c.ouvert) << c.version << " " << c.marqueur;
        if (c.ouvert) {
            EXPECT_EQ(g->sFichierCourant, nom);
            EXPECT_EQ(etat.iModifie, 0);
            EXPECT_EQ(dialogues.questionCount(), 0u);
            EXPECT_EQ(etat.iModele, 3);
            EXPECT_EQ(g->graphe.EtendueBoite, (std::array<int32_t, 4>{50, 50, 25, 20}));
            g->sFichierCourant = Doc("actuel.ecr");
            Modifie();
        } else {
            EXPECT_EQ(dialogues.lastQuestion().text, "E5");
            EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Information);
            EXPECT_EQ(g->sFichierCourant, Doc("actuel.ecr"));
            EXPECT_EQ(etat.iModifie, 1);
            EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");
        }
    }
    ::unsetenv("RAVLIN_ECR_V5_MARKER");
}

TEST_F(Banc, CommandLinePathOpenedAtStart)
{
    {
        Demarre();
        etat.Ecran(3).MonAffichage(1)->sTexte = "trois";
        EnregistreSous(Doc("cmd ligne.ecr"));
        g.reset();
    }
    EtatGenerateur autre;
    autre.Texte = etat.Texte;
    autre.DossierProgramme = programme.chemin();
    Generateur g2(autre, dialogues, reglages);
    g2.setLigneCommande("\"" + Doc("cmd ligne.ecr") + "\"");
    g2.Form_Load();
    EXPECT_EQ(g2.sFichierCourant, Doc("cmd ligne.ecr"));
    EXPECT_EQ(autre.Ecran(3).MonAffichage(1)->sTexte, "trois");
    EXPECT_EQ(autre.iModifie, 0);
    EXPECT_EQ(g2.windowTitle(), "E3 " + qs(Doc("cmd ligne.ecr")));
    EXPECT_EQ(g2.AnciensFichiers[0], Doc("cmd ligne.ecr"));
}

TEST_F(Banc, WheelScrollsTheChartWithinItsLimits)
{
    Demarre();
    g->VScroll1->setValue(0);
    const int y1 = g->graphe.Position(1).Y;
    QWheelEvent molette(QPointF(10, 10), g->Out->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    molette.setTimestamp(1000);
    QApplication::sendEvent(g->Out, &molette);
    EXPECT_EQ(g->VScroll1->value(), 5);
    EXPECT_EQ(g->graphe.Position(1).Y, y1 + 50);
    QWheelEvent vers(QPointF(10, 10), g->Out->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    vers.setTimestamp(1001);
    QApplication::sendEvent(&g->Lecteur(), &vers);  // any window of the program
    EXPECT_EQ(g->VScroll1->value(), 0);
    // Over the horizontal bar the wheel still scrolls vertically, and only once.
    QWheelEvent surBarre(QPointF(5, 5), g->HScroll1->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    surBarre.setTimestamp(1002);
    QApplication::sendEvent(g->HScroll1, &surBarre);
    EXPECT_EQ(g->VScroll1->value(), 5);
    EXPECT_EQ(g->HScroll1->value(), 0);
    g->VScroll1->setValue(0);

    g->VScroll1->setValue(194);
    g->Crochet()->ProcCrochetMolette(120);
    EXPECT_EQ(g->VScroll1->value(), 199);
    g->Crochet()->ProcCrochetMolette(120);
    EXPECT_EQ(g->VScroll1->value(), 199);
    g->VScroll1->setValue(-794);
    g->Crochet()->ProcCrochetMolette(-120);
    EXPECT_EQ(g->VScroll1->value(), -799);
    g->Crochet()->ProcCrochetMolette(-120);
    EXPECT_EQ(g->VScroll1->value(), -799);
}

TEST_F(Banc, HookFileInTheCurrentFolderDisablesTheWheel)
{
    const auto ici = std::filesystem::current_path();
    std::filesystem::current_path(docs.chemin());
    std::ofstream("hook.txt") << "";
    Demarre();
    std::filesystem::current_path(ici);
    EXPECT_EQ(g->Crochet(), nullptr);
    // Not even over the chart's own scroll bars.
    for (QScrollBar* barre : {g->VScroll1, g->HScroll1}) {
        const int avant = barre->value();
        QWheelEvent molette(QPointF(5, 5), barre->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(barre, &molette);
        EXPECT_EQ(barre->value(), avant);
    }
}

TEST_F(Banc, ToolbarButtons)
{
    Demarre();
    EXPECT_TRUE(g->Boutons[7]->isChecked());
    EXPECT_FALSE(g->Boutons[8]->isChecked());
    EXPECT_FALSE(g->Boutons[12]->isEnabled());

    g->Toolbar1_ButtonClick("Saisie");
    EXPECT_TRUE(g->Boutons[8]->isChecked());
    EXPECT_FALSE(g->Boutons[7]->isChecked());
    EXPECT_FALSE(g->Boutons[9]->isChecked());
    EXPECT_EQ(g->lCouleurCourante, 255);
    g->Toolbar1_ButtonClick("Champs");
    EXPECT_EQ(g->lCouleurCourante, 0xFF0000);
    EXPECT_TRUE(g->Boutons[9]->isChecked());

    // Valider: modified, no "*" without a file, the button disabled.
    g->Boutons[12]->setEnabled(true);
    g->Toolbar1_ButtonClick("Valider");
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_EQ(g->windowTitle(), "E3 ");
    EXPECT_FALSE(g->Boutons[12]->isEnabled());

    // Go to a screen.
    struct Cas { QString reponse; int ecran; };
    const Cas cas[] = {{"100", 100}, {"101", 100}, {"-3", 100}, {"abc", 100}, {"7.5", 8}, {"6.5", 6},
                       {"12xy", 12}, {"0.4", 12}, {"", 12}};
    for (const auto& c : cas) {
        dialogues.answerText(c.reponse);
        g->Toolbar1_ButtonClick("Recherche");
        EXPECT_EQ(g->iEcranCourant, c.ecran) << c.reponse.toStdString();
    }
    EXPECT_EQ(dialogues.lastQuestion().text, "E258");
    EXPECT_EQ(g->Panneaux[1]->text(), "E10: 12/ 100");
    g->Toolbar1_ButtonClick("Gauche");
    EXPECT_EQ(g->iEcranCourant, 11);
    g->Toolbar1_ButtonClick("Droite");
    EXPECT_EQ(g->iEcranCourant, 12);
    g->Toolbar1_ButtonClick("Zoom+");
    EXPECT_EQ(g->graphe.iNiveauZoom, 6);
    g->Toolbar1_ButtonClick("Zoom-");
    EXPECT_EQ(g->graphe.iNiveauZoom, 5);
    g->Toolbar1_ButtonClick("inconnu");

    // Tooltips follow the pointer's x position (in twips).
    QWidget* b3 = g->Toolbar1->widgetForAction(g->Boutons[3]);
    QWidget* b4 = g->Toolbar1->widgetForAction(g->Boutons[4]);
    QWidget* b22 = g->Toolbar1->widgetForAction(g->Boutons[22]);
    g->Toolbar1_MouseMove(0, 0, static_cast<float>((b3->x() + 1) * 15), 0);
    EXPECT_EQ(g->Toolbar1->toolTip(), "E171");
    g->Toolbar1_MouseMove(0, 0, static_cast<float>((b4->x() + 1) * 15), 0);
    EXPECT_EQ(g->Toolbar1->toolTip(), "");
    g->Toolbar1_MouseMove(0, 0, static_cast<float>((b22->x() + b22->width() + 5) * 15), 0);
    EXPECT_EQ(g->Toolbar1->toolTip(), "");
}

TEST_F(Banc, ModelCommandsAskBeforeASmallerDisplay)
{
    Demarre();
    dialogues.clear();
    g->Toolbar1_ButtonClick("Zoom+");
    ASSERT_EQ(g->graphe.iNiveauZoom, 6);
    g->mK65_Click();
    EXPECT_EQ(g->graphe.iNiveauZoom, 5);
    EXPECT_EQ(etat.iModele, 6);
    EXPECT_EQ(etat.iFormatChoisi, 1);
    EXPECT_EQ(dialogues.questionCount(), 0u);
    dialogues.answer(MsgAnswer::Cancel);
    g->mK31_Click();
    EXPECT_EQ(dialogues.lastQuestion().text, "E267");
    EXPECT_EQ(etat.iModele, 6);
    dialogues.answer(MsgAnswer::Ok);
    g->mK31_Click();
    EXPECT_EQ(etat.iModele, 1);
    EXPECT_EQ(etat.iNbLignesModele, 4);
    EXPECT_EQ(etat.Ecran(50).iTypelecteur, 1);
    EXPECT_EQ(etat.iModifie, 1);
}

TEST_F(Banc, AboutAndCodeWindows)
{
    Demarre();
    g->m_a_propos_Click();
    ASSERT_NE(g->About(), nullptr);
    EXPECT_TRUE(g->About()->isVisible());
    EXPECT_EQ(g->About()->windowTitle(), "E84 Generator Ravlin3");
    dialogues.answer(MsgAnswer::Ok);
    g->About()->StartSysInfo();  // nothing registered
    EXPECT_EQ(dialogues.lastQuestion().text, "E85");

    g->mGenererCodeVisualBasic_Click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    ASSERT_NE(g->Code(), nullptr);
    EXPECT_EQ(g->Code()->windowTitle(), "E133");
    g->Code()->close();
    EXPECT_TRUE(g->isVisible());
}

// Each opening hides both windows and loads a new code window for the model of that moment;
// closing deletes it and shows the main window alone.
TEST_F(Banc, CodeWindowOpensAfreshEachTime)
{
    Demarre();
    g->show();
    g->Lecteur().show();
    g->mGenererCodeVisualBasic_Click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    QPointer<FormCode> code = g->Code();
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(code->windowTitle(), "E133");
    EXPECT_EQ(code->TabStrip1->tabText(8), "E295");
    EXPECT_EQ(code->sNomControle, "RavlinKvtRF1");
    EXPECT_EQ(code->rtf1->Modele().Texte(), "shell (c:\\Path\\Setup Korvanet.exe,1)\r\n");

    // The build drives the main window's progress window and leaves it hidden at the end.
    g->FenetreProgression().ProgressBar->setValue(7);
    code->TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(g->FenetreProgression().ProgressBar->maximum(), 100);
    EXPECT_EQ(g->FenetreProgression().ProgressBar->value(), 100);
    EXPECT_FALSE(g->FenetreProgression().isVisible());
    EXPECT_FALSE(code->rtf2.EstVide());
    code->ComboLangage->setCurrentIndex(3);

    code->mQuitter_Click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    EXPECT_EQ(g->Code(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(code);

    etat.FixeModele(6);
    g->mGenererCodeVisualBasic_Click();
    code = g->Code();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->ComboLangage->currentIndex(), 0);
    EXPECT_EQ(code->Onglet(), 1);
    EXPECT_TRUE(code->rtf2.EstVide());
    EXPECT_EQ(code->TabStrip1->tabText(8), "E296");
    EXPECT_EQ(code->sNomControle, "Ravlin24RF1");
    EXPECT_EQ(code->rtf1->Modele().Texte(), "Function unavailable\r\n");
    code->close();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->Code(), nullptr);
}

TEST_F(Banc, TerminalWindowClosingOnlyHides)
{
    Demarre();
    EnregistreSous(Doc("t.ecr"));
    g->Lecteur().close();
    EXPECT_FALSE(g->Lecteur().isVisible());
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    EXPECT_FALSE(g->Boutons[12]->isEnabled());
    g->Toolbar1_ButtonClick("Lecteur");
    EXPECT_TRUE(g->Lecteur().isVisible());
}

TEST_F(Banc, TerminalWindowPlacedOnceThenRestoredInPlace)
{
    Demarre();  // the model command of Load brings it up the first time
    // At the left of the main window's client area, below the toolbar, never over it.
    const QPoint client = g->centralWidget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(g->Lecteur().pos(), QPoint(g->geometry().x(), std::max(client.y(), twipsToPixels(924))));
    EXPECT_GE(g->Lecteur().frameGeometry().top(), g->Toolbar1->mapToGlobal(QPoint(0, g->Toolbar1->height())).y());
    EXPECT_TRUE(g->Lecteur().windowFlags() & Qt::WindowStaysOnTopHint);
    g->Lecteur().move(100, 200);
    g->Lecteur().showMinimized();
    g->Toolbar1_ButtonClick("Lecteur");
    EXPECT_FALSE(g->Lecteur().isMinimized());
    EXPECT_TRUE(g->Lecteur().isVisible());
    EXPECT_EQ(g->Lecteur().pos(), QPoint(100, 200));
}

TEST_F(Banc, TerminalWindowFollowsMinimizeAndMaximize)
{
    Demarre();
    ASSERT_TRUE(g->Lecteur().isVisible());
    g->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(g->Lecteur().isMinimized());
    g->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(g->Lecteur().isMinimized());
    EXPECT_TRUE(g->Lecteur().isVisible());
    // Once set, the flag brings the terminal window back at every later maximize.
    g->Lecteur().hide();
    g->setWindowState(Qt::WindowNoState);
    g->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(g->Lecteur().isVisible());
}

TEST_F(Banc, NoCommandWhileAWriteIsUnderWay)
{
    Demarre();
    EnregistreSous(Doc("occupe.ecr"));
    Modifie();
    std::filesystem::remove(Doc("occupe(AutoSave).bak"));
    etat.bEcritureEnCours = true;
    dialogues.clear();
    g->mNouveau_Click();
    g->mOuvrir_Click();
    g->mAncienFichier_Click(0);
    for (int i = 0; i < 5; ++i)
        g->Timer1_Timer();
    EXPECT_FALSE(g->EnregistrerDocument(false, false));
    EXPECT_FALSE(Fermer());
    EXPECT_EQ(dialogues.questionCount(), 0u);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");
    EXPECT_FALSE(std::filesystem::exists(Doc("occupe(AutoSave).bak")));
    etat.bEcritureEnCours = false;
}

TEST_F(Banc, ProbeMessages)
{
    Demarre();
    std::ofstream(Doc("court.ecr"), std::ios::binary) << "#\x0a";
    std::filesystem::create_directory(Doc("dossier.ecr"));
    int32_t v = 0, n = 0;
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_EQ(g->VerifierFichierEcr(Doc("court.ecr"), v, n), -1);
    EXPECT_TRUE(dialogues.lastQuestion().text.startsWith(QString::fromUtf8("Problème LireVersionFichier ")));
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_EQ(g->VerifierFichierEcr(Doc("dossier.ecr"), v, n), -1);
    EXPECT_EQ(dialogues.lastQuestion().text, "E41");
    EnregistreSous(Doc("bon.ecr"));
    EXPECT_EQ(g->VerifierFichierEcr(Doc("bon.ecr"), v, n), 1);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(n, 100);
}

TEST_F(Banc, KeyGroupCommandsAndKeyTargets)
{
    Demarre();
    g->iEcranCourant = 4;
    auto& t = *etat.Ecran(4).MesTouches();
    t.iMenuSi5 = 9;
    g->mSelectNum_Click();
    EXPECT_EQ(t.i0, 1);
    EXPECT_EQ(t.i9, 1);
    EXPECT_EQ(t.iF1, 0);
    g->mSelectF1F9_Click();
    EXPECT_EQ(t.iF9, 1);
    EXPECT_EQ(t.iFlecheGauche, 0);
    g->mSelectToutesTouchesFonction_Click();
    EXPECT_EQ(t.iEntree, 1);
    g->mDeselectNum_Click();
    EXPECT_EQ(t.i3, 0);
    EXPECT_EQ(t.iF3, 1);
    g->mDeselectToutesTouchesFonction_Click();
    EXPECT_EQ(t.iEsc, 0);
    EXPECT_EQ(t.iMenuSi5, 9);  // targets stay

    g->Lecteur().iToucheCourante = 24;  // Enter
    int16_t cible = 42;
    g->Lecteur().EntreEcranSuivant(cible);
    EXPECT_EQ(t.iMenuSiEntree, 42);
    g->Lecteur().iToucheCourante = 26;  // no key table slot
    g->Lecteur().EntreEcranSuivant(cible);
    EXPECT_EQ(t.iMenuSiEntree, 42);
}

TEST_F(Banc, StartUpSequenceFromTheSplash)
{
    EtatGenerateur neuf;
    neuf.DossierProgramme = programme.chemin();
    neuf.iModele = 8;
    std::unique_ptr<Generateur> principale;
    Intro intro(neuf, dialogues, reglages, [&] {
        principale = std::make_unique<Generateur>(neuf, dialogues, reglages);
        principale->Form_Load();
    });
    intro.Form_Load();
    intro.show();
    EXPECT_EQ(neuf.iModele, 3);
    EXPECT_EQ(neuf.sLangue, "English");
    EXPECT_EQ(principale, nullptr);
    intro.Timer1_Timer();  // the 2100 ms tick
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(principale->isVisible());
    EXPECT_FALSE(intro.isVisible());
    EXPECT_EQ(principale->windowTitle(), "E3 ");
    EXPECT_EQ(principale->mFichier->title(), "E16");
    EXPECT_EQ(neuf.iModele, 3);
    EXPECT_EQ(dialogues.questionCount(), 0u);
}

TEST_F(Banc, EveryToolbarButtonHasAPictureAndATooltip)
{
    Demarre();
    for (int i = 1; i <= 22; ++i) {
        QAction* a = g->Boutons[static_cast<size_t>(i)];
        if (a->isSeparator())
            continue;
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString();
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << a->objectName().toStdString();
        EXPECT_TRUE(a->toolTip().startsWith("E")) << a->objectName().toStdString();
    }
    EXPECT_EQ(g->Boutons[15]->toolTip(), "E179");
}
