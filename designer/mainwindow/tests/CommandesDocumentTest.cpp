// New, Open, Save, Save As, the recent files, backup and autosave, through the main window.
#include "BancGenerateur.h"
#include "files/SafeWriteCases.h"

#include <sys/resource.h>
#include <sys/stat.h>

// The format dialog (Format(1)) comes first, then the save-file dialog. The first save writes a
// 51100-byte file and an autosave copy of the same size.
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
    // The "." in the folder name is not taken as the extension, so no copy is written beside the
    // folder.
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
    // Changing a screen setting makes the second save differ from the first.
    etat.Ecran(1).lBeep = 5;
    g->mEcrire_Click();
    // The previous-file copy holds the first save, and the autosave copy matches the new file.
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
    // A model-4 document is written in the 276000-byte form. The new name goes first in the recent
    // list, and the older names move down one place.
    EXPECT_EQ(std::filesystem::file_size(Doc("Huit.ecr")), 276000u);
    EXPECT_EQ(g->AnciensFichiers[0], Doc("Huit.ecr"));
    EXPECT_EQ(g->AnciensFichiers[1], a);
}

TEST_F(Banc, CancelledFormatChoiceLeavesTheFormat)
{
    Demarre();
    // With format 0 held, pressing the second button (Format(2, false)) fails the save, asks no
    // file dialog and keeps format 0.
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
    // The save then goes on and writes the 51100-byte form.
    EXPECT_EQ(std::filesystem::file_size(Doc("v9.ecr")), 51100u);
}

