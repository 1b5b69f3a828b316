/*
 * Tests the code window through its widgets. The FenetreCode fixture fills the generator state
 * with numbered placeholder texts and screens that answer, then opens a FormCode with scripted
 * dialogs and a progress spy. Each test compares what the pane shows against SnippetsMembres and
 * GenerateurTransitions run on their own. The tests cover captions by family, line colours, the
 * notice shown for other languages, and the store of the Transitions procedure and when it is
 * built. They also cover input and closing during a build, copying, resizing, painting, and
 * selection with keys and mouse.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "../../app/tests/BancDesigner.h"
#include "CouleurLigneVB.h"
#include "FormCode.h"
#include "GenerateurTransitions.h"
#include "QtTexte.h"
#include "SnippetsMembres.h"
#include "TextesCode.h"
#include "VuePaneCode.h"
#include "ecran/cEcran.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {
using Lignes = std::vector<std::string>;

// Ends each line with CR LF, as the pane stores it, so expected text compares byte for byte.
std::string Joint(const Lignes& lignes)
{
    std::string s;
    for (const auto& l : lignes)
        s += l + "\r\n";
    return s;
}

struct FenetreCode : ::testing::Test {
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    ProgressionEspion progression;
    // Counts calls of the unload callback passed to FormCode.
    int dechargements = 0;
    std::unique_ptr<FormCode> f;

    void SetUp() override
    {
        testApp();
        // Numbered placeholder texts let each caption be traced back to its text number.
        TextesNumerotes(etat.Texte);
        // A screen that answers, so the procedure differs from the bare header.
        auto& t = *etat.Ecran(7).MesTouches();
        t.iF5 = 1;
        etat.Ecran(12).MonActivationSaisie()->iMaximum = 8;
    }

    void Ouvre()
    {
        // Each opening replaces the window, and the lambda counts its unloads.
        f = std::make_unique<FormCode>(etat, dialogues, progression, [this] { ++dechargements; });
        f->Form_Load();
        f->show();
    }

    std::string Pane() const { return f->rtf1->Modele().Texte(); }
    // Tabs are numbered from 1 here, as in the snippets, while the tab widget counts from 0.
    void Onglet(int n) { f->TabStrip1->setCurrentIndex(n - 1); }
    // Language index 0 is Visual Basic.
    void Langue(int n) { f->ComboLangage->setCurrentIndex(n); }
    // Builds are counted through the progress displays, one per Transitions build.
    int Constructions() const { return progression.affichages; }
    // Expected text comes from a fresh writer on the same state and control name, not from the
    // window.
    std::string Snippet(int onglet) const { return Joint(SnippetsMembres(etat, f->sNomControle).GenereOnglet(onglet)); }
    std::string Avis() const { return Joint(SnippetsMembres(etat, f->sNomControle).Avis()); }
    std::string Procedure()
    {
        PaneCode p;
        GenerateurTransitions(etat, f->sNomControle).GenereTransitionsVB(p);
        return p.Texte();
    }
};
}  // namespace

TEST_F(FenetreCode, LoadsCaptionsAndTabOneByFamily)
{
    Ouvre();
    EXPECT_EQ(f->windowTitle(), "'T133");
    EXPECT_EQ(f->mFichier->title(), "'T123");
    EXPECT_EQ(f->mQuitter->text(), "T124");
    EXPECT_EQ(f->mEdition->title(), "'T125");
    EXPECT_EQ(f->mCopier->text(), "T126");
    const QStringList onglets{"'T127", "T128", "'T129", "T130", "'T291", "T292",
                              "'T293", "T294", "'T295", "'T297", "GetVersion"};
    ASSERT_EQ(f->TabStrip1->count(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f->TabStrip1->tabText(i), onglets[i]) << i;
    const QStringList langues{"Microsoft Visual Basic", "Microsoft Visual C++", "Microsoft Access",
                              "Borland Delphi", "Borland C++ Builder", "WinDeV"};
    ASSERT_EQ(f->ComboLangage->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f->ComboLangage->itemText(i), langues[i]);
    EXPECT_EQ(f->ComboLangage->currentIndex(), 0);
    EXPECT_EQ(f->Onglet(), 1);
    EXPECT_EQ(f->sNomControle, "RavlinKvtRF1");
    // The default model code is below 4, so tab 1 shows the setup line.
    EXPECT_EQ(Pane(), "shell (c:\\Path\\Setup Korvanet.exe,1)\r\n");
    EXPECT_EQ(f->rtf1->font().family(), "Courier");
    EXPECT_DOUBLE_EQ(f->rtf1->font().pointSizeF(), 9.75);
    // Opening builds nothing: the store stays empty and no progress is shown.
    EXPECT_TRUE(f->rtf2.EstVide());
    EXPECT_EQ(Constructions(), 0);

    // Every model code from 4 to 8 switches to the 2.4 GHz control, renames tab 9 and leaves tab 1
    // without a setup line.
    for (int modele = 4; modele <= 8; ++modele) {
        etat.FixeModele(modele);
        Ouvre();
        EXPECT_EQ(f->TabStrip1->tabText(8), "T296");
        EXPECT_EQ(f->sNomControle, "Ravlin24RF1");
        EXPECT_EQ(Pane(), "Function unavailable\r\n");
    }
}

TEST_F(FenetreCode, EveryTabShowsItsWriterInColour)
{
    Ouvre();
    // Tab 4 is left out. Tab 1 comes last because it is current on opening, so choosing it first
    // would change nothing.
    for (int onglet : {2, 3, 5, 6, 7, 8, 9, 10, 11, 1}) {
        Onglet(onglet);
        EXPECT_EQ(Pane(), Snippet(onglet)) << onglet;
        const PaneCode& p = f->rtf1->Modele();
        // Every line's colour has to match CouleurLigneVB on that line's own text.
        for (size_t i = 0; i < p.NombreLignes(); ++i)
            EXPECT_EQ(p.Couleur(i), CouleurLigneVB(p.Ligne(i))) << onglet << ": " << p.Ligne(i);
    }
    EXPECT_EQ(Constructions(), 0);
}

TEST_F(FenetreCode, OtherLanguagesShowTheNoticeOnEveryTab)
{
    Ouvre();
    // Indices 1 to 5 cover every language except Visual Basic.
    for (int langue = 1; langue <= 5; ++langue) {
        Langue(langue);
        EXPECT_EQ(Pane(), Avis()) << langue;
    }
    Langue(3);
    for (int onglet = 1; onglet <= 11; ++onglet) {
        Onglet(onglet);
        EXPECT_EQ(Pane(), Avis()) << onglet;
    }
    // Tab 4 in another language shows the notice and stores nothing.
    EXPECT_TRUE(f->rtf2.EstVide());
    EXPECT_EQ(Constructions(), 0);
    EXPECT_EQ(f->rtf1->Modele().Couleur(1), kCouleurCode);  // "T324" does not begin with "'"
}

TEST_F(FenetreCode, TransitionsAreBuiltOncePerOpening)
{
    Ouvre();
    Onglet(4);
    // The first visit to tab 4 builds once and reports the full run of progress values.
    EXPECT_EQ(Constructions(), 1);
    EXPECT_EQ(progression.valeurs, ValeursAttendues());
    const std::string procedure = Procedure();
    EXPECT_EQ(Pane(), procedure);
    EXPECT_EQ(f->rtf2.Texte(), procedure);
    EXPECT_EQ(f->rtf1->PremiereLigneVisible(), 0);
    // End without Shift scrolls to the last screenful, because the procedure is longer than the
    // window.
    QTest::keyClick(f->rtf1, Qt::Key_End);
    EXPECT_GT(f->rtf1->PremiereLigneVisible(), 50);  // the last screenful
    Onglet(5);
    EXPECT_EQ(Pane(), Snippet(5));
    Onglet(4);
    // Coming back reuses the store, shown from its first line and with comments coloured.
    EXPECT_EQ(Constructions(), 1);
    EXPECT_EQ(Pane(), procedure);
    EXPECT_EQ(f->rtf1->PremiereLigneVisible(), 0);
    EXPECT_EQ(f->rtf1->Modele().Couleur(1), kCouleurCommentaire);
    // Choosing Visual Basic while on tab 4 builds anew.
    f->ComboLangage_Click();
    EXPECT_EQ(Constructions(), 2);
    EXPECT_EQ(Pane(), procedure);
}

// The store holds the Visual Basic procedure only, never the notice.
TEST_F(FenetreCode, StoreKeepsTheProcedureWhateverLanguageIsShown)
{
    Ouvre();
    Langue(3);
    Onglet(4);
    EXPECT_EQ(Pane(), Avis());
    EXPECT_TRUE(f->rtf2.EstVide());
    Onglet(2);
    Langue(0);
    EXPECT_EQ(Pane(), Snippet(2));
    Onglet(4);  // empty store: built, never the stored notice
    EXPECT_EQ(Constructions(), 1);
    const std::string procedure = Procedure();
    EXPECT_EQ(Pane(), procedure);

    Langue(5);  // on tab 4: the notice, the store untouched
    EXPECT_EQ(Pane(), Avis());
    EXPECT_EQ(f->rtf2.Texte(), procedure);
    Onglet(1);
    Onglet(4);
    EXPECT_EQ(Pane(), Avis());
    EXPECT_EQ(f->rtf2.Texte(), procedure);
    Onglet(6);
    Langue(0);
    Onglet(4);  // from the store
    EXPECT_EQ(Pane(), procedure);
    EXPECT_EQ(Constructions(), 1);
}

TEST_F(FenetreCode, InputDuringABuildIsActedOnAfterIt)
{
    Ouvre();
    bool vu = false;
    // At progress 50 the spy acts as a user would in the middle of the build.
    progression.pendant = [&](int n) {
        if (n != 50)
            return;
        vu = true;
        EXPECT_TRUE(f->GenerationEnCours());
        EXPECT_EQ(f->cursor().shape(), Qt::WaitCursor);
        // While the build runs, the pane shows the waiting lines.
        EXPECT_EQ(Pane(), Joint(GenerateurTransitions(etat, f->sNomControle).LignesAttente()));
        Onglet(6);
        Langue(2);
        Langue(0);  // the last choice holds: Visual Basic, tab 6
        f->GenereCode();
        f->mCopier_Click();
    };
    // One OK is queued for the message that the deferred copy shows.
    dialogues.answer(MsgAnswer::Ok);
    Onglet(4);
    ASSERT_TRUE(vu);
    progression.pendant = nullptr;
    EXPECT_EQ(Constructions(), 1);
    EXPECT_FALSE(f->GenerationEnCours());
    EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
    // After the build the last choices win: tab 6, in Visual Basic.
    EXPECT_EQ(f->Onglet(), 6);
    EXPECT_EQ(Pane(), Snippet(6));
    // The store keeps the procedure even though the pane has moved to tab 6.
    EXPECT_EQ(f->rtf2.Texte(), Procedure());
    // The copy asked during the build copied what the pane shows after it.
    EXPECT_EQ(CP(QGuiApplication::clipboard()->text()), Snippet(6));
    // The copy asked for during the build showed its message only once.
    EXPECT_EQ(dialogues.questionCount(), 1u);

    // Tabs 1 then 4 chosen during a build on tab 4: the store it has just filled shows.
    Onglet(4);
    EXPECT_EQ(Pane(), Procedure());
    progression.pendant = [&](int n) {
        // At progress 20 of a rebuild started on tab 4, tab 1 and then tab 4 are chosen.
        if (n == 20) {
            Onglet(1);
            Onglet(4);
        }
    };
    f->ComboLangage_Click();
    EXPECT_EQ(Constructions(), 2);
    EXPECT_EQ(f->Onglet(), 4);
    EXPECT_EQ(Pane(), Procedure());
}

TEST_F(FenetreCode, CloseDuringABuildWaitsForItsEnd)
{
    Ouvre();
    progression.pendant = [&](int n) {
        if (n == 30) {
            // Quitting at 30 must neither unload nor hide the window while the build runs.
            f->mQuitter_Click();
            EXPECT_EQ(dechargements, 0);
            EXPECT_TRUE(f->isVisible());
        }
    };
    Onglet(4);
    // The build still runs to its end, and only then does the window unload once and hide.
    EXPECT_EQ(progression.valeurs, ValeursAttendues());
    EXPECT_EQ(dechargements, 1);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FenetreCode, CopyPutsThePlainTextAndSaysSoEveryTime)
{
    Ouvre();
    Onglet(7);
    for (int fois = 0; fois < 2; ++fois) {
        // Each copy shows an information message that needs its own answer.
        dialogues.answer(MsgAnswer::Ok);
        f->mCopier_Click();
        EXPECT_EQ(CP(QGuiApplication::clipboard()->text()), Pane());
        // Every pane line, the last one included, ends in CR LF, and the clipboard gets that text
        // unchanged.
        EXPECT_TRUE(Pane().ends_with("\r\n"));
        EXPECT_EQ(dialogues.lastQuestion().text, "'T81");
        EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Information);
        EXPECT_EQ(dialogues.lastQuestion().title, kTitreProgramme);
    }
    // An emptied model copies an empty text and still shows the message, a third time in all.
    f->rtf1->Modele().Vide();
    dialogues.answer(MsgAnswer::Ok);
    // Triggered through the menu action rather than the slot.
    f->mCopier->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_EQ(dialogues.questionCount(), 3u);
    EXPECT_EQ(dialogues.lastQuestion().text, "'T81");
}

TEST_F(FenetreCode, ResizeFollowsTheFactorsAndNotWhileMinimized)
{
    Ouvre();
    auto attendu = [&] {
        // Expected strip: at (8, 40), 98% of the frame width wide and 99% of the height below its
        // top high.
        const int h = static_cast<int>(std::lround((f->centralWidget()->height() - f->TabStrip1->y()) * 0.99));
        const int w = static_cast<int>(std::lround(f->frameGeometry().width() * 0.98));
        const int onglets = f->TabStrip1->tabBar()->sizeHint().height();
        // The pane sits in the strip under the tab bar at 98% and 99% of the strip's size; a strip
        // 882 wide, for example, holds a pane 864 wide.
        return std::pair{QRect(8, 40, w, h),
                         QRect(16, 40 + onglets, static_cast<int>(std::lround(w * 0.98)),
                               static_cast<int>(std::lround((h - onglets) * 0.99)))};
    };
    f->resize(900, 700);
    QCoreApplication::processEvents();
    auto [strip, pane] = attendu();
    EXPECT_EQ(f->TabStrip1->geometry(), strip);
    EXPECT_EQ(f->rtf1->geometry(), pane);
    // Guards against both expectations being trivially small.
    EXPECT_GT(strip.height(), 500);

    // While minimized, a resize leaves both geometries as they were.
    f->setWindowState(Qt::WindowMinimized);
    f->resize(500, 400);
    QCoreApplication::processEvents();
    f->Form_Resize();
    EXPECT_EQ(f->TabStrip1->geometry(), strip);
    EXPECT_EQ(f->rtf1->geometry(), pane);

    // Once restored, the layout follows the smaller window.
    f->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    const auto [strip2, pane2] = attendu();
    EXPECT_EQ(f->TabStrip1->geometry(), strip2);
    EXPECT_EQ(f->rtf1->geometry(), pane2);
    EXPECT_LT(strip2.width(), strip.width());

    // A window too small for the tab strip gives empty sizes, never negative ones.
    f->resize(120, 30);
    f->Form_Resize();
    EXPECT_GE(f->rtf1->height(), 0);
}

// Draws the Transitions tab: comment lines dark green, code black. With RAVLIN_CAPTURE_CODE set,
// saves the window to that PNG file.
TEST_F(FenetreCode, PaneDrawsEachLineInItsColour)
{
    Ouvre();
    f->resize(900, 700);
    Onglet(4);
    QCoreApplication::processEvents();
    const QImage image = f->rtf1->viewport()->grab().toImage();
    bool vert = false, noir = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Dark green means low red and blue with medium green; black means all three channels
            // low.
            vert |= qRed(c) < 40 && qGreen(c) > 90 && qGreen(c) < 160 && qBlue(c) < 40;
            noir |= qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
        }
    EXPECT_TRUE(vert);
    EXPECT_TRUE(noir);
    if (const char* fichier = std::getenv("RAVLIN_CAPTURE_CODE")) {
        EXPECT_TRUE(f->grab().save(QString::fromLocal8Bit(fichier)));
    }
}

TEST_F(FenetreCode, TabStripShowsEveryTabAtTheDefaultSize)
{
    for (const char* tra : {RAVLIN_ENGLISH_TRA, RAVLIN_FRENCH_TRA})
        for (int modele : {3, 6}) {  // tab 9 is named by the family
            SCOPED_TRACE(std::string(tra) + " " + std::to_string(modele));
            // Real English and French texts replace the placeholders, so the tab widths are those
            // of actual captions.
            etat.Texte.LitTextes(LitOctets(tra));
            etat.iModele = static_cast<int16_t>(modele);
            Ouvre();
            QCoreApplication::processEvents();
            const QTabBar* barre = f->TabStrip1->tabBar();
            for (int i = 0; i < f->TabStrip1->count(); ++i) {
                // Each tab must lie wholly inside the bar, with none pushed out of sight.
                EXPECT_GE(barre->tabRect(i).left(), 0) << i;
                EXPECT_LE(barre->tabRect(i).right(), barre->width()) << i;
            }
        }
}

TEST_F(FenetreCode, PaneTextIsSelectedWithKeyboardAndMouseAndCopied)
{
    Ouvre();
    f->resize(900, 700);
    Onglet(4);
    QCoreApplication::processEvents();
    VuePaneCode* v = f->rtf1;
    const PaneCode& p = v->Modele();
    ASSERT_GT(p.NombreLignes(), 3u);
    QClipboard* pp = QGuiApplication::clipboard();
    pp->clear();
    auto ligne = [&](size_t i) { return std::string(p.Ligne(i)); };

    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CP(pp->text()), ligne(0) + "\r\n" + ligne(1) + "\r\n");
    QTest::keyClick(v, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(CP(pp->text()), ligne(0) + "\r\n" + ligne(1) + "\r\n" + ligne(2));
    // Ctrl+A followed by a copy takes the whole text.
    QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CP(pp->text()), Pane());

    // Back at the top, a drag from column 1 of the first line to column 4 of the second.
    QTest::keyClick(v, Qt::Key_Home);
    QWidget* vue = v->viewport();
    const QFontMetrics fm(vue->font());
    const int h = fm.lineSpacing(), a = fm.horizontalAdvance(QLatin1Char('M'));
    QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(4 + a, h / 2));
    QTest::mouseMove(vue, QPoint(4 + 4 * a, h + h / 2));
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(4 + 4 * a, h + h / 2));
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(CP(pp->text()), p.TexteEntre({0, 1}, p.PlaceEnColonne(1, 4)));
    // The copy starts at byte 1 of the first line and runs across its CR LF.
    EXPECT_EQ(CP(pp->text()).substr(0, ligne(0).size() + 1), ligne(0).substr(1) + "\r\n");
    EXPECT_EQ(Pane(), p.Texte());  // the pane stays as it was
}
