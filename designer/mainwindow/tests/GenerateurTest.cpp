/*
 * Tests the main window through the Banc fixture: Demarre builds and loads it, dialogues scripts
 * the answers to message boxes and prompts, reglages holds the user settings, and programme and
 * docs are temporary folders. Each test starts the window, drives menus, toolbar keys, wheel
 * events or child windows, then checks state, captions and which windows are visible. Captions
 * come from the loaded language files, as the English and French runs of the same menus show, so
 * expectations compare those texts.
 */
#include "BancGenerateur.h"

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
    // No recent-file entries show on a start without stored settings.
    for (auto* a : g->mAncienFichier)
        EXPECT_FALSE(a->isVisible());
    // Status panels show the current screen out of 100.
    EXPECT_EQ(g->Panneaux[1]->text(), "E10: 1/ 100");
    EXPECT_EQ(g->Panneaux[2]->text(), "E164 E165");
    EXPECT_EQ(g->Panneaux[3]->text(), "E168  1");
    EXPECT_TRUE(g->Lecteur().isVisible());
    EXPECT_TRUE(g->Out->isVisible());
    EXPECT_TRUE(g->VScroll1->isVisible());
    // The vertical bar runs from -800 to 200; the wheel test below shows its usable stops.
    EXPECT_EQ(g->VScroll1->minimum(), -800);
    EXPECT_EQ(g->VScroll1->maximum(), 200);
    EXPECT_EQ(g->HScroll1->minimum(), -200);
    // The timer fires every 60000 ms, one minute, and runs from the start.
    EXPECT_EQ(g->Timer1->interval(), 60000);
    EXPECT_TRUE(g->Timer1->isActive());
    // The wheel hook exists because no hook.txt is in the current folder.
    EXPECT_NE(g->Crochet(), nullptr);
    // A plain start asks no question.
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
    // The count includes separators, which the last test skips.
    EXPECT_EQ(g->Toolbar1->actions().size(), 22);
    EXPECT_EQ(g->Boutons[3]->toolTip(), "E171");

    // The English window is destroyed first; the French run needs Intro's Form_Load to read the
    // Language setting before its own window loads.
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
    // Ok answers the notice E287 shown after the change; the setting itself is written at once.
    dialogues.answer(MsgAnswer::Ok);
    g->mFrench_Click();
    EXPECT_EQ(reglages.getSetting("Generator", "Language", "Langue"), "French");
    EXPECT_EQ(dialogues.lastQuestion().text, "E287");
    EXPECT_EQ(dialogues.lastQuestion().title, QString::fromUtf8("Générateur Ravlin"));
    EXPECT_TRUE(g->mFrench->isChecked());
    EXPECT_FALSE(g->mEnglish->isChecked());
    EXPECT_EQ(g->mFichier->title(), "E16");  // the table changes at the next start only
    // Two answers for two clicks: the count of 3 shows the notice comes even when English is
    // already chosen.
    dialogues.answer(MsgAnswer::Ok);
    dialogues.answer(MsgAnswer::Ok);
    g->mEnglish_Click();
    g->mEnglish_Click();
    EXPECT_EQ(dialogues.questionCount(), 3u);
    EXPECT_EQ(reglages.getSetting("Generator", "Language", "Langue"), "English");
}