TEST_F(Banc, FormatChoiceShowsTheHeldFormat)
{
    // Each case gives the held format, whether Option1 shows checked, the button pressed, the held
    // format afterwards and the chosen flag.
    struct Cas { int16_t avant; bool option1; int bouton; int16_t apres; int16_t choisi; };
    const Cas cas[] = {
        {1, false, 1, 1, 1}, {0, true, 1, 0, 1}, {-1, false, 1, 1, 1},
        {0, true, 2, -1, 0}, {1, false, 0, 1, 0},  // 0: closed without a button
    };
    for (const auto& c : cas) {
        etat.iFormatSauvegarde = c.avant;
        etat.iFormatChoisi = 0;
        // A new dialog is built for each case and reads the held format from the shared state.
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
    // Yes with no file name runs Save As: the format dialog is answered, then the file dialog is
    // cancelled.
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
    // No answer is left over: the Yes and the cancelled format choice were used up, and no open
    // dialog came.
    EXPECT_EQ(dialogues.pendingAnswers(), 0u);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "modifie");

    // Yes with a write that fails: closing stops.
    dialogues.answer(MsgAnswer::Yes);
    Format(2);
    // The folder does not exist, so the write fails and closing is refused.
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
    // Read and enter rights only: no file can be created in the documents folder. Root ignores
    // these rights, so the failure and its message are expected only for other users.
    std::filesystem::permissions(docs.chemin(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool racine = ::geteuid() == 0;
    dialogues.answer(MsgAnswer::Yes);
    if (!racine)
        dialogues.answer(MsgAnswer::Ok);  // failure message
    g->mAncienFichier_Click(1);
    // The rights are restored right after the call, so the later steps can write.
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

TEST_F(Banc, AFailedSaveGivesTheSystemReasonInTheInterfaceLanguage)
{
    Demarre();
    // With French chosen, the message starts with the French wording and ends with the system's
    // reason, also in French.
    etat.sLangue = "French";
    const auto perdu = Doc("absent/menu.ecr");
    Format(2);
    dialogues.answerFile(qs(perdu));
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_FALSE(g->EnregistrerDocument(true, false));
    const QString texte = dialogues.lastQuestion().text;
    EXPECT_TRUE(texte.startsWith(QString::fromUtf8("Le fichier ") + qs(perdu))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(QString::fromUtf8("Aucun fichier ou dossier de ce type"))) << texte.toStdString();
}

// A save that goes past the file-size limit (ulimit -f) fails like one on a full disk: its message,
// the previous file whole, the document still open and modified. The limit is the process's own,
// set for the saves only; the started designer ignores the signal that would end it.
TEST_F(Banc, ASavePastTheFileSizeLimitFailsWithItsMessage)
{
    Demarre();
    const auto a = Doc("limite.ecr");
    EnregistreSous(a);
    const std::string avant = LitOctets(a);
    Modifie();
    // The current limit is kept so it can be put back.
    rlimit ancienne{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    rlimit petite = ancienne;
    petite.rlim_cur = 64 * 1024;  // a version-10 file is 276,000 bytes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
    dialogues.answer(MsgAnswer::Ok);
    // The first call is a plain save over the existing file; the second is a Save As to a new
    // name.
    const bool enregistre = g->EnregistrerDocument(false, false);
    Format(2);
    dialogues.answerFile(qs(Doc("nouveau.ecr")));
    dialogues.answer(MsgAnswer::Ok);
    const bool enregistreSous = g->EnregistrerDocument(true, false);
    ::setrlimit(RLIMIT_FSIZE, &ancienne);
    EXPECT_FALSE(enregistre);
    EXPECT_FALSE(enregistreSous);
    std::vector<std::string> textes;
    for (const auto& q : dialogues.questions())
        if (q.kind == DialogKind::MessageBox && q.icon == MsgIcon::Exclamation)
            textes.push_back(q.text.toStdString());
    // Exactly two warning messages come, one for each failed save.
    ASSERT_EQ(textes.size(), 2u);
    // The previous-file copy is the first write of a save over an existing file.
    EXPECT_EQ(textes[0].rfind("The file " + Doc("limite.bak") + " could not be written: ", 0), 0u) << textes[0];
    EXPECT_EQ(textes[1].rfind("The file " + Doc("nouveau.ecr") + " could not be saved: ", 0), 0u) << textes[1];
    for (const auto& t : textes)
        EXPECT_NE(t.find("File too large"), std::string::npos) << t;
    EXPECT_EQ(LitOctets(a), avant);
    // A failed Save As leaves no partial file under the new name.
    EXPECT_FALSE(std::filesystem::exists(Doc("nouveau.ecr")));
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    EXPECT_EQ(g->sFichierCourant, a);
    // With the limit gone the same document saves.
    EXPECT_TRUE(g->EnregistrerDocument(false, false));
    EXPECT_EQ(etat.iModifie, 0);
}

TEST_F(Banc, SaveWithoutANameRunsSaveAs)
{
    Demarre();
    Modifie();
    Format(2);
    // Cancelling the file dialog ends Save with nothing written.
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
    // Before the document has a file, no tick writes anything.
    for (int i = 0; i < 5; ++i)
        g->Timer1_Timer();  // no file: nothing written
    EXPECT_TRUE(std::filesystem::is_empty(docs.chemin()));

    Format(1);  // version 2.2
    dialogues.answerFile(qs(Doc("Auto.ecr")));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    const std::string doc = LitOctets(Doc("Auto.ecr"));
    // The copy made by the save is removed, so only a tick can make it appear again.
    std::filesystem::remove(Doc("Auto(AutoSave).bak"));
    Modifie();
    const QString titre = g->windowTitle();
    // The document is listed second, so the autosave's move of it to the front can be seen.
    g->AnciensFichiers = {Doc("z.ecr"), Doc("Auto.ecr"), "", ""};
    for (int i = 0; i < 4; ++i)
        g->Timer1_Timer();
    EXPECT_FALSE(std::filesystem::exists(Doc("Auto(AutoSave).bak")));
    g->Timer1_Timer();
    // The fifth tick writes only the copy, in the held 2.2 form. The document, its modified mark
    // and the title are left unchanged.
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
        // One byte of the saved file is overwritten with 6; on opening, the document reads as
        // model 6.
        o[2760 * 4 + 15] = 6;
        std::ofstream(Doc("six.ecr"), std::ios::binary) << o;
    }
    g->mNouveau_Click();
    etat.Ecran(7).MonAffichage(1)->sTexte = "ancien";
    // The current screen number is set to 37 so the check below shows Open keeps it.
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
    // The value 2 saved for screen 5 reads back as 0.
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
    std::ofstream(Doc("zero.ecr"), std::ios::binary) << std::string("#\x0A\0\0\0", 5);  // no screen
    // The document is modified first so each refusal can be seen to keep it.
    Modifie();
    struct Cas { std::string nom; QString message; };
    const Cas cas[] = {
        {Doc("faux.ecr"), "Le fichier " + qs(Doc("faux.ecr")) + " n'est pas un fichier .ecr valide"},
        {Doc("vide.ecr"), "E40"},
        {Doc("zero.ecr"), "Le fichier " + qs(Doc("zero.ecr")) + " n'est pas un fichier .ecr valide"},
        {Doc("absent.ecr"), "E41 " + qs(Doc("absent.ecr"))},
        {Doc("dossier.ecr"), qs(Doc("dossier.ecr")) + ": is a folder, not a regular file"},
        {Doc("tube.ecr"), qs(Doc("tube.ecr")) + ": is a named pipe (FIFO), not a regular file"},
    };
    std::filesystem::create_directory(Doc("dossier.ecr"));
    ASSERT_EQ(::mkfifo(Doc("tube.ecr").c_str(), 0600), 0);
    for (const auto& c : cas) {
        // Each case uses three answers: No to the save question, the file name, and Ok to the
        // message.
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
    // The reader's own error is shown, and the document, its file and its model stay as they were.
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
    // A file saved in the 2.2 form (Format(1)) reopens with the chosen flag at 0, so the next
    // plain save asks the format question.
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
    // Answering Ok writes the 51100-byte form and sets the chosen flag.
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
    // Version 6 opens without the marker. Version 5 opens only when the marker is a file, not a
    // folder. Version 4 is refused even with the marker.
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
        // The file is at least 5 bytes long, so the zero length of the version-4 case still gives
        // 5 bytes.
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
            // The name and the modified mark are put back, so the next refused case has a document
            // to check is kept.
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
        // The first window is destroyed before the second starts.
        g.reset();
    }
    // A fresh state shares only the loaded texts and the program folder, so screen 3's text can
    // only come from the file.
    EtatGenerateur autre;
    autre.Texte = etat.Texte;
    autre.DossierProgramme = programme.chemin();
    Generateur g2(autre, dialogues, reglages);
    // The path contains a space and is passed wrapped in double quotes.
    g2.setLigneCommande("\"" + Doc("cmd ligne.ecr") + "\"");
    g2.Form_Load();
    EXPECT_EQ(g2.sFichierCourant, Doc("cmd ligne.ecr"));
    EXPECT_EQ(autre.Ecran(3).MonAffichage(1)->sTexte, "trois");
    EXPECT_EQ(autre.iModifie, 0);
    EXPECT_EQ(g2.windowTitle(), "E3 " + qs(Doc("cmd ligne.ecr")));
    EXPECT_EQ(g2.AnciensFichiers[0], Doc("cmd ligne.ecr"));
}

TEST_F(Banc, NoCommandWhileAWriteIsUnderWay)
{
    Demarre();
    EnregistreSous(Doc("occupe.ecr"));
    Modifie();
    std::filesystem::remove(Doc("occupe(AutoSave).bak"));
    // While this flag is set, none of the commands below asks anything, changes the document or
    // writes the autosave copy.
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


TEST_F(Banc, SaveWritesThroughLinksAndKeepsPrivateFilesAndBackupsPrivate)
{
    Demarre();
    // The format is already settled, so no save asks a question.
    etat.iFormatChoisi = 1;
    etat.iFormatSauvegarde = 1;
    DossierTemporaire sansPoint;  // the backup names come from the first "." of the path
    // The helper receives the extension, a writer that saves the given path as the current file,
    // and a rule for the backup name: the path up to its last "." plus ".bak".
    ravlin::testkit::checkSafeWrites(sansPoint.chemin(),
                                     {".ecr",
                                      [&](const std::string& p) {
                                          g->sFichierCourant = p;
                                          return g->EnregistrerDocument(false, false);
                                      },
                                      [](const std::string& p) { return p.substr(0, p.rfind('.')) + ".bak"; }});
    EXPECT_EQ(dialogues.questionCount(), 0u);
}
