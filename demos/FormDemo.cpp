/*
 * Builds the demo window and wires it to the control and the article scenario. The constructor
 * lays out the widgets in twips and connects the buttons and timers. It routes table row changes
 * into the grid, scenario and control text into the trace pane, and control transitions into the
 * scenario, then runs Form_Load. Trace text is queued and written in batches by a single-shot
 * timer. demarre opens the control in the chosen language and shows a numbered error if that
 * fails.
 */
#include "FormDemo.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "platform/paths/Paths.h"
#include "platform/text/BasicNumbers.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

using namespace ravlin::platform;

namespace {
// Converts the CP1252 strings used by the control, texts and table into QString for the widgets.
QString q(const std::string& cp1252) { return fromCp1252(cp1252); }

// place holds twipsRect's four arguments; the Qt parent owns the button.
QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, const std::array<int, 4>& place)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setGeometry(twipsRect(place[0], place[1], place[2], place[3]));
    return b;
}
}

FormDemo::FormDemo(const TextesDemo& textes, ControleDemo& controle, Dialogs& dialogues, QWidget* parent)
    : QWidget(parent), textes_(textes), controle_(controle), dialogues_(dialogues),
      scenario_(table_, controle, textes)
{
    setObjectName("FormDemo");
    setWindowTitle(textes.caption);
    setFixedSize(twipsSize(9720, textes.hauteurClient));
    // The window's type size (8.25 pt), condensed where the system has it: the buttons' captions
    // fit their twips widths.
    QFont police = font();
    police.setPointSizeF(8.25);
    police.setStretch(QFont::SemiCondensed);
    setFont(police);

    MSFlexGrid1 = new QTableWidget(0, 3, this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->setGeometry(twipsRect(0, 0, 9615, 3615));
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Frame1 = new QGroupBox("TRACE RAVLIN", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(twipsRect(0, 3720, 9615, 3015));
    RichTextBox1 = new QTextEdit(Frame1);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setGeometry(twipsRect(120, 240, 9375, 2535));
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setUndoRedoEnabled(false);
    RichTextBox1->document()->setMaximumBlockCount(kLignesJournal + 1);  // and the empty last line
    cmdStartEnglish = bouton(this, "cmdStartEnglish", "Start Ravlin ( English )", textes.placeStartEnglish);
    // Only the English start and stop buttons take their places from the texts; the French start
    // and version buttons are fixed.
    cmdStartFrench = bouton(this, "cmdStartFrench", QString::fromUtf8("Start Ravlin ( Français )"),
                            {2280, 6840, 1815, 615});
    CmdGetVersion = bouton(this, "CmdGetVersion", "Get Version", {5040, 6840, 1695, 615});
    cmdStop = bouton(this, "cmdStop", "Stop Ravlin", textes.placeStop);
    // Tab order: French start, stop, grid, frame, trace, English start, version.
    QWidget::setTabOrder(cmdStartFrench, cmdStop);
    QWidget::setTabOrder(cmdStop, MSFlexGrid1);
    QWidget::setTabOrder(MSFlexGrid1, RichTextBox1);
    QWidget::setTabOrder(RichTextBox1, cmdStartEnglish);
    QWidget::setTabOrder(cmdStartEnglish, CmdGetVersion);

    // Single-shot: journal starts the timer only when it is idle, so a burst of lines waits at
    // most kIntervalleJournalMs (100 ms) and is then written in one pass.
    minuterieJournal_ = new QTimer(this);
    minuterieJournal_->setSingleShot(true);
    minuterieJournal_->setInterval(kIntervalleJournalMs);
    connect(minuterieJournal_, &QTimer::timeout, this, [this] { ecritJournalEnAttente(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Timer1 is only configured here; Form_Load starts it.
    Timer1->setInterval(textes.intervalleMinuterie);

    connect(cmdStartEnglish, &QPushButton::clicked, this, [this] { cmdStartEnglish_Click(); });
    connect(cmdStartFrench, &QPushButton::clicked, this, [this] { cmdStartFrench_Click(); });
    connect(CmdGetVersion, &QPushButton::clicked, this, [this] { CmdGetVersion_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // These callbacks are set before Form_Load runs, so any row change or trace line it causes
    // already reaches the widgets.
    table_.surChangement = [this](int ligne) { ligneGrille(ligne); };
    scenario_.journal = [this](const std::string& l) { journal(l); };
    controle_.surTrace = [this](const std::string& l) { Controle_Trace(l); };
    controle_.surTransition = [this](const std::string& d, int16_t a, int16_t m, int16_t e, int16_t s) {
        Controle_Transition(d, a, m, e, s);
    };
    sDossierProgramme = resourceDir().string();
    Form_Load();
}

FormDemo::~FormDemo()
{
    // Clearing the callbacks after closing stops any later control signal from calling into this
    // destroyed window.
    Form_Terminate();
    controle_.surTrace = nullptr;
    controle_.surTransition = nullptr;
}

std::array<int, 3> FormDemo::LargeursColonnes(float largeurGrille)
{
    const float w = largeurGrille;
    // Example for 9615 twips: 2403.75 rounds to 2404, 4807.5 rounds half-even to 4808, and 9615 −
    // 2403.75 − 4807.5 − 340 = 2063.75 rounds to 2064.
    auto arrondi = [](float x) { return static_cast<int>(ravlin::text::roundHalfEven(static_cast<double>(x))); };
    return {arrondi(w / 4), arrondi(w / 2), arrondi(w - w / 4 - w / 2 - 340)};
}

void FormDemo::Form_Load()
{
    RichTextBox1->clear();
    scenario_.QueryProgress.fill(0);
    const auto largeurs = LargeursColonnes(9615.0f);
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setColumnWidth(c, twipsToPixels(largeurs[static_cast<size_t>(c)]));
    scenario_.ChargerArticles();
    Timer1->start();
}

void FormDemo::ligneGrille(int ligne)
{
    const TableArticles::Ligne& l = table_.Row(ligne);
    // Table row 0 holds the column titles; data row n is grid row n − 1.
    if (ligne == 0) {
        MSFlexGrid1->setHorizontalHeaderLabels({q(l[0]), q(l[1]), q(l[2])});
        return;
    }
    // The grid grows to RowCount − 1 rows but never shrinks.
    if (MSFlexGrid1->rowCount() < table_.RowCount() - 1)
        MSFlexGrid1->setRowCount(table_.RowCount() - 1);
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setItem(ligne - 1, c, new QTableWidgetItem(q(l[static_cast<size_t>(c)])));
}

void FormDemo::journal(const std::string& texte)
{
    journalEnAttente_.push_back(texte);
    if (!minuterieJournal_->isActive())
        minuterieJournal_->start();
}

void FormDemo::ecritJournalEnAttente()
{
    // Stopping the timer lets a direct call flush early while the next journal call restarts the
    // timer.
    minuterieJournal_->stop();
    std::vector<std::string> lignes;
    // The swap empties the queue before writing, so lines queued during the writes wait for the
    // next batch.
    lignes.swap(journalEnAttente_);
    if (lignes.empty())
        return;
    // At the end of the text no "1" follows the caret, so the whole batch goes in at once.
    if (RichTextBox1->textCursor().atEnd()) {
        std::string tout;
        for (const std::string& l : lignes)
            tout += l;
        ecritJournal(tout);
        return;
    }
    // Away from the end, each line is inserted separately so the caret can move to the next "1"
    // between lines.
    for (const std::string& l : lignes)
        ecritJournal(l);
}

void FormDemo::ecritJournal(const std::string& texte)
{
    std::string t = texte;
    // The pane keeps paragraphs; CR LF ends one.
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;)
        t.replace(p, 2, "\n");
    QTextCursor c = RichTextBox1->textCursor();
    c.insertText(q(t));
    // Searched from the caret on: the pane only grows while the program runs.
    const QTextCursor un = RichTextBox1->document()->find(QStringLiteral("1"), c);
    // With no "1" after the inserted text, the caret goes to the end; otherwise it stops before
    // that "1", where the next insert will go.
    if (un.isNull())
        c.movePosition(QTextCursor::End);
    else
        c.setPosition(un.selectionStart());
    RichTextBox1->setTextCursor(c);
}

void FormDemo::demarre(int32_t langue)
{
    scenario_.DemoLanguage = langue;
    scenario_.EcrireEnTetes();
    std::string dossier = sDossierProgramme;
    // Adds a separator so the file names below can be appended directly.
    if (dossier.empty() || dossier.back() != '/')
        dossier += '/';
    const std::string ecr = dossier + (langue == 1 ? textes_.ecrFrancais : textes_.ecrAnglais);
    // A null kvt in the texts gives an empty network path.
    const std::string kvt = textes_.kvt ? dossier + textes_.kvt : std::string();
    // A control whose status is not 0 is left as it is, and no message is shown.
    if (controle_.Status() != 0)
        return;
    // The base-station adapter ignores lPortLocal; the 2.4 GHz adapter ignores kvt.
    const int32_t r = controle_.OpenRF(ecr, kvt, lPortLocal);
    if (r == 0)
        return;
    const bool fr = langue == 1;
    // Only results 0 to 9 have a text; for example, r = 12 shows just the prefix followed by "12:
    // ".
    const char* texte = r >= 0 && r < 10 ? (fr ? textes_.erreursFr : textes_.erreursEn)[static_cast<size_t>(r)]
                                         : nullptr;
    const std::string message =
        std::string(fr ? textes_.prefixeErreurFr : textes_.prefixeErreurEn) + ravlin::text::dec(r) + ": " +
        (texte ? texte : "");
    dialogues_.messageBox(q(message), MsgButtons::Ok, MsgIcon::None, fr ? "Erreur !!!" : "Error !!!");
}

void FormDemo::cmdStartFrench_Click() { demarre(1); }
void FormDemo::cmdStartEnglish_Click() { demarre(2); }
void FormDemo::cmdStop_Click() { controle_.CloseRF(); }
void FormDemo::Form_Unload() { controle_.CloseRF(); }

void FormDemo::Form_Terminate()
{
    // The destructor calls this method again, so the flag keeps Timer1 and CloseRF from running
    // twice.
    if (termine_)
        return;
    termine_ = true;
    Timer1->stop();
    controle_.CloseRF();
}

void FormDemo::CmdGetVersion_Click()
{
    dialogues_.messageBox(q(controle_.GetVersion()), MsgButtons::Ok, MsgIcon::None, textes_.nomProgramme);
}

// The appended CR LF becomes one paragraph break in ecritJournal.
void FormDemo::Controle_Trace(const std::string& sMsgTrace) { journal(sMsgTrace + "\r\n"); }

void FormDemo::Controle_Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                                   int16_t iSynchro)
{
    scenario_.Transition(sData, iTerAdress, iMode, iScreen, iSynchro);
}

void FormDemo::Timer1_Timer() { scenario_.Timer1_Timer(); }

void FormDemo::closeEvent(QCloseEvent* event)
{
    // Closing the window closes the control and always accepts the close.
    Form_Unload();
    event->accept();
}
