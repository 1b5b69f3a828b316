/*
 * Builds FormDemo windows on a ControleEnregistreur and ScriptedDialogs. It checks their layout in
 * twips, their focus order, the OpenRF calls and language switch made by the start buttons, the
 * failure and version boxes, the trace pane's caret handling and line limit, and the grid growing
 * when a count adds an article. The recorder's log shows each call the window made, and the
 * scripted dialogs supply replies and keep what was asked. Trace lines reach the pane when
 * ecritJournalEnAttente runs or with the window's own next batch. A last test checks how
 * PortDemo24 reads a port value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "ControleEnregistreur.h"
#include "FormDemo.h"
#include "platform/ui/tests/TestApp.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Twips.h"

using namespace ravlin::platform;

namespace {
// controle and dialogues are declared before f, so they are built before the window that uses them
// and destroyed after it.
struct Banc {
    ControleEnregistreur controle;
    ScriptedDialogs dialogues;
    std::unique_ptr<FormDemo> f;
    explicit Banc(const TextesDemo& t = TextesDemo::kKorvanet)
    {
        testApp();
        f = std::make_unique<FormDemo>(t, controle, dialogues);
        // A fixed folder makes the OpenRF paths in the log predictable, for example
        // /opt/demo/DemoK43.ecr.
        f->sDossierProgramme = "/opt/demo";
    }
    QString entete(int c) const { return f->MSFlexGrid1->horizontalHeaderItem(c)->text(); }
    // ligne counts from 1 for the first article, matching TableArticles, whose row 0 is shown here
    // as the horizontal header; so ligne n is grid row n - 1.
    QString cellule(int ligne, int c) const { return f->MSFlexGrid1->item(ligne - 1, c)->text(); }
};

TEST(FormDemo, LoadShowsHeadersArticlesAndColumnWidths)
{
    EXPECT_EQ(FormDemo::LargeursColonnes(9615.0f), (std::array<int, 3>{2404, 4808, 2064}));
    Banc b;
    EXPECT_EQ(b.f->windowTitle(), "Ravlin Demo Korvanet");
    EXPECT_EQ(b.entete(0), "CODE ARTICLE");
    EXPECT_EQ(b.entete(2), "QUANTITE");
    EXPECT_EQ(b.f->MSFlexGrid1->rowCount(), 6);
    EXPECT_EQ(b.cellule(4, 1), "Souris Port IRDA");
    EXPECT_EQ(b.cellule(6, 2), "2");
    EXPECT_EQ(b.f->MSFlexGrid1->columnWidth(1), twipsToPixels(4808));
    EXPECT_EQ(b.f->cmdStartFrench->text(), QString::fromUtf8("Start Ravlin ( Français )"));
    EXPECT_EQ(b.f->cmdStop->geometry(), twipsRect(7680, 6840, 1695, 615));
    EXPECT_EQ(b.f->Frame1->title(), "TRACE RAVLIN");
    // With the default texts the timer runs every 5000 ms; the k24 texts below use 1000 ms.
    EXPECT_TRUE(b.f->Timer1->isActive());
    EXPECT_EQ(b.f->Timer1->interval(), 5000);

    Banc b24(TextesDemo::k24);
    EXPECT_EQ(b24.f->windowTitle(), "Ravlin Demo 2.4 Ghz");
    EXPECT_EQ(b24.f->cmdStartEnglish->geometry(), twipsRect(240, 6840, 1815, 615));
    EXPECT_EQ(b24.f->Timer1->interval(), 1000);
    EXPECT_EQ(b24.f->size(), twipsSize(9720, 7560));
}

TEST(FormDemo, ControlsTakeTheirPlacesCaptionsAndTabOrder)
{
    for (const TextesDemo* t : {&TextesDemo::kKorvanet, &TextesDemo::k24}) {
        SCOPED_TRACE(t->nomProgramme);
        Banc b(*t);
        // Only cmdStartEnglish and cmdStop are placed differently between the two text sets.
        const bool k24 = t == &TextesDemo::k24;
        struct Place {
            QWidget* w;
            const char* texte;
            QRect twips;
        };
        const Place places[] = {
            {b.f->MSFlexGrid1, "", twipsRect(0, 0, 9615, 3615)},
            {b.f->Frame1, "", twipsRect(0, 3720, 9615, 3015)},
            {b.f->RichTextBox1, "", twipsRect(120, 240, 9375, 2535)},
            {b.f->cmdStartEnglish, "Start Ravlin ( English )",
             k24 ? twipsRect(240, 6840, 1815, 615) : twipsRect(120, 6840, 1815, 615)},
            {b.f->cmdStartFrench, "Start Ravlin ( Fran\xC3\xA7" "ais )", twipsRect(2280, 6840, 1815, 615)},
            {b.f->CmdGetVersion, "Get Version", twipsRect(5040, 6840, 1695, 615)},
            {b.f->cmdStop, "Stop Ravlin", k24 ? twipsRect(7800, 6840, 1575, 615) : twipsRect(7680, 6840, 1695, 615)},
        };
        for (const Place& p : places) {
            EXPECT_EQ(p.w->geometry(), p.twips) << p.w->objectName().toStdString();
            if (auto* bouton = qobject_cast<QPushButton*>(p.w)) {
                EXPECT_EQ(bouton->text(), QString::fromUtf8(p.texte));
            }
        }
        // RichTextBox1 lives inside Frame1, so its rectangle (120, 240) is measured from the
        // frame, not the window.
        EXPECT_EQ(b.f->RichTextBox1->parentWidget(), b.f->Frame1);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b.f->MSFlexGrid1->columnWidth(c), twipsToPixels(std::array{2404, 4808, 2064}[static_cast<size_t>(c)]));
        // The Tab key's order among the controls that take the focus.
        const std::vector<QWidget*> ordre = {b.f->cmdStartFrench, b.f->cmdStop,         b.f->MSFlexGrid1,
                                             b.f->RichTextBox1,   b.f->cmdStartEnglish, b.f->CmdGetVersion};
        std::vector<QWidget*> vu;
        QWidget* w = b.f->cmdStartFrench;
        // Walks the focus chain from cmdStartFrench, keeping only the listed widgets. It stops
        // when the chain comes back to the start or when vu holds one more entry than ordre, which
        // then fails the comparison.
        do {
            if (std::find(ordre.begin(), ordre.end(), w) != ordre.end())
                vu.push_back(w);
            w = w->nextInFocusChain();
        } while (w != b.f->cmdStartFrench && vu.size() <= ordre.size());
        EXPECT_EQ(vu, ordre);
    }
}

TEST(FormDemo, StartOpensOnlyWhenClosedAndSwitchesLanguage)
{
    Banc b;
    b.f->cmdStartFrench_Click();
    EXPECT_EQ(b.controle.prendre(),
              std::vector<std::string>{"OpenRF [/opt/demo/DemoK43.ecr] [/opt/demo/DemoK43.kvt] 1001"});
    // etat is now 1, so this start calls nothing, yet the window still switches to language 2 and
    // English headers.
    b.f->cmdStartEnglish_Click();
    EXPECT_TRUE(b.controle.prendre().empty());
    EXPECT_EQ(b.f->DemoLanguage(), 2);
    EXPECT_EQ(b.entete(0), "PART #");
    EXPECT_EQ(b.dialogues.questionCount(), 0u);

    Banc b24(TextesDemo::k24);
    // With the folder "/" the path comes out without a doubled slash. The k24 English start uses
    // the _eng screen file, passes an empty second path and uses lPortLocal as the port.
    b24.f->sDossierProgramme = "/";
    b24.f->lPortLocal = 4001;
    b24.f->cmdStartEnglish_Click();
    EXPECT_EQ(b24.controle.prendre(), std::vector<std::string>{"OpenRF [/DemoK54_eng.ecr] [] 4001"});
}

TEST(FormDemo, FailureBoxesOfBothProgramsInBothLanguages)
{
    struct Cas {
        const TextesDemo* t;
        bool francais;
        int resultat;
        const char* texte;
        const char* titre;
    };
    // Codes with a known message append it after the number; the others (3 and 7 here for
    // kKorvanet, 12 for k24) end at ": ". k24's English texts write "#" where the rest write "No".
    const Cas cas[] = {
        {&TextesDemo::kKorvanet, true, 3, "Erreur OpenRF No 3: ", "Erreur !!!"},
        {&TextesDemo::kKorvanet, false, 7, "Error OpenRF No 7: ", "Error !!!"},
        {&TextesDemo::kKorvanet, false, 5, "Error OpenRF No 5: This is not an ECR file !!!", "Error !!!"},
        {&TextesDemo::kKorvanet, true, 4, "Erreur OpenRF No 4: L'ActiveX est déjà lancé !!!", "Erreur !!!"},
        {&TextesDemo::kKorvanet, true, 6, "Erreur OpenRF No 6: Problème dans le chargement des écrans !!!",
         "Erreur !!!"},
        {&TextesDemo::k24, false, 5, "Error OpenRF # 5: This is not a ECR file !!!", "Error !!!"},
        {&TextesDemo::k24, false, 3, "Error OpenRF # 3: Error while setting up the Socket !!!", "Error !!!"},
        {&TextesDemo::k24, true, 3, "Erreur OpenRF No 3: Erreur dans configuration de la Socket !!!",
         "Erreur !!!"},
        {&TextesDemo::k24, true, 9,
         "Erreur OpenRF No 9: Le Terminal configuré dans le fichier ECR n'est pas compatible avec cette "
         "ActiveX !!!",
         "Erreur !!!"},
        {&TextesDemo::k24, false, 12, "Error OpenRF # 12: ", "Error !!!"},
        {&TextesDemo::kKorvanet, false, 4, "Error OpenRF No 4: The ActiveX is already running !!!", "Error !!!"},
        {&TextesDemo::k24, true, 5, "Erreur OpenRF No 5: Ce n'est pas un fichier ECR !!!", "Erreur !!!"},
        {&TextesDemo::k24, false, 6, "Error OpenRF # 6: Problem while loading screens !!!", "Error !!!"},
    };
    for (const Cas& c : cas) {
        Banc b(*c.t);
        b.controle.resultatOpen = c.resultat;
        // One queued Ok answers the single box that each failed start shows.
        b.dialogues.answer(MsgAnswer::Ok);
        c.francais ? b.f->cmdStartFrench_Click() : b.f->cmdStartEnglish_Click();
        const DialogQuestion& q = b.dialogues.lastQuestion();
        EXPECT_EQ(q.text, QString::fromUtf8(c.texte));
        EXPECT_EQ(q.title, c.titre);
        EXPECT_EQ(q.buttons, MsgButtons::Ok);
        EXPECT_EQ(q.icon, MsgIcon::None);
    }
}

TEST(FormDemo, VersionBoxTraceAtTheCaretStopAndClose)
{
    Banc b;
    b.dialogues.answer(MsgAnswer::Ok);
    b.f->CmdGetVersion_Click();
    EXPECT_EQ(b.dialogues.lastQuestion().text, "1.2.3");
    EXPECT_EQ(b.dialogues.lastQuestion().title, "DemoRavlinKorvanet");

    // These lines reach the pane only when ecritJournalEnAttente runs.
    b.controle.surTrace("first");
    b.controle.surTrace("line 1");
    b.f->ecritJournalEnAttente();
    EXPECT_EQ(b.f->RichTextBox1->toPlainText(), "first\nline 1\n");
    // The user puts the caret at the start: the next line goes there, and the caret stops
    // before the next "1".
    QTextCursor c = b.f->RichTextBox1->textCursor();
    c.setPosition(0);
    b.f->RichTextBox1->setTextCursor(c);
    b.controle.surTrace("x");
    b.f->ecritJournalEnAttente();
    EXPECT_EQ(b.f->RichTextBox1->toPlainText(), "x\nfirst\nline 1\n");
    // 13 = 2 for "x\n" + 6 for "first\n" + 5 for "line ".
    EXPECT_EQ(b.f->RichTextBox1->textCursor().position(), 13);
    b.controle.surTrace("y");
    b.f->ecritJournalEnAttente();
    EXPECT_EQ(b.f->RichTextBox1->toPlainText(), "x\nfirst\nline y\n1\n");
    EXPECT_EQ(b.f->RichTextBox1->textCursor().position(), 15);
    // 17 is the length of the whole text, so the caret goes to the end and later lines append.
    c.setPosition(17);
    b.f->RichTextBox1->setTextCursor(c);

    // A connection through the control's event writes its line and answers screen 1.
    b.controle.prendre();
    b.f->cmdStartEnglish_Click();
    b.controle.prendre();
    // Mode 0 from address 5 gives the connection line in English, since the English start set
    // language 2, and makes the window answer with screen 1.
    b.controle.surTransition("", 5, 0, 0, 1);
    b.f->ecritJournalEnAttente();
    EXPECT_TRUE(b.f->RichTextBox1->toPlainText().endsWith("\n1\nReader #  5 is connected.\n"));
    EXPECT_EQ(b.controle.prendre(), std::vector<std::string>{"SetNextScreen 1"});

    b.f->cmdStop_Click();
    b.f->close();
    b.f.reset();
    // The stop, the close and the destruction each call CloseRF, even though etat is already 0
    // after the stop.
    EXPECT_EQ(b.controle.prendre(), (std::vector<std::string>{"CloseRF", "CloseRF", "CloseRF"}));
    // Only the version box was ever shown.
    EXPECT_EQ(b.dialogues.questionCount(), 1u);
}

TEST(FormDemo, TheTracePaneKeepsItsLastLinesWithoutUndo)
{
    Banc b;
    QTextDocument* d = b.f->RichTextBox1->document();
    const int n = FormDemo::kLignesJournal + 500;
    for (int i = 1; i <= n; ++i)
        b.controle.surTrace("[DROP] line " + std::to_string(i));
    // The lines arrive with the window's next batch.
    const QString last = QString("[DROP] line %1\n").arg(n);
    // No ecritJournalEnAttente call here: the check waits up to 5 s for the window to write the
    // lines itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.f->RichTextBox1->toPlainText().endsWith(last); }, 5000));
    // The extra block is the empty one after the final newline.
    EXPECT_EQ(d->blockCount(), FormDemo::kLignesJournal + 1);
    EXPECT_TRUE(d->firstBlock().text() == QString("[DROP] line %1").arg(n - FormDemo::kLignesJournal + 1));
    EXPECT_FALSE(d->isUndoRedoEnabled());
    EXPECT_FALSE(d->isUndoAvailable());
}

TEST(FormDemo, CountedArticleAppearsInTheGrid)
{
    Banc b;
    b.f->cmdStartFrench_Click();
    // Typed data from screen 6 with the unknown code 999 adds a seventh article with a made-up
    // name and quantity 1, and the grid follows.
    b.controle.surTransition("999", 3, 2, 6, 1);
    EXPECT_EQ(b.f->MSFlexGrid1->rowCount(), 7);
    EXPECT_EQ(b.cellule(7, 1), "Ref. Article 7");
    EXPECT_EQ(b.cellule(7, 2), "1");
}
}

#include <sstream>

#include "ProgrammeDemo.h"

namespace {
TEST(ProgrammeDemo, PortFromTheEnvironment)
{
    struct Cas {
        const char* valeur;
        int32_t port;
        bool signale;
    };
    // Unset or empty falls back to 1001 silently. Plain digits from 1 to 65535 are taken as they
    // are, and anything else falls back to 1001 and writes to erreurs.
    const Cas cas[] = {{nullptr, 1001, false}, {"", 1001, false},    {"4001", 4001, false},
                       {"65535", 65535, false}, {"0", 1001, true},   {"65536", 1001, true},
                       {"12ab", 1001, true},    {"-5", 1001, true},  {" 80", 1001, true}};
    for (const Cas& c : cas) {
        std::ostringstream erreurs;
        EXPECT_EQ(PortDemo24(c.valeur, erreurs), c.port) << (c.valeur ? c.valeur : "(unset)");
        EXPECT_EQ(!erreurs.str().empty(), c.signale) << (c.valeur ? c.valeur : "(unset)");
    }
}
}