TEST_F(Banc, WheelScrollsTheChartWithinItsLimits)
{
    Demarre();
    g->VScroll1->setValue(0);
    const int y1 = g->graphe.Position(1).Y;
    // One notch up (120) over the chart.
    QWheelEvent molette(QPointF(10, 10), g->Out->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    molette.setTimestamp(1000);
    QApplication::sendEvent(g->Out, &molette);
    // One notch moves the bar by 5 and the chart by 50 pixels.
    EXPECT_EQ(g->VScroll1->value(), 5);
    EXPECT_EQ(g->graphe.Position(1).Y, y1 + 50);
    QWheelEvent vers(QPointF(10, 10), g->Out->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    vers.setTimestamp(1001);
    // A notch down over the terminal window scrolls the chart back.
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

    // Near the ends a notch stops at 199, one short of the maximum 200: 194 + 5 gives 199, and a
    // further notch leaves it there; the lower stop is -799 in the same way.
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
    // The hook file is looked for in the current folder at start, which is restored right after so
    // later tests are unaffected.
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
    // Button 7 is checked at start; 7, 8 and 9 act as one exclusive group.
    EXPECT_TRUE(g->Boutons[7]->isChecked());
    EXPECT_FALSE(g->Boutons[8]->isChecked());
    EXPECT_FALSE(g->Boutons[12]->isEnabled());

    g->Toolbar1_ButtonClick("Saisie");
    EXPECT_TRUE(g->Boutons[8]->isChecked());
    EXPECT_FALSE(g->Boutons[7]->isChecked());
    EXPECT_FALSE(g->Boutons[9]->isChecked());
    // Each mode sets its own current colour value.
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
    // Each case starts where the previous one left off: out-of-range, unreadable or empty answers
    // leave the screen as is, halves round to even (7.5 to 8, 6.5 to 6), 0.4 rounds to 0 and is
    // ignored, and leading digits are read from 12xy.
    const Cas cas[] = {{"100", 100}, {"101", 100}, {"-3", 100}, {"abc", 100}, {"7.5", 8}, {"6.5", 6},
                       {"12xy", 12}, {"0.4", 12}, {"", 12}};
    for (const auto& c : cas) {
        dialogues.answerText(c.reponse);
        g->Toolbar1_ButtonClick("Recherche");
        EXPECT_EQ(g->iEcranCourant, c.ecran) << c.reponse.toStdString();
    }
    EXPECT_EQ(dialogues.lastQuestion().text, "E258");
    EXPECT_EQ(g->Panneaux[1]->text(), "E10: 12/ 100");
    // Gauche and Droite step one screen down and up.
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
    // Positions are pixels times 15, one pixel into each button; button 4 and the space past
    // button 22 have no tooltip.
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
    // Model 6 resets the zoom to 5 and asks nothing, while model 1 asks with E267; Cancel keeps
    // model 6.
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
    // Ok converts to model 1: 4 lines, every screen retyped and the document marked modified.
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
    // With no system information tool registered, E85 is shown.
    g->About()->StartSysInfo();  // nothing registered
    EXPECT_EQ(dialogues.lastQuestion().text, "E85");

    // Opening the code window hides the main window; closing it shows the main window again.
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
    // The language choice is changed to check that the next opening starts again from index 0.
    code->ComboLangage->setCurrentIndex(3);

    code->mQuitter_Click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    EXPECT_EQ(g->Code(), nullptr);
    // Flushing deferred deletes clears the QPointer, proving the window was deleted and not only
    // hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(code);

    // A second opening under model 6 gets another control name, tab text and template.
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
    // Saving gives the document a file name, so the modified mark appears as a trailing "*".
    EnregistreSous(Doc("t.ecr"));
    g->Lecteur().close();
    EXPECT_FALSE(g->Lecteur().isVisible());
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    EXPECT_FALSE(g->Boutons[12]->isEnabled());
    g->Toolbar1_ButtonClick("Lecteur");
    // The toolbar key brings the hidden window back.
    EXPECT_TRUE(g->Lecteur().isVisible());
}

TEST_F(Banc, TerminalWindowPlacedOnceThenRestoredInPlace)
{
    Demarre();  // the model command of Load brings it up the first time
    // At the left of the main window, its frame at the top of the client area, never over the
    // toolbar.
    const QPoint client = g->centralWidget()->mapToGlobal(QPoint(0, 0));
    // x matches the main frame, and y is the larger of the client top and 924 twips in pixels.
    EXPECT_EQ(g->Lecteur().pos(), QPoint(g->frameGeometry().x(), std::max(client.y(), twipsToPixels(924))));
    EXPECT_GE(g->Lecteur().frameGeometry().top(), g->Toolbar1->mapToGlobal(QPoint(0, g->Toolbar1->height())).y());
    EXPECT_TRUE(g->Lecteur().windowFlags() & Qt::WindowStaysOnTopHint);
    // Moving and minimizing it first shows that the toolbar key restores it where the user left it
    // rather than placing it again.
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
    // Minimizing the main window minimizes the terminal window; maximizing shows it again.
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

TEST_F(Banc, ProbeMessages)
{
    Demarre();
    // A two-byte file is too short to read a version from.
    std::ofstream(Doc("court.ecr"), std::ios::binary) << "#\x0a";
    // A folder with the document extension gets its own message.
    std::filesystem::create_directory(Doc("dossier.ecr"));
    int32_t v = 0, n = 0;
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_EQ(g->VerifierFichierEcr(Doc("court.ecr"), v, n), -1);
    EXPECT_TRUE(dialogues.lastQuestion().text.startsWith(QString::fromUtf8("Problème LireVersionFichier ")));
    dialogues.answer(MsgAnswer::Ok);
    EXPECT_EQ(g->VerifierFichierEcr(Doc("dossier.ecr"), v, n), -1);
    EXPECT_EQ(dialogues.lastQuestion().text, qs(Doc("dossier.ecr")) + ": is a folder, not a regular file");
    EnregistreSous(Doc("bon.ecr"));
    // A saved document reads back as valid, with v 10 and n 100.
    EXPECT_EQ(g->VerifierFichierEcr(Doc("bon.ecr"), v, n), 1);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(n, 100);
}

TEST_F(Banc, KeyGroupCommandsAndKeyTargets)
{
    Demarre();
    g->iEcranCourant = 4;
    // Key table of screen 4, made current so the commands act on it.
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
    // The target goes into the slot of the current key; key 26 has none, so the second call
    // changes nothing.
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
    // Model 8 set beforehand shows that the splash's Form_Load resets it to 3 and chooses English
    // when no language is stored.
    neuf.iModele = 8;
    std::unique_ptr<Generateur> principale;
    // The callback builds and loads the main window only when the splash timer fires.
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
    // The splash is hidden once the main window is up.
    EXPECT_FALSE(intro.isVisible());
    EXPECT_EQ(principale->windowTitle(), "E3 ");
    EXPECT_EQ(principale->mFichier->title(), "E16");
    EXPECT_EQ(neuf.iModele, 3);
    EXPECT_EQ(dialogues.questionCount(), 0u);
}

TEST_F(Banc, EveryToolbarButtonHasAPictureAndATooltip)
{
    Demarre();
    // Buttons are numbered 1 to 22; separators have no picture or tooltip to check.
    for (int i = 1; i <= 22; ++i) {
        QAction* a = g->Boutons[static_cast<size_t>(i)];
        if (a->isSeparator())
            continue;
        // Each picture must render at both sizes.
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString();
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << a->objectName().toStdString();
        EXPECT_TRUE(a->toolTip().startsWith("E")) << a->objectName().toStdString();
    }
    EXPECT_EQ(g->Boutons[15]->toolTip(), "E179");
}
