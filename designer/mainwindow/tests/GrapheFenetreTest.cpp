/*
 * Drives the designer's main window through its chart of screen boxes and checks what each user
 * action does to the document: mouse presses, drags, links drawn through the transition-key
 * dialog, zoom, scrolling, the frame viewer and the printouts. Each test runs on the BancGraphe
 * fixture, which builds a fresh Generateur over an EtatGenerateur and a ScriptedDialogs, moves
 * every box off the chart and clears the modified flag, so a test sees only the boxes it places.
 * Dialog answers are queued on the ScriptedDialogs before the command that opens the dialog.
 * Printouts land as PDF files in the temporary data folder and are read back through LecturePdf.
 * Checks on etat.iModifie and on the window title's trailing '*' tell apart actions that change
 * the document from those that only change the view.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <limits>
#include <regex>
#include <sys/stat.h>

#include "../../app/tests/BancDesigner.h"
#include "ChoixTouches.h"
#include "CommandesEcran.h"
#include "FormAntenne.h"
#include "CadreTouche.h"
#include "FormLecteur.h"
#include "FormTrame.h"
#include "Generateur.h"
#include "LecturePdf.h"
#include "ecran/cAffichage.h"
#include "ecran/cEcran.h"
#include "ecran/cTouches.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;
using Etendue = std::array<int32_t, 4>;

namespace {

// Per-test fixture; g is declared last, so it is destroyed before the folders, state, dialogs and
// settings it was built over.
struct BancGraphe : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    // The data folder: SetUp points RAVLIN_DATA_DIR at it, and Pdfs() looks for printouts there.
    DossierTemporaire donnees;
    EtatGenerateur etat;
    // Holds the answers a test queues before a command that opens a dialog, and records the
    // questions asked, read back through lastQuestion, questions and questionCount.
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    std::unique_ptr<Generateur> g;

    // RAVLIN_DATA_DIR is set first, before testApp and the Generateur are built, so anything they
    // do with the data folder uses this test's temporary one.
    void SetUp() override
    {
        ::setenv("RAVLIN_DATA_DIR", donnees.chemin().c_str(), 1);
        testApp();
        ChargeLangues(etat, programme.chemin());
        EcritImagesTerminaux(programme.chemin());
        g = std::make_unique<Generateur>(etat, dialogues, reglages);
        g->Form_Load();
        // Every box out of the way but those a test places.
        for (int i = 1; i <= Graphe::kEcrans; ++i)
            Graphe::FixePoint(g->graphe.Position(i), -5000, -5000);
        // Cleared last, after Form_Load and the box moves, so each test starts from an unmodified
        // document.
        etat.iModifie = 0;
    }

    // Unsets the variable whatever a test set it to, so no test's folder carries over into the
    // next one.
    void TearDown() override { ::unsetenv("RAVLIN_DATA_DIR"); }

    // Pins a box's reference point in chart pixels and redraws, so pixel checks on Out->Affichee()
    // see the box at its new place.
    void Place(int ecran, int x, int y)
    {
        Graphe::FixePoint(g->graphe.Position(ecran), x, y);
        g->Rafraichissement();
    }

    // Saves the document to chemin without user input: the FormAntenne modal is answered by
    // checking Option2 and pressing Command1, then the file dialog gets chemin. Both answers are
    // queued before EnregistrerDocument runs, since the call opens the dialogs itself. Returns
    // what EnregistrerDocument returns.
    bool Enregistre(const std::string& chemin)
    {
        dialogues.answerModal([](QDialog& d) {
            // A reference dynamic_cast throws std::bad_cast if the modal is not a FormAntenne,
            // which fails the test.
            auto& f = dynamic_cast<FormAntenne&>(d);
            f.Option2->setChecked(true);
            f.Command1_Click();
            return f.result();
        });
        dialogues.answerFile(QString::fromStdString(chemin));
        return g->EnregistrerDocument(true, false);
    }

    // The printouts written to PDF, oldest first.
    std::vector<std::filesystem::path> Pdfs() const
    {
        std::vector<std::filesystem::path> p;
        for (const auto& e : std::filesystem::directory_iterator(donnees.chemin()))
            if (e.path().extension() == ".pdf")
                p.push_back(e.path());
        // Sorting by write time puts the newest file last; std::sort is not stable, so two files
        // with equal times may come out in either order.
        std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
        });
        return p;
    }
    std::filesystem::path Pdf() const
    {
        const auto p = Pdfs();
        // With no PDF yet, a path named absent.pdf in the data folder is returned, so callers can
        // test exists(Pdf()) without calling back() on an empty vector.
        return p.empty() ? donnees.chemin() / "absent.pdf" : p.back();
    }
    // A print accepted in the print dialog, and the message that names its file.
    void Imprime() { dialogues.answerPrint(true).answer(MsgAnswer::Ok); }

    // The lines of every page, empty lines left out.
    std::vector<std::vector<std::string>> PagesPdf() const
    {
        std::vector<std::vector<std::string>> p;
        // Only the newest PDF is read; each text run of a page comes back as its own line.
        for (const std::string& page : lecture_pdf::pages(Pdf())) {
            std::vector<std::string> lignes;
            std::istringstream in(page);
            for (std::string l; std::getline(in, l);)
                if (!l.empty())
                    lignes.push_back(l);
            p.push_back(lignes);
        }
        return p;
    }

    // Whole-line equality, not substring: an expected line must carry the exact trailing spaces
    // the printout writes, as the padded "TROIS" line in TextListingPrintedToPdf does.
    static bool Contient(const std::vector<std::vector<std::string>>& pages, const std::string& ligne)
    {
        for (const auto& p : pages)
            for (const auto& l : p)
                if (l == ligne)
                    return true;
        return false;
    }
};

}

// Level 5 extents are {60, 60, 30, 24}. Box 5 at (300, 200) is pressed 55 pixels above its point,
// at y = 145, inside the make-current area. At y = 144, one pixel past it, the middle press leaves
// screen 5 current yet still sets iModifie, so any press on the chart marks the document.
TEST_F(BancGraphe, RightPressMakesCurrentAndAlwaysMarksModified)
{
    g->sFichierCourant = "doc.ecr";
    Place(5, 300, 200);
    EXPECT_EQ(g->graphe.EtendueBoite, (Etendue{60, 60, 30, 24}));
    QTest::mousePress(g->Out, Qt::RightButton, {}, QPoint(300, 145));  // make-current area starts at 145
    EXPECT_EQ(g->iEcranCourant, 5);
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_TRUE(g->windowTitle().endsWith("*"));
    QTest::mouseRelease(g->Out, Qt::RightButton, {}, QPoint(300, 145));

    // Reset, so the next press has to set the flag again on its own.
    etat.iModifie = 0;
    QTest::mousePress(g->Out, Qt::MiddleButton, {}, QPoint(300, 144));
    QTest::mouseRelease(g->Out, Qt::MiddleButton, {}, QPoint(300, 144));
    EXPECT_EQ(g->iEcranCourant, 5);
    EXPECT_EQ(etat.iModifie, 1);
}

TEST_F(BancGraphe, DraggingOneBoxMovesItAndMarksTheDocument)
{
    Place(7, 400, 300);
    Place(8, 600, 300);
    // The dragged box's point follows the pointer itself, not the grab offset: pressed at (420,
    // 330) on box 7 at (400, 300), a move to (430, 320) puts the box at (430, 320).
    QTest::mousePress(g->Out, Qt::LeftButton, {}, QPoint(420, 330));
    QTest::mouseMove(g->Out, QPoint(430, 320));
    EXPECT_EQ(g->graphe.Position(7), (PointGraphe{430, 320}));
    // The move was drawn: box 7's fill stands at its new place.
    EXPECT_EQ(QColor(g->Out->Affichee().pixel(430 + 55, 320 + 20)), QColor(230, 230, 240));
    EXPECT_NE(QColor(g->Out->Affichee().pixel(400 - 55, 300 + 20)), QColor(230, 230, 240));
    QTest::mouseRelease(g->Out, Qt::LeftButton, {}, QPoint(450, 350));
    EXPECT_EQ(g->graphe.Position(7), (PointGraphe{450, 350}));
    EXPECT_EQ(g->graphe.Position(8), (PointGraphe{600, 300}));
    EXPECT_EQ(etat.iModifie, 1);
    // "Valider" commits the terminal window's edits; a chart change leaves it as it was.
    EXPECT_FALSE(g->Boutons[12]->isEnabled());

    // Dragged near the left edge, the chart scrolls by one step per move.
    QTest::mousePress(g->Out, Qt::LeftButton, {}, QPoint(450, 350));
    // x = 49 is inside the left margin and x = 50 is not. One move there scrolls once: HScroll1
    // reads 6 and the chart shifts 60 pixels right, so box 8 goes from 600 to 660 and box 7,
    // following the pointer, ends at 49 + 60 = 109.
    QTest::mouseMove(g->Out, QPoint(49, 350));
    EXPECT_EQ(g->HScroll1->value(), 6);
    EXPECT_EQ(g->graphe.Position(8), (PointGraphe{660, 300}));
    EXPECT_EQ(g->graphe.Position(7), (PointGraphe{109, 350}));
    // At x = 50 there is no further step, and the value stays 6.
    QTest::mouseMove(g->Out, QPoint(50, 350));
    EXPECT_EQ(g->HScroll1->value(), 6);
    // On release the box takes the release point as it is, without the scroll shift: (50, 350).
    QTest::mouseRelease(g->Out, Qt::LeftButton, {}, QPoint(50, 350));
    EXPECT_EQ(g->graphe.Position(7), (PointGraphe{50, 350}));
}

// Screens run from 1 to 100. Droite from 100 and Gauche from 1 keep the current screen, yet both
// recentre its box on Out; AllerEcran ignores 0 and 101.
TEST_F(BancGraphe, PreviousAndNextStopAtTheEndsAndRecentre)
{
    g->iEcranCourant = 99;
    g->Toolbar1_ButtonClick("Droite");
    EXPECT_EQ(g->iEcranCourant, 100);
    g->Toolbar1_ButtonClick("Droite");
    EXPECT_EQ(g->iEcranCourant, 100);
    EXPECT_NEAR(g->graphe.Position(100).X, g->Out->width() / 2.0, 0.5);
    EXPECT_NEAR(g->graphe.Position(100).Y, g->Out->height() / 2.0, 0.5);
    g->AllerEcran(100);  // already centred: nothing moves
    EXPECT_NEAR(g->graphe.Position(100).X, g->Out->width() / 2.0, 0.5);
    g->iEcranCourant = 1;
    g->Toolbar1_ButtonClick("Gauche");
    EXPECT_EQ(g->iEcranCourant, 1);
    EXPECT_NEAR(g->graphe.Position(1).X, g->Out->width() / 2.0, 0.5);
    g->AllerEcran(0);
    g->AllerEcran(101);
    EXPECT_EQ(g->iEcranCourant, 1);
}

// A press on empty chart at (300, 300) dragged to (100, 150) selects boxes 2 and 4 but not box 3,
// and selecting alone leaves the document unmodified.
TEST_F(BancGraphe, RubberBandSelectsAndTheGroupMovesAndComesBack)
{
    Place(2, 150, 200);
    Place(3, 300, 200);
    Place(4, 100, 150);
    QTest::mousePress(g->Out, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(g->Out, QPoint(200, 200));
    QTest::mouseRelease(g->Out, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_TRUE(g->graphe.bSelection);
    EXPECT_EQ(g->graphe.SelectionEcrans[2].Selection, 1);
    EXPECT_EQ(g->graphe.SelectionEcrans[4].Selection, 1);
    EXPECT_EQ(g->graphe.SelectionEcrans[3].Selection, 0);
    EXPECT_EQ(etat.iModifie, 0);

    // Pressing on selected box 2 and releasing at (170, 190) moves the whole group by (+20, −10):
    // box 2 goes from (150, 200) to (170, 190) and box 4 from (100, 150) to (120, 140), while
    // unselected box 3 stays put.
    QTest::mousePress(g->Out, Qt::LeftButton, {}, QPoint(150, 200));
    QTest::mouseMove(g->Out, QPoint(170, 190));
    QTest::mouseRelease(g->Out, Qt::LeftButton, {}, QPoint(170, 190));
    EXPECT_EQ(g->graphe.Position(2), (PointGraphe{170, 190}));
    EXPECT_EQ(g->graphe.Position(4), (PointGraphe{120, 140}));
    EXPECT_EQ(g->graphe.Position(3), (PointGraphe{300, 200}));
    EXPECT_EQ(etat.iModifie, 1);

    etat.iModifie = 0;
    // Coller puts the group back where it stood before the move, and this counts as a change.
    g->Toolbar1_ButtonClick("Coller");
    EXPECT_EQ(g->graphe.Position(2), (PointGraphe{150, 200}));
    EXPECT_EQ(g->graphe.Position(4), (PointGraphe{100, 150}));
    EXPECT_EQ(etat.iModifie, 1);
}

// Navigation, search, the zoom keys, the scroll bars and the mouse wheel all move box 1 on screen
// but leave iModifie at 0 and the title without '*'.
TEST_F(BancGraphe, ViewingTheChartLeavesTheDocumentUnmodified)
{
    g->sFichierCourant = "doc.ecr";
    Place(1, 300, 200);
    g->Out->setFocus();
    g->Toolbar1_ButtonClick("Droite");
    g->Toolbar1_ButtonClick("Gauche");
    // Answers the Recherche prompt with screen 7.
    dialogues.answerText("7");
    g->Toolbar1_ButtonClick("Recherche");
    EXPECT_EQ(g->iEcranCourant, 7);
    QTest::keyClick(g->Out, '-');
    QTest::keyClick(g->Out, '+');
    g->Toolbar1_ButtonClick("Zoom-");
    g->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    g->VScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
    // One wheel notch, an angle delta of −120, at (10, 10) on Out, sent straight to the widget.
    QWheelEvent molette(QPointF(10, 10), g->Out->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    molette.setTimestamp(1000);
    QApplication::sendEvent(g->Out, &molette);
    EXPECT_NE(g->graphe.Position(1), (PointGraphe{300, 200}));
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_FALSE(g->windowTitle().endsWith("*"));
}

// A Shift-drag from box 12 at (200, 200) to box 30 at (500, 300) opens the key dialog with nothing
// chosen; no key is written until Command1 is pressed.
TEST_F(BancGraphe, LinkDrawnThroughTheTransitionKeyDialog)
{
    Place(12, 200, 200);
    Place(30, 500, 300);
    ChoixTouches& choix = g->Chart().Choix();
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 200));
    QTest::mouseMove(g->Out, QPoint(350, 250));
    QTest::mouseMove(g->Out, QPoint(505, 310));
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::ShiftModifier, QPoint(505, 310));
    ASSERT_TRUE(choix.isVisible());
    EXPECT_EQ(choix.ToucheChoisie(), 0);
    EXPECT_EQ(choix.windowTitle(), "Choix de la touche de transition");
    for (QRadioButton* o : choix.Option1)  // every caption shown whole
        EXPECT_GE(o->width(), o->sizeHint().width()) << o->text().toStdString();
    // ESC is option 23, placed at y = 16 + 22·14 = 324.
    EXPECT_EQ(choix.Option1[23]->geometry().topLeft(), QPoint(24, 16 + 22 * 14));  // ESC
    EXPECT_EQ(etat.iModifie, 0);
    choix.Option1[23]->setChecked(true);  // ESC
    // Accepting writes ESC → 30 on the source screen 12, sets its ESC flag, marks the document and
    // resets ToucheChoisie to −1.
    choix.Command1_Click();
    EXPECT_FALSE(choix.isVisible());
    const auto& t = *etat.Ecran(12).MesTouches();
    EXPECT_EQ(t.iMenuSiESC, 30);
    EXPECT_EQ(t.iEsc, 1);
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_EQ(choix.ToucheChoisie(), -1);
    // The terminal shows screen 1: screen 12's new key is not framed there.
    EXPECT_TRUE(g->Lecteur().Shape1[23]->isHidden());

    // Released over empty chart: the last box passed over is the target.
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::ControlModifier, QPoint(500, 300));
    QTest::mouseMove(g->Out, QPoint(200, 200));
    QTest::mouseMove(g->Out, QPoint(350, 120));
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::ControlModifier, QPoint(650, 450));
    ASSERT_TRUE(choix.isVisible());
    choix.Option1[23]->setChecked(true);
    choix.Command1_Click();
    EXPECT_EQ(etat.Ecran(30).MesTouches()->iMenuSiESC, 12);
    // No box passed over since the press: no dialog, no key written.
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 200));
    QTest::mouseMove(g->Out, QPoint(350, 120));
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::ControlModifier, QPoint(650, 450));
    EXPECT_FALSE(choix.isVisible());
    EXPECT_EQ(etat.Ecran(12).MesTouches()->iMenuSiESC, 30);

    // "Annuler" writes nothing; a loop on the source stores key 0.
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::AltModifier, QPoint(500, 300));
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::AltModifier, QPoint(500, 300));
    ASSERT_TRUE(choix.isVisible());
    choix.Command2_Click();
    EXPECT_EQ(etat.Ecran(30).MesTouches()->iMenuSi0, 0);
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::AltModifier, QPoint(500, 300));
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::AltModifier, QPoint(500, 300));
    // Screen 30 is made current and shown on the terminal first, so the framing of key 0 can be
    // seen to change.
    g->iEcranCourant = 30;
    g->Lecteur().TransfertDonneesVersTerminal(30);
    ASSERT_TRUE(g->Lecteur().Shape1[0]->isHidden());
    QTest::mouseClick(choix.Command1, Qt::LeftButton);
    EXPECT_EQ(etat.Ecran(30).MesTouches()->iMenuSi0, 30);
    EXPECT_EQ(etat.Ecran(30).MesTouches()->i0, 1);
    // The source is the screen shown: its new key is framed at once.
    EXPECT_FALSE(g->Lecteur().Shape1[0]->isHidden());

    // A tall box is a target anywhere on it, not only near its reference point.
    QTest::mousePress(g->Out, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 200));
    // A release at (445, 280), 55 pixels left of and 20 above box 30's point, still lands on the
    // box.
    QTest::mouseRelease(g->Out, Qt::LeftButton, Qt::ShiftModifier, QPoint(445, 280));
    ASSERT_TRUE(choix.isVisible());
    choix.Option1[24]->setChecked(true);  // Enter
    choix.Command1_Click();
    EXPECT_EQ(etat.Ecran(12).MesTouches()->iMenuSiEntree, 30);
}

// From the default level 5, '-' halves the extents to {30, 30, 15, 12} at level 4 and sets the
// vertical range to −400..100. '=' leaves the level as it is, and '+' goes back to 5.
TEST_F(BancGraphe, ZoomKeysAndScrollBars)
{
    Place(1, 300, 200);
    g->Out->setFocus();
    QTest::keyClick(g->Out, '-');
    EXPECT_EQ(g->graphe.iNiveauZoom, 4);
    EXPECT_EQ(g->graphe.EtendueBoite, (Etendue{30, 30, 15, 12}));
    EXPECT_EQ(g->VScroll1->minimum(), -400);
    EXPECT_EQ(g->VScroll1->maximum(), 100);
    EXPECT_EQ(g->iEcranCourant, 1);
    EXPECT_NEAR(g->graphe.Position(1).X, g->Out->width() / 2.0, 0.5);
    QTest::keyClick(g->Out, '=');
    EXPECT_EQ(g->graphe.iNiveauZoom, 4);
    QTest::keyClick(g->Out, '+');
    EXPECT_EQ(g->graphe.iNiveauZoom, 5);

    const int32_t x = g->graphe.Position(1).X;
    // At level 5 one HScroll1 unit moves the chart 10 pixels: a single step sets −5 and shifts box
    // 1 by −50, and a page step shifts it a further −100.
    g->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the right arrow
    EXPECT_EQ(g->HScroll1->value(), -5);
    EXPECT_EQ(g->graphe.Position(1).X, x - 50);
    g->HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(g->graphe.Position(1).X, x - 150);
    g->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    g->HScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(g->graphe.Position(1).X, x);
    // A click on the bar's right arrow moves the chart left.
    const QRect barre = g->HScroll1->rect();
    QTest::mouseClick(g->HScroll1, Qt::LeftButton, {}, QPoint(barre.right() - 3, barre.center().y()));
    EXPECT_EQ(g->HScroll1->value(), -5);
    EXPECT_EQ(g->graphe.Position(1).X, x - 50);

    // Zooming out with the vertical bar at -600.
    g->VScroll1->setValue(-600);
    // From −600 at level 5, zooming out leaves −200 both in the bar and in the chart's own copy,
    // graphe.VScroll1.Value.
    QTest::keyClick(g->Out, '-');
    EXPECT_EQ(g->VScroll1->value(), -200);
    EXPECT_EQ(g->graphe.VScroll1.Value, -200);
}

TEST_F(BancGraphe, KeyGroupCommandsMarkTheDocument)
{
    g->sFichierCourant = "doc.ecr";
    g->AllerEcran(4);
    const std::string autre = etat.Ecran(5).RenvoieTrameEcran();
    // Each command is called through a member-function pointer on the same window, and each must
    // mark the document. They act only on the current screen 4, so screen 5's frame is unchanged
    // afterwards.
    for (auto commande : {&Generateur::mSelectNum_Click, &Generateur::mDeselectF1F9_Click,
                          &Generateur::mSelectToutesTouchesFonction_Click}) {
        etat.iModifie = 0;
        (g.get()->*commande)();
        EXPECT_EQ(etat.iModifie, 1);
        EXPECT_TRUE(g->windowTitle().endsWith("*"));
    }
    EXPECT_EQ(etat.Ecran(4).MesTouches()->iEntree, 1);
    EXPECT_EQ(etat.Ecran(5).RenvoieTrameEcran(), autre);
}

// Each Menu_trame_ecran_Click appends the current screen's frame plus \r\n to trame.txt in the
// program folder, and adds the frame and an OLD : message line to the viewer. The file is removed
// first, so it holds just these two frames.
TEST_F(BancGraphe, FrameViewerAppendsToTrameTxtAndCoordinateListing)
{
    std::filesystem::remove(programme.chemin() / "trame.txt");
    etat.Ecran(1).MonAffichage(1)->sTexte = "UN";
    etat.Ecran(2).MonAffichage(2)->sTexte = "DEUX";
    g->Menu_trame_ecran_Click();
    g->iEcranCourant = 2;
    g->Menu_trame_ecran_Click();
    EXPECT_EQ(LitOctets((programme.chemin() / "trame.txt").string()), etat.Ecran(1).RenvoieTrameEcran() + "\r\n" + etat.Ecran(2).RenvoieTrameEcran() + "\r\n");

    FormTrame& trame = g->Commandes().Trame();
    EXPECT_TRUE(trame.isVisible());
    const std::string texte = trame.Texte();
    EXPECT_EQ(texte, "\r\n" + etat.Ecran(1).RenvoieTrameEcran() + "\r\nOLD :" + etat.Ecran(1).RenvoieMessage(9, 2, 3, 4) +
                         "\r\n" + etat.Ecran(2).RenvoieTrameEcran() + "\r\nOLD :" +
                         etat.Ecran(2).RenvoieMessage(9, 2, 3, 4));
    EXPECT_EQ(texte.substr(texte.find("OLD :") + 5, 2), "W\x89");

    // mCoordY_Click replaces the viewer's text with twenty lines, \r\nY1 0 through \r\nY20 19,
    // each Y number one more than the value after it.
    g->mCoordY_Click();
    std::string attendu;
    for (int k = 1; k <= 20; ++k)
        attendu += "\r\nY" + std::to_string(k) + " " + std::to_string(k - 1);
    EXPECT_EQ(trame.Texte(), attendu);
    // Closing the viewer empties its text box.
    trame.close();
    EXPECT_TRUE(trame.Text1->toPlainText().isEmpty());

    // A program folder the user cannot write (an installed one): the file goes to the data
    // folder; where that cannot take it either, a message, and the designer goes on.
    const char* ancien = std::getenv("RAVLIN_DATA_DIR");
    // The text getenv returned may be overwritten by the setenv calls below, so it is copied now.
    const std::string ancienDossier = ancien ? ancien : "";
    ::setenv("RAVLIN_DATA_DIR", (programme.chemin() / "donnees").c_str(), 1);
    // A program folder that does not exist cannot take trame.txt, so the write goes to the data
    // folder. As a new file there, it holds only screen 2's frame.
    etat.DossierProgramme = programme.chemin() / "absent";
    g->Menu_trame_ecran_Click();
    EXPECT_EQ(LitOctets((programme.chemin() / "donnees" / "trame.txt").string()),
              etat.Ecran(2).RenvoieTrameEcran() + "\r\n");
    ::setenv("RAVLIN_DATA_DIR", (programme.chemin() / "trame.txt" / "dessous").c_str(), 1);
    // A data folder under the file trame.txt can never be created, so this write fails too; the
    // queued Ok answers the error message.
    dialogues.answer(MsgAnswer::Ok);
    g->Menu_trame_ecran_Click();
    if (ancien)
        ::setenv("RAVLIN_DATA_DIR", ancienDossier.c_str(), 1);
    else
        ::unsetenv("RAVLIN_DATA_DIR");
    EXPECT_EQ(dialogues.lastQuestion().kind, DialogKind::MessageBox);
    EXPECT_TRUE(dialogues.lastQuestion().text.contains("trame.txt"));
    EXPECT_TRUE(g->isVisible());
}

// A FIFO or a link in place of trame.txt: a message saying what it is, and nothing written through.
TEST_F(BancGraphe, FrameViewerLeavesAFifoOrALinkAlone)
{
    // cible holds "garde"; anything written through the link would change it and fail the last
    // check.
    const auto trameTxt = programme.chemin() / "trame.txt";
    const auto cible = programme.chemin() / "cible.txt";
    std::ofstream(cible, std::ios::binary) << "garde";
    const struct {
        std::function<void()> pose;
        const char* raison;
    } cas[] = {
        {[&] { ASSERT_EQ(::mkfifo(trameTxt.c_str(), 0600), 0); }, "is a named pipe (FIFO), not a regular file"},
        {[&] { std::filesystem::create_symlink(cible, trameTxt); }, "is a symbolic link, not a regular file"},
    };
    for (const auto& c : cas) {
        // Each case starts without trame.txt, so the FIFO and the link never take the same place
        // at once.
        std::filesystem::remove(trameTxt);
        // pose runs inside a lambda, where a failed ASSERT_EQ only returns from the lambda.
        c.pose();
        dialogues.answer(MsgAnswer::Ok);
        g->Menu_trame_ecran_Click();
        EXPECT_EQ(dialogues.lastQuestion().text.toStdString(), "Could not write " + trameTxt.string() + ": " + c.raison);
        EXPECT_TRUE(g->isVisible());
    }
    EXPECT_EQ(LitOctets(cible.string()), "garde");
}

TEST_F(BancGraphe, TextListingPrintedToPdf)
{
    // Screen 3 gets a text line, ESC → 100, a 7 flag with no target, F2 → 4, and a key-5 target
    // without its flag.
    auto ligne = [&](int ecran, int k, const std::string& t) { etat.Ecran(ecran).MonAffichage(k)->sTexte = t; };
    ligne(3, 3, "TROIS");
    auto& t3 = *etat.Ecran(3).MesTouches();
    t3.iEsc = 1;
    t3.iMenuSiESC = 100;
    t3.i7 = 1;
    t3.iF2 = 1;
    t3.iMenuSiF2 = 4;
    t3.iMenuSi5 = 6;  // a target without its flag: not listed
    etat.Ecran(8).MesTouches()->iEntree = 1;  // keys only: listed
    etat.Ecran(9).MesTouches()->iFlecheBas = 1;
    etat.Ecran(9).MesTouches()->iMenuSiFlecheBas = 300;  // a damaged target

    // A cancelled print dialog writes no PDF, so Pdf() falls back to the absent path.
    dialogues.answerPrint(false);
    g->mImprimerFormatTexte_Click();
    EXPECT_FALSE(std::filesystem::exists(Pdf()));

    Imprime();
    g->mImprimerFormatTexte_Click();
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    auto pages = PagesPdf();
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> debut(pages[0].begin(), pages[0].begin() + 6);
    EXPECT_EQ(debut, (std::vector<std::string>{std::string(51, '*'), "E6", "E7", debut[3], debut[4], std::string(51, '*')}));
    EXPECT_EQ(debut[3].rfind("E8", 0), 0u);
    EXPECT_EQ(debut[4].rfind("E9", 0), 0u);
    // A key with no target lists E12 after it, and one with a target lists E13 run together with
    // its number: ESC → 100 gives E13100 and F2 → 4 gives E134. The out-of-range target 300 on
    // screen 9 lists like no target. Screen 4, which is only a target, and key 5 are absent.
    for (const char* l : {"E10 3", "TROIS                   ", "E11", "E186  7: E12", "E186 F2: E134", "ESC: E13100", "E10 8",
                          "Entree: E12", "E10 9", "FlecheBas: E12"})
        EXPECT_TRUE(Contient(pages, l)) << l;
    EXPECT_FALSE(Contient(pages, "E10 4"));
    EXPECT_FALSE(Contient(pages, "E186  5: E136"));

    // A long document runs on over several pages.
    for (int n = 1; n <= 100; ++n)
        for (int k = 1; k <= 4; ++k)
            ligne(n, k, "ECRAN " + std::to_string(n));
    Imprime();
    g->mImprimerFormatTexte_Click();
    pages = PagesPdf();
    EXPECT_GT(pages.size(), 3u);
    EXPECT_TRUE(Contient(pages, "E10 100"));
}

// Printing the chart must not touch the display: the image is copied here and compared after the
// print.
TEST_F(BancGraphe, ChartPrintedToPdfLeavesTheChartAsItWas)
{
    Place(1, 200, 150);
    Place(2, 400, 300);
    etat.Ecran(1).MesTouches()->iMenuSiEntree = 2;
    g->Rafraichissement();
    const QImage avant = g->Out->Affichee().copy();
    Imprime();
    g->Toolbar1_ButtonClick("Print");
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    const auto pages = PagesPdf();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_GE(pages[0].size(), 5u);
    EXPECT_EQ(pages[0][0], std::string(51, '*'));
    EXPECT_EQ(pages[0][1], "E187");
    EXPECT_EQ(pages[0][2], "E188: ");
    EXPECT_EQ(pages[0][3].rfind("Date: ", 0), 0u);
    EXPECT_NE(pages[0][3].find(" E189: "), std::string::npos);
    // The time as the system writes it, without a time zone.
    EXPECT_EQ(Impression::Heure(QTime(14, 3, 22), QLocale(QLocale::French, QLocale::France)), "14:03:22");
    const QString anglais = Impression::Heure(QTime(14, 3, 22), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(anglais.startsWith("2:03:22") && anglais.endsWith("PM")) << anglais.toStdString();
    EXPECT_EQ(g->Out->Affichee(), avant);

    // The printable image: black outlines on white, no fill.
    const QImage image = g->Chart().ImageImpression();
    EXPECT_EQ(QColor(image.pixel(200 - 60, 150)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(200 + 30, 150 + 10)), QColor(Qt::white));

    // The file is removed so the cancelled print below can be seen to write nothing.
    std::filesystem::remove(Pdf());
    dialogues.answerPrint(false);
    g->mImprimerEcranGraphique_Click();
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

// Printing the whole screen must leave the clipboard alone: its text is set beforehand and checked
// afterwards.
TEST_F(BancGraphe, WholeScreenPrintLeavesTheClipboardAlone)
{
    QGuiApplication::clipboard()->setText("garde");
    Imprime();
    g->mTotalEcran_Click();
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    EXPECT_EQ(lecture_pdf::pages(Pdf()).size(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "garde");
    const QImage copie = Impression::CopieEcran();
    EXPECT_FALSE(copie.isNull());
}

TEST_F(BancGraphe, PrinterFailureIsReportedAndTheChartStays)
{
    QApplication::processEvents();  // the window's layout settles first
    Place(1, 200, 150);
    const QImage avant = g->Out->Affichee().copy();
    // A data folder that cannot exist: the PDF cannot be written.
    std::ofstream(donnees.chemin() / "fichier") << "x";
    ::setenv("RAVLIN_DATA_DIR", (donnees.chemin() / "fichier" / "sous").c_str(), 1);
    // The regular file named fichier stands where the data folder would need a directory, so each
    // of the three printouts fails to write its PDF and reports the path it tried.
    for (auto commande : {&Generateur::mImprimerFormatTexte_Click, &Generateur::mImprimerEcranGraphique_Click,
                          &Generateur::mTotalEcran_Click}) {
        // Cleared each round, so the count covers this command alone: the print dialog, then the
        // error message.
        dialogues.clear();
        dialogues.answerPrint(true).answer(MsgAnswer::Ok);
        (g.get()->*commande)();
        ASSERT_EQ(dialogues.questionCount(), 2u);
        EXPECT_EQ(dialogues.lastQuestion().kind, DialogKind::MessageBox);
        EXPECT_TRUE(dialogues.lastQuestion().text.contains("/Generator-"));
        EXPECT_TRUE(dialogues.lastQuestion().text.endsWith(".pdf"));
    }
    EXPECT_EQ(g->Out->Affichee(), avant);
    EXPECT_TRUE(g->isVisible());
}

// ZoomGraphe(2.0f) goes one level up, from 5 to 6. The vertical minimum scales with the level,
// −400 at level 4 and −1600 at level 6, a factor of 4 over two doublings.
TEST_F(BancGraphe, OpeningAFileKeepsItsSavedScale)
{
    g->ZoomGraphe(2.0f);
    ASSERT_EQ(g->graphe.iNiveauZoom, 6);
    Place(3, 123, 456);
    const Graphe sauve = g->graphe;
    const std::string chemin = donnees.chemin() / "echelle.ecr";
    ASSERT_TRUE(Enregistre(chemin));

    g->ZoomGraphe(0.5f);
    g->ZoomGraphe(0.5f);
    ASSERT_EQ(g->graphe.iNiveauZoom, 4);
    // Opening restores the saved level and extents, though the window stood at level 4.
    ASSERT_TRUE(g->OuvrirDocument(chemin));
    EXPECT_EQ(g->graphe.EtendueBoite, sauve.EtendueBoite);
    EXPECT_EQ(g->graphe.Position(3), (PointGraphe{123, 456}));
    EXPECT_EQ(g->graphe.iNiveauZoom, 6);
    EXPECT_EQ(g->VScroll1->minimum(), -1600);
    // Back at the default level by one halving, as the zoom keys go.
    g->ZoomParDefaut();
    EXPECT_EQ(g->graphe.iNiveauZoom, 5);
    EXPECT_EQ(g->graphe.EtendueBoite, (Etendue{60, 60, 30, 24}));
}

// Two halvings save the file at level 3, and the window then returns to level 5 with the bar at
// −600. Opening goes back to level 3, brings the bar to −200 and leaves box 3 and the modified
// flag as they were.
TEST_F(BancGraphe, OpeningAFileSavedZoomedOutLeavesItsBoxesWhereTheyWere)
{
    g->ZoomGraphe(0.5f);
    g->ZoomGraphe(0.5f);
    Place(3, 123, 456);
    const std::string chemin = donnees.chemin() / "loin.ecr";
    ASSERT_TRUE(Enregistre(chemin));
    g->ZoomGraphe(2.0f);
    g->ZoomGraphe(2.0f);
    g->VScroll1->setValue(-600);  // outside the bounds of the level the file was saved at

    ASSERT_TRUE(g->OuvrirDocument(chemin));
    EXPECT_EQ(g->graphe.iNiveauZoom, 3);
    EXPECT_EQ(g->VScroll1->value(), -200);
    EXPECT_EQ(g->graphe.Position(3), (PointGraphe{123, 456}));
    EXPECT_EQ(etat.iModifie, 0);
}

// Extreme int32 coordinates and extents, a screen linked to itself and a target of 500. Redrawing,
// building the print image and zooming out over each set of extents must not bring the window
// down.
TEST_F(BancGraphe, ChartFromADamagedFileDrawsWithoutTrouble)
{
    constexpr int32_t haut = std::numeric_limits<int32_t>::max(), bas = std::numeric_limits<int32_t>::min();
    etat.Ecran(2).MesTouches()->iMenuSiESC = 3;
    etat.Ecran(3).MesTouches()->iMenuSiEntree = 3;
    etat.Ecran(4).MesTouches()->iMenuSi1 = 500;
    etat.Ecran(2).MonAffichage(1)->sTexte = "LOIN";
    Graphe::FixePoint(g->graphe.Position(2), haut, bas);
    Graphe::FixePoint(g->graphe.Position(3), 300, 200);
    for (const auto& etendue : {Etendue{haut, bas, haut, bas}, Etendue{bas, haut, bas, haut}, Etendue{1, 1, haut, haut}}) {
        g->graphe.EtendueBoite = etendue;
        g->Rafraichissement();
        g->Chart().ImageImpression();
        g->Toolbar1_ButtonClick("Zoom-");
    }
    EXPECT_TRUE(g->isVisible());
}

// sFichierCourant gives the base name essai, so each printout is named essai-date-time.pdf; the
// pattern allows a -2 suffix for a second file dated the same second.
TEST_F(BancGraphe, EachPrintoutGetsAFileOfItsOwnDatedInTheInterfaceLanguage)
{
    g->sFichierCourant = (programme.chemin() / "essai.ecr").string();
    etat.sLangue = "French";
    Imprime();
    g->mImprimerFormatTexte_Click();
    Imprime();
    g->Toolbar1_ButtonClick("Print");
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    for (const auto& p : pdfs)
        EXPECT_TRUE(std::regex_match(p.filename().string(), std::regex(R"(essai-\d{8}-\d{6}(-2)?\.pdf)"))) << p;
    // Each print asks two questions, the print dialog and then the message naming the file. The
    // messages therefore sit at indices 1 and 3 and pair with pdfs in write order.
    ASSERT_EQ(dialogues.questionCount(), 4u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(dialogues.questions()[2 * i + 1].text,
                  QString::fromUtf8("L'impression a \u00e9t\u00e9 \u00e9crite dans le fichier ") +
                      QString::fromStdString(pdfs[i].string()));
    // The first printout is still the listing, dated as French writes a date.
    const auto listing = lecture_pdf::pages(pdfs[0]);
    ASSERT_FALSE(listing.empty());
    // In French the date follows E8 as dd/mm/yyyy; the English listing below has E8 then m/d/yy,
    // with one or two digits in each part.
    EXPECT_TRUE(std::regex_search(listing[0], std::regex(R"(E8\d\d/\d\d/\d{4}\n)"))) << listing[0];
    EXPECT_TRUE(std::regex_search(lecture_pdf::pages(pdfs[1])[0], std::regex(R"(Date: \d\d/\d\d/\d{4} E189: \d\d:)")));

    etat.sLangue = "English";
    Imprime();
    g->mImprimerFormatTexte_Click();
    EXPECT_TRUE(dialogues.lastQuestion().text.startsWith("The printout was written to the file "));
    EXPECT_TRUE(std::regex_search(lecture_pdf::pages(Pdf())[0], std::regex(R"(E8\d{1,2}/\d{1,2}/\d\d\n)")));
    EXPECT_EQ(Pdfs().size(), 3u);
}
