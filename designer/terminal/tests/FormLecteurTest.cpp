/*
 * Drives the terminal window FormLecteur through its layouts, keys, lines and prompts. The fixture
 * builds the window with links that record the counter text and count refreshes, line edits and
 * key edits. The same links report the current screen, line and pen from fields the tests set, and
 * ScriptedDialogs answers modal prompts. Texts come from a test table, so expected strings such as
 * "E276 7" are a text number prefixed with E. Key indexes: digits at their own index, 10 to 18 for
 * F1 to F9, 19 left arrow, 23 Esc, 24 Enter, 25 Shift, 27 Function.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../app/tests/BancDesigner.h"
#include "CadreTouche.h"
#include "FormLecteur.h"
#include "FormMSG.h"
#include "ImageTouche.h"
#include "LigneRTF.h"
#include "ecran/cEcran.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {
// Frame colours in the red-low-byte packing: orange (red 255, green 128) and a light green.
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kVertClair = 0x80FF80;

// 15 twips per pixel at 96 dpi. Both overloads scale the same way, so a widget and a layout
// rectangle compare in the same unit.
QRect Twips(const QWidget* w)
{
    const QRect g = w->geometry();
    return {g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15};
}
QRect Twips(const Rect& r)
{
    return {r.Left * 15, r.Top * 15, r.Width * 15, r.Height * 15};
}

struct BancLecteur : ::testing::Test {
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    int ecranCourant = 1;
    int ligneCourante = 0;
    uint32_t stylo = 0;
    int editions = 0, editionsTouche = 0, rafraichissements = 0;
    std::string compteur;
    std::unique_ptr<FormLecteur> f;

    void SetUp() override
    {
        testApp();
        // TextesEssai fills a text table whose entries read as E followed by their number.
        TextesEssai(etat);
        etat.FixeModele(3);
        LiensFenetrePrincipale l;
        l.ecranCourant = [this] { return ecranCourant; };
        l.afficheCompteur = [this](const std::string& c) { compteur = c; };
        l.rafraichissement = [this] { ++rafraichissements; };
        l.edition = [this] { ++editions; };
        l.editionTouche = [this] { ++editionsTouche; };
        l.ligneCourante = [this] { return ligneCourante; };
        l.fixeLigneCourante = [this](int k) { ligneCourante = k; };
        l.stylo = [this] { return stylo; };
        l.dialogues = &dialogues;
        // The links capture this. f is the last member, so it is destroyed before the fields the
        // links use.
        f = std::make_unique<FormLecteur>(etat, std::move(l));
    }

    void Modele(int code)
    {
        etat.FixeModele(code);
        // Placement lays the window out for the model after the model is fixed.
        f->Placement(code);
    }
    // isHidden reflects the widget's own show or hide state, so it works while the window itself
    // is not shown.
    bool Visible(const QWidget* w) const { return !w->isHidden(); }
    ravlin::ecran::cTouches& Touches() { return *etat.Ecran(ecranCourant).MesTouches(); }
    // Answers the next-screen prompt: types the text and presses OK (or Cancel, or closes).
    void Invite(const QString& texte, int bouton = 1, QString* titre = nullptr, QString* affiche = nullptr)
    {
        // The answer runs when the next modal dialog opens. It records the title and the selected
        // text first, because setText replaces the selection, then presses a button: 1 is OK, 2
        // Cancel, anything else closes.
        dialogues.answerModal([=](QDialog& d) {
            auto& m = dynamic_cast<FormMSG&>(d);
            if (titre)
                *titre = m.windowTitle();
            if (affiche)
                *affiche = m.Text1->selectedText();
            m.Text1->setText(texte);
            if (bouton == 1)
                m.Command1_Click();
            else if (bouton == 2)
                m.Command2_Click();
            else
                m.reject();
            return m.result();
        });
    }
};
}

TEST_F(BancLecteur, KeyImagesAtLoad)
{
    // At load every key image is enabled and no frame is shown.
    for (int i = 0; i < FormLecteur::kTouches; ++i) {
        EXPECT_FALSE(Visible(f->Shape1[static_cast<size_t>(i)])) << i;
        EXPECT_TRUE(f->bToucheFonction[static_cast<size_t>(i)]->isEnabled());
    }
    EXPECT_EQ(f->bToucheFonction[7]->toolTip(), "E567");
    EXPECT_EQ(f->bToucheFonction[12]->toolTip(), "E56F3");
    EXPECT_EQ(f->bToucheFonction[19]->toolTip(), "E57");
    EXPECT_EQ(f->bToucheFonction[24]->toolTip(), "E62");
    EXPECT_EQ(f->bToucheFonction[25]->toolTip(), "Shift");
    EXPECT_EQ(f->bToucheFonction[26]->toolTip(), "E56.");
    EXPECT_EQ(f->bToucheFonction[27]->toolTip(), "Function");
    // Hovering Function gives a hand cursor; hovering Shift does not.
    f->bToucheFonction_MouseMove(27);
    f->bToucheFonction_MouseMove(25);
    EXPECT_EQ(f->bToucheFonction[27]->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(f->bToucheFonction[25]->cursor().shape(), Qt::PointingHandCursor);
    // Function's frame is orange, and key 3's is light green.
    EXPECT_EQ(f->Shape1[27]->BorderColor(), kOrange);
    EXPECT_EQ(f->Shape1[3]->BorderColor(), kVertClair);
}

TEST_F(BancLecteur, EveryLayoutPlacesItsControls)
{
    // Code 0 stands for the scanner layout, set through PlacementGorvath; the others compare
    // against their model's layout table in twips.
    for (int code = 0; code <= 8; ++code) {
        if (code == 0)
            f->PlacementGorvath();
        else
            Modele(code);
        const DispositionTerminal& d = code ? *DispositionParCode(code) : DispositionScanner();
        EXPECT_EQ(f->LargeurTwips, d.largeurTwips) << code;
        EXPECT_EQ(f->HauteurTwips, d.hauteurTwips) << code;
        EXPECT_EQ(Twips(f->Image1), Twips(d.image)) << code;
        for (int k = 1; k <= d.nbLignes; ++k)
            EXPECT_EQ(Twips(f->RTF[static_cast<size_t>(k)]), Twips(d.lignes[static_cast<size_t>(k)])) << code << " line " << k;
        for (int i = 0; i < FormLecteur::kTouches; ++i) {
            const PlaceTouche& t = d.touches[static_cast<size_t>(i)];
            if (t.image) {
                EXPECT_EQ(Twips(f->bToucheFonction[static_cast<size_t>(i)]), Twips(t.rImage)) << code << " key " << i;
            }
            if (t.cadre) {
                EXPECT_EQ(Twips(f->Shape1[static_cast<size_t>(i)]), Twips(t.rCadre)) << code << " frame " << i;
                EXPECT_EQ(f->Shape1[static_cast<size_t>(i)]->Shape(), t.forme);
            }
        }
        // The scanner layout does not change the model, so the model checks are skipped for it.
        if (code == 0)
            continue;
        EXPECT_EQ(etat.iModele, code);
        EXPECT_EQ(etat.iNbLignesModele, d.nbLignes);
        EXPECT_EQ(etat.iNbColonnesModele, d.longueurMax);
        // All 20 lines get the model's width even when hidden. Unused ones are parked off-window
        // at x −200 px and sized 104 × 13 px (−3000, 1560 and 195 twips divided by 15).
        for (int k = 1; k <= 20; ++k) {
            LigneRTF* l = f->RTF[static_cast<size_t>(k)];
            const bool utilisee = k <= d.nbLignes;
            EXPECT_EQ(Visible(l), utilisee) << code << " line " << k;
            EXPECT_EQ(f->Ecran.RTF[static_cast<size_t>(k)].LongueurMax(), d.longueurMax);
            if (!utilisee) {
                EXPECT_EQ(Twips(l), QRect(-3000, 0, 1560, 195)) << code << " line " << k;
            }
        }
        // Each model placement hides the Function frame.
        EXPECT_FALSE(Visible(f->Shape1[27]));
    }
}

// The places below are those of the model tables, typed again, in pixels.
TEST_F(BancLecteur, LayoutsMatchTheModelTables)
{
    struct Cas {
        int code;
        int largeur, hauteur;
        QRect image, ligne1, touche;
        int index;
        QRect cadre;
        double points;
    };
    const Cas cas[] = {
        {1, 9200, 3100, {-18, -16, 645, 208}, {401, 38, 149, 23}, {292, 94, 29, 55}, 24, {290, 94, 31, 57}, 11},
        {2, 3400, 6800, {-10, -26, 242, 559}, {36, 81, 149, 23}, {444, 188, 28, 20}, 27, {444, 188, 28, 20}, 11},
        {3, 3150, 8000, {-24, -24, 238, 559}, {30, 72, 149, 22}, {87, 268, 34, 19}, 13, {88, 268, 33, 18}, 11},
        {4, 3400, 8145, {-14, -24, 242, 559}, {46, 79, 121, 20}, {144, 356, 33, 19}, 25, {143, 357, 28, 21}, 9},
        {5, 3300, 8145, {-6, -14, 242, 559}, {46, 79, 121, 20}, {344, 0, 33, 19}, 25, {343, 0, 28, 21}, 9},
        {6, 3150, 9000, {-25, -3, 266, 589}, {52, 58, 104, 13}, {140, 18, 16, 12}, 23, {140, 16, 17, 15}, 7},
        {7, 3150, 9000, {-27, -3, 266, 589}, {28, 58, 150, 13}, {250, 360, 27, 23}, 26, {286, 362, 29, 23}, 7},
        {8, 3300, 9100, {-20, -18, 266, 689}, {45, 47, 127, 13}, {146, 388, 25, 43}, 24, {146, 387, 23, 44}, 7},
    };
    for (const Cas& c : cas) {
        Modele(c.code);
        EXPECT_EQ(f->LargeurTwips, c.largeur);
        EXPECT_EQ(f->HauteurTwips, c.hauteur);
        EXPECT_EQ(f->Image1->geometry(), c.image) << c.code;
        EXPECT_EQ(f->RTF[1]->geometry(), c.ligne1) << c.code;
        EXPECT_EQ(f->bToucheFonction[static_cast<size_t>(c.index)]->geometry(), c.touche) << c.code;
        EXPECT_EQ(f->Shape1[static_cast<size_t>(c.index)]->geometry(), c.cadre) << c.code;
        EXPECT_EQ(f->RTF[1]->TaillePoints(), c.points);
        // Models up to 5 keep Courier New, later ones use Terminal; only models up to 3 are bold.
        EXPECT_EQ(f->RTF[1]->NomPolice(), c.code <= 5 ? "Courier New" : "Terminal");
        EXPECT_EQ(f->RTF[1]->Gras(), c.code <= 3);
    }
    Modele(6);
    EXPECT_EQ(f->RTF[20]->geometry(), QRect(52, 267, 104, 13));
    Modele(4);
    EXPECT_EQ(f->RTF[8]->geometry(), QRect(46, 196, 121, 20));
    // The scanner layout after model 4 is 4005 twips wide, with a round frame for key 19 and
    // 9.75-point lines.
    f->PlacementGorvath();
    EXPECT_EQ(f->LargeurTwips, 4005);
    EXPECT_EQ(f->RTF[4]->geometry(), QRect(66, 282, 135, 21));
    EXPECT_EQ(f->Shape1[19]->Shape(), FormeCadre::Cercle);
    EXPECT_EQ(f->bToucheFonction[24]->geometry(), QRect(124, 328, 21, 21));
    EXPECT_EQ(f->RTF[4]->TaillePoints(), 9.75);
    EXPECT_EQ(f->RTF[4]->NomPolice(), "Courier New");  // the scanner keeps the face
    EXPECT_EQ(etat.iModele, 4);                        // and the model
}

TEST_F(BancLecteur, FourLineLayoutUndoesTheFunctionMode)
{
    Modele(8);
    f->bToucheFonction_MouseUp(27, 1);  // Function on: F1 to F9 shown
    EXPECT_TRUE(Visible(f->Shape1[27]));
    EXPECT_TRUE(Visible(f->bToucheFonction[10]));
    EXPECT_FALSE(Visible(f->bToucheFonction[1]));
    Modele(8);  // K66 keeps the mode
    EXPECT_TRUE(Visible(f->bToucheFonction[10]));
    // A four-line model turns Function mode off: indexes 0 to 13 are all shown, Function's frame
    // is hidden, frame 10 is orange and frame 14 light green.
    Modele(3);
    for (int i = 0; i <= 13; ++i)
        EXPECT_TRUE(Visible(f->bToucheFonction[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(Visible(f->Shape1[27]));
    EXPECT_EQ(f->Shape1[10]->BorderColor(), kOrange);
    EXPECT_EQ(f->Shape1[14]->BorderColor(), kVertClair);
    // On model 7 the digits come back and F1 is hidden; frame 14 turns orange.
    Modele(7);
    EXPECT_FALSE(Visible(f->bToucheFonction[10]));
    EXPECT_TRUE(Visible(f->bToucheFonction[1]));
    EXPECT_EQ(f->Shape1[14]->BorderColor(), kOrange);
    EXPECT_GE(f->bToucheFonction[25]->x(), 300);  // no Shift key on the 20-line models
}

TEST_F(BancLecteur, TypingFollowsThePen)
{
    Modele(3);
    // Showing screen 1 first fills the display lines the window edits.
    f->TransfertDonneesVersTerminal(1);
    f->show();
    f->activateWindow();
    QApplication::processEvents();
    LigneRTF* l = f->RTF[2];
    l->setFocus();
    ligneCourante = 2;
    stylo = LigneAffichage::kBleu;
    // With the blue pen a typed blank becomes '#' while letters stay; each typed character counts
    // one edition.
    QTest::keyClicks(l, "a b");
    EXPECT_EQ(f->Ecran.RTF[2].Texte(), "a#b");
    EXPECT_EQ(editions, 3);
    QTest::keyClick(l, Qt::Key_Left);
    // Delete acts on the line directly and counts no edition.
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(f->Ecran.RTF[2].Texte(), "a#");
    EXPECT_EQ(editions, 3);  // keys without a character code mark nothing
    // Backspace reaches the window as code 8 and counts.
    QTest::keyClick(l, Qt::Key_Backspace);
    EXPECT_EQ(f->Ecran.RTF[2].Texte(), "a");
    EXPECT_EQ(editions, 4);
    f->hide();
}

TEST_F(BancLecteur, LinesEditLikeEditBoxes)
{
    Modele(3);
    f->TransfertDonneesVersTerminal(1);
    f->show();
    QApplication::processEvents();
    LigneRTF* l = f->RTF[1];
    LigneAffichage& m = f->Ecran.RTF[1];
    l->setFocus();
    // Twelve typed letters; later edition counts are measured from tapees.
    QTest::keyClicks(l, "ABCDEFGHIJKL");
    const int tapees = editions;
    QClipboard* pp = QGuiApplication::clipboard();

    // Selection with the keyboard, copy: nothing changes.
    QTest::keyClick(l, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(m.SelLength(), 12);
    // Left collapses the full selection to column 0, Right moves to 1, and two Shift+Right then
    // select B and C.
    QTest::keyClick(l, Qt::Key_Left);
    QTest::keyClick(l, Qt::Key_Right);
    QTest::keyClick(l, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(l, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pp->text(), "BC");
    QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+Insert copies like Ctrl+C.
    QTest::keyClick(l, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(pp->text(), "ABCDEFGHIJKL");
    EXPECT_EQ(m.Texte(), "ABCDEFGHIJKL");
    EXPECT_EQ(editions, tapees);

    // Selection with the mouse, cut.
    auto x = [l](int colonne) {
        // Scans for the first pixel whose nearest cell boundary is the wanted column.
        int px = 0;
        while (l->ColonneEn(px) < colonne)
            ++px;
        return px;
    };
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(x(0), 5));
    QTest::mouseMove(l, QPoint(x(3), 5));
    // Dragging from column 0 to column 3 selects three characters.
    EXPECT_EQ(m.SelLength(), 3);
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(x(3), 5));
    QTest::keyClick(l, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pp->text(), "ABC");
    EXPECT_EQ(m.Texte(), "DEFGHIJKL");
    // A cut counts one edition.
    EXPECT_EQ(editions, tapees + 1);

    // Paste with the red pen: its colour and fill character, accents folded, cut to 16.
    stylo = LigneAffichage::kRouge;
    QTest::keyClick(l, Qt::Key_End);
    // The nine letters already there leave room for seven pasted cells.
    pp->setText(QString::fromUtf8("\u00e9 t\u00e9\u20ac\tZZZZ\nsuite"));
    QTest::keyClick(l, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m.Texte(), "DEFGHIJKLe@te?ZZ");
    // Pasted cells take the pen colour; the cells before them stay black.
    EXPECT_EQ(m.Couleur(9), LigneAffichage::kRouge);
    EXPECT_EQ(m.Couleur(8), LigneAffichage::kNoir);
    EXPECT_EQ(editions, tapees + 2);
    // A full line takes nothing more.
    QTest::keyClick(l, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(m.Texte(), "DEFGHIJKLe@te?ZZ");
    EXPECT_EQ(editions, tapees + 2);

    // Undo steps back through the paste and the cut.
    QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Texte(), "DEFGHIJKL");
    QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Texte(), "ABCDEFGHIJKL");
    // Each undo that changes the line counts one edition.
    EXPECT_EQ(editions, tapees + 4);
    // Shift+Delete cuts.
    QTest::keyClick(l, Qt::Key_Home);
    QTest::keyClick(l, Qt::Key_End, Qt::ShiftModifier);
    // Shift+Delete cuts to the clipboard like Ctrl+X.
    QTest::keyClick(l, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(m.Texte(), "");
    EXPECT_EQ(pp->text(), "ABCDEFGHIJKL");
    QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Texte(), "ABCDEFGHIJKL");
    // Showing a screen again forgets the edits.
    f->TransfertDonneesVersTerminal(1);
    QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.Texte(), "");
    f->hide();
}

TEST_F(BancLecteur, MouseOnLinesClearsOtherSelectionsAndMarks)
{
    Modele(8);
    f->Ecran.RTF[1].FixeTexte("abcd");
    f->Ecran.RTF[1].Selectionne(1, 2);
    f->Ecran.RTF[4].FixeTexte("efgh");
    f->Ecran.RTF[4].Selectionne(0, 3);
    f->RTF_MouseDown(3, 1);
    EXPECT_EQ(f->Ecran.RTF[1].SelLength(), 0);
    EXPECT_EQ(f->Ecran.RTF[1].SelStart(), 1);
    EXPECT_EQ(f->Ecran.RTF[4].SelLength(), 0);
    EXPECT_EQ(editions, 0);
    // Button 2 marks the line and button 4 unmarks it, each counting an edition.
    f->RTF_MouseDown(3, 2);
    EXPECT_TRUE(f->Ecran.RTF[3].Marquee());
    f->RTF_MouseDown(3, 4);
    EXPECT_FALSE(f->Ecran.RTF[3].Marquee());
    EXPECT_EQ(editions, 2);
    // On model 2 a right press marks nothing and counts nothing.
    Modele(2);
    f->RTF_MouseDown(1, 2);
    EXPECT_FALSE(f->Ecran.RTF[1].Marquee());
    EXPECT_EQ(editions, 2);
}

TEST_F(BancLecteur, PenPaintsOnlyTheCurrentLine)
{
    Modele(3);
    f->Ecran.RTF[1].FixeTexte("abcdef");
    f->Ecran.RTF[1].Selectionne(1, 3);
    f->Ecran.RTF[2].FixeTexte(std::string(15, 'x'));
    f->Ecran.RTF[2].Selectionne(15, 0);  // a caret at the last column of another line
    ligneCourante = 1;
    stylo = LigneAffichage::kRouge;
    f->AppliquerCouleur();
    EXPECT_EQ(f->Ecran.RTF[1].Texte(), "a---ef");
    EXPECT_EQ(f->Ecran.RTF[2].Texte(), std::string(15, 'x'));
}

TEST_F(BancLecteur, FocusGoesToTheCurrentLineWithinTheModel)
{
    Modele(3);
    f->show();
    ligneCourante = 7;
    f->Form_Activate();
    EXPECT_EQ(ligneCourante, 4);
    Modele(6);
    ligneCourante = 7;
    f->Form_Activate();
    EXPECT_EQ(ligneCourante, 7);
    ligneCourante = 0;
    f->PositionneLigne();
    EXPECT_EQ(ligneCourante, 1);
    f->hide();
}

TEST_F(BancLecteur, LeftClicksSwitchAKey)
{
    Modele(3);
    Touches().iMenuSi7 = 12;
    // A first left click makes key 7 usable and keeps its target. A second one switches it off,
    // clears the target and asks for a refresh.
    f->bToucheFonction_MouseUp(7, 1);
    EXPECT_TRUE(Visible(f->Shape1[7]));
    EXPECT_EQ(Touches().i7, 1);
    EXPECT_EQ(Touches().iMenuSi7, 12);
    EXPECT_EQ(rafraichissements, 0);
    f->bToucheFonction_MouseUp(7, 1);
    EXPECT_FALSE(Visible(f->Shape1[7]));
    EXPECT_EQ(Touches().i7, 0);
    EXPECT_EQ(Touches().iMenuSi7, 0);
    EXPECT_EQ(rafraichissements, 1);
    EXPECT_EQ(editionsTouche, 2);
    // Left clicks on keys 25 and 26 do not count as key edits.
    f->bToucheFonction_MouseUp(25, 1);
    f->bToucheFonction_MouseUp(26, 1);
    EXPECT_EQ(editionsTouche, 2);
    f->bToucheFonction_MouseUp(27, 1);  // the Function key marks nothing
    EXPECT_EQ(editionsTouche, 2);
    // Function still shows its frame and the F keys.
    EXPECT_TRUE(Visible(f->Shape1[27]));
    EXPECT_TRUE(Visible(f->bToucheFonction[10]));
}

TEST_F(BancLecteur, RightClickAsksForTheNextScreen)
{
    Modele(3);
    Touches().iMenuSi7 = 12;
    QString titre, affiche;
    Invite("34", 1, &titre, &affiche);
    // A right click on key 7 prompts with the key's name and its current target 12. OK with 34
    // links the key, makes it usable and makes it the current key.
    f->bToucheFonction_MouseUp(7, 2);
    EXPECT_EQ(titre, "E276 7");
    EXPECT_EQ(affiche, "12");
    EXPECT_EQ(Touches().iMenuSi7, 34);
    EXPECT_EQ(Touches().i7, 1);
    EXPECT_TRUE(Visible(f->Shape1[7]));
    EXPECT_EQ(f->iToucheCourante, 7);
    EXPECT_EQ(editionsTouche, 1);

    // Cancel and the close box keep the target; the key stays usable.
    Invite("50", 2);
    // Button 4 also prompts. The counts show that this click and the closed right click each make
    // F3 usable, while its target stays 0.
    f->bToucheFonction_MouseUp(12, 4);
    Invite("51", 0);
    f->bToucheFonction_MouseUp(12, 2);
    EXPECT_EQ(Touches().iMenuSiF3, 0);
    EXPECT_EQ(Touches().iF3, 1);
    EXPECT_EQ(editionsTouche, 3);

    // A target of 0 unlinks the key, which stays usable.
    Invite("0");
    f->bToucheFonction_MouseUp(7, 2);
    EXPECT_EQ(Touches().iMenuSi7, 0);
    EXPECT_EQ(Touches().i7, 1);

    // Prompt titles for the non-digit keys; Function's name is empty.
    const std::pair<int, std::string> noms[] = {{19, "E276 E269"}, {24, "E276 E274"}, {25, "E276 Shift"},
                                                {26, "E276 E275"}, {27, "E276 "}};
    const bool chiffre = Visible(f->bToucheFonction[1]), fonction = Visible(f->bToucheFonction[10]);
    for (const auto& [index, nom] : noms) {
        Invite("9", 1, &titre);
        f->bToucheFonction_MouseUp(index, 2);
        EXPECT_EQ(titre.toStdString(), nom);
        EXPECT_TRUE(Visible(f->Shape1[static_cast<size_t>(index)]));
    }
    EXPECT_EQ(Touches().iMenuSiFlecheGauche, 9);
    EXPECT_EQ(Touches().iMenuSiEntree, 9);
    // Function's frame is shown, its images are left as they were.
    EXPECT_EQ(Visible(f->bToucheFonction[1]), chiffre);
    EXPECT_EQ(Visible(f->bToucheFonction[10]), fonction);
}

TEST_F(BancLecteur, NextScreenPromptRoundsItsNumberHalvesToEven)
{
    struct Cas {
        QString texte;
        int valeur;  // -1: refused
    };
    // Values over 100 are refused before rounding (100.4), negatives after it (−0.4 gives 0, −0.6
    // gives −1). Halves go to the even number: 99.5 gives 100, 2.5 gives 2, 0.5 gives 0. Empty or
    // letter-only text reads 0, and digits before letters or split by a blank are kept (12abc and
    // 1 2 give 12).
    const Cas cas[] = {{"100", 100}, {"101", -1},  {"100.4", -1}, {"99.6", 100}, {"99.5", 100}, {"2.5", 2},
                       {"0.5", 0},   {"-0.4", 0},  {"-0.6", -1},  {"-3", -1},    {"", 0},       {"abc", 0},
                       {"12abc", 12}, {"1 2", 12}, {"0", 0}};
    for (const Cas& c : cas) {
        int32_t validee = 7;
        int16_t saisi = 55;
        FormMSG m(etat, validee, saisi);
        EXPECT_EQ(m.Command2->text(), "E325");
        EXPECT_EQ(m.Label1->text(), "E327");
        m.Text1->setText(c.texte);
        int enter = 13;
        // Enter is code 13 passed by reference; validee becomes 1 whether or not the number is
        // accepted.
        m.Text1_KeyPress(enter);
        EXPECT_EQ(validee, 1) << c.texte.toStdString();
        if (c.valeur >= 0) {
            EXPECT_EQ(saisi, c.valeur) << c.texte.toStdString();
            EXPECT_EQ(m.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(saisi, 55) << c.texte.toStdString();
            EXPECT_EQ(m.Text1->text(), "");
            m.reject();
            EXPECT_EQ(validee, 0);
        }
    }
}

TEST_F(BancLecteur, EntreEcranSuivantByKeyIndex)
{
    const std::pair<int, const char*> cas[] = {{9, "iMenuSi9"}, {10, "iMenuSiF1"}, {18, "iMenuSiF9"},
                                              {19, "iMenuSiFlecheGauche"}, {23, "iMenuSiESC"}};
    // EntreEcranSuivant stores the number in the target field of iToucheCourante and shows that
    // key's frame: 9 is the digit, 10 is F1, 18 F9, 19 the left arrow, 23 Esc.
    for (const auto& [k, nom] : cas) {
        f->iToucheCourante = static_cast<int16_t>(k);
        int16_t n = 42;
        f->EntreEcranSuivant(n);
        EXPECT_EQ(Touches().getProperty(nom), 42) << nom;
        EXPECT_TRUE(Visible(f->Shape1[static_cast<size_t>(k)]));
    }
    f->iToucheCourante = 5;
    // 101 and −4 are out of range and store nothing.
    int16_t hors = 101;
    f->EntreEcranSuivant(hors);
    EXPECT_EQ(Touches().iMenuSi5, 0);
    int16_t negatif = -4;
    f->EntreEcranSuivant(negatif);
    EXPECT_EQ(Touches().iMenuSi5, 0);
}

TEST_F(BancLecteur, ShowingAScreenSetsCounterFramesAndCache)
{
    Modele(3);
    ecranCourant = 7;
    cEcran& e = etat.Ecran(7);
    e.MonAffichage(1)->sTexte = "Bonjour";
    e.MesTouches()->iEntree = 1;
    f->TransfertDonneesVersTerminal(7);
    EXPECT_EQ(compteur, "E10: 7/ 100");
    EXPECT_EQ(f->windowTitle(), "E10: 7/ 100");
    EXPECT_TRUE(Visible(f->Shape1[24]));
    EXPECT_FALSE(Visible(f->Shape1[0]));
    EXPECT_EQ(etat.LigneAffichee(1, 7), "Bonjour                 ");
    EXPECT_EQ(etat.LigneAffichee(4, 100), std::string(24, ' '));
    EXPECT_EQ(rafraichissements, 1);
}

TEST_F(BancLecteur, ClosingCommitsAndHides)
{
    Modele(3);
    f->show();
    f->Ecran.RTF[1].FixeTexte("ferme");
    // Closing commits the lines to the current screen and counts a key edit; with iFermeture set,
    // the edits are dropped.
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "ferme");
    EXPECT_EQ(editionsTouche, 1);
    etat.iFermeture = 1;
    f->show();
    f->Ecran.RTF[1].FixeTexte("perdu");
    f->close();
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "ferme");
}

TEST_F(BancLecteur, PicturesAreDecodedBeforeUse)
{
    DossierTemporaire d;
    EcritImagesTerminaux(d.chemin());
    EXPECT_TRUE(f->PrepareImage((d.chemin() / "TK66.pfo").string()));
    std::ofstream(d.chemin() / "casse.pfo") << "not a picture";
    // A file that is not a picture, or does not exist, is refused; PoseImage then shows the last
    // picture that decoded, 24 × 40.
    EXPECT_FALSE(f->PrepareImage((d.chemin() / "casse.pfo").string()));
    EXPECT_FALSE(f->PrepareImage((d.chemin() / "absent.pfo").string()));
    f->PoseImage();
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(24, 40));
}

// The user's own gestures on the window: a click on a line puts the caret at the column under
// the pointer, typing follows the pen, a right click marks the line, and clicks on the key
// images make keys usable and link them; everything reaches the screen on the way back.
TEST_F(BancLecteur, MouseAndKeyboardOnTheWindow)
{
    Modele(4);
    etat.Ecran(1).MonAffichage(2)->sTexte = "Qty";
    f->TransfertDonneesVersTerminal(1);
    f->show();
    f->activateWindow();
    QApplication::processEvents();
    LigneRTF* l = f->RTF[2];
    const int y = l->height() / 2;
    int x = 0;
    while (l->ColonneEn(x) < 3)  // the pointer just before column 3
        ++x;
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(ligneCourante, 2);
    EXPECT_EQ(f->Ecran.RTF[2].SelStart(), 3);
    stylo = LigneAffichage::kBleu;
    // Two blanks typed with the blue pen become a field of two after Qty.
    QTest::keyClicks(l, "  ");
    EXPECT_EQ(f->Ecran.RTF[2].Texte(), "Qty##");
    QTest::mouseClick(l, Qt::RightButton, {}, QPoint(x, y));
    EXPECT_TRUE(f->Ecran.RTF[2].Marquee());

    ImageTouche* un = f->bToucheFonction[1];
    ASSERT_TRUE(un->isVisible());
    // A left click on key 1 makes it usable; the following right click on key 7 is answered 9.
    QTest::mouseClick(un, Qt::LeftButton, {}, un->rect().center());
    EXPECT_TRUE(Visible(f->Shape1[1]));
    Invite("9");
    ImageTouche* sept = f->bToucheFonction[7];
    QTest::mouseClick(sept, Qt::RightButton, {}, sept->rect().center());
    // The Function key shows F1 to F9 in place of the digits.
    ImageTouche* fonction = f->bToucheFonction[27];
    QTest::mouseClick(fonction, Qt::LeftButton, {}, fonction->rect().center());
    EXPECT_FALSE(un->isVisible());
    EXPECT_TRUE(f->bToucheFonction[10]->isVisible());

    // Reading back splits the field off the text, and the mark and the keys reach the screen.
    f->TransfertTerminalVersDonnees(1);
    cEcran& e = etat.Ecran(1);
    EXPECT_EQ(e.MonAffichage(2)->sTexte, "Qty");
    EXPECT_EQ(e.MonAffichage(2)->lTypeTexte, 1);
    EXPECT_EQ(e.MonChamps(2)->GetX(), 3);
    EXPECT_EQ(e.MonChamps(2)->GetLongueur(), 2);
    EXPECT_EQ(Touches().i1, 1);
    EXPECT_EQ(Touches().i7, 1);
    EXPECT_EQ(Touches().iMenuSi7, 9);
    f->hide();
}
