/*
 * Builds and runs the setup window: the constructor lays out three tab pages, the menus, the
 * status bar and two timers, then wires their signals to the handlers. Form_Load must be called
 * once the window exists. It reads Setup.ini, fills the grids and combo boxes, gives RF1 its
 * default link settings and one placeholder station, applies the language, and may open a .kvt
 * file named on the command line. Handlers share their state through etat_. AttenteCinqTics lets
 * them pause while still processing events, and closeEvent defers a close until the outermost such
 * wait has returned.
 */
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "FrmAbout.h"
#include "TexteQt.h"
#include "platform/text/BasicNumbers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "radio/linkcontrol/TimeOuts.h"

using ravlin::platform::twipsRect;

namespace {

// Window title; opening or saving a file appends the path to the same text.
const char* const kTitre = "KORVANET Setup";
// A wait never outlasts this, whatever happens to Timer1 meanwhile.
constexpr qint64 kAttenteMaxMs = 10000;

// Sizes and positions are given in twips and converted by twipsRect; the widget is returned so it
// can be created, placed and stored in one expression.
template <typename W>
W* place(W* w, int gauche, int haut, int largeur, int hauteur)
{
    w->setGeometry(twipsRect(gauche, haut, largeur, hauteur));
    return w;
}

}  // namespace

// The window keeps references to etat, dialogues and reglages, so those objects must outlive it;
// RF1 is owned from here on.
Main::Main(EtatSetup& etat, ravlin::platform::Dialogs& dialogues,
           const ravlin::platform::Settings& reglages, std::unique_ptr<LiaisonRadio> rf1,
           QWidget* parent)
    : QMainWindow(parent), RF1(std::move(rf1)), etat_(etat), dialogues_(dialogues),
      reglages_(reglages)
{
    setObjectName("Main");
    setWindowTitle(kTitre);
    construitMenus();

    auto* centre = new QWidget(this);
    setCentralWidget(centre);
    // Tabs 0 and 2 get empty titles here; ChargeLangue sets them later, while tab 1 keeps its
    // fixed title.
    Onglet1 = place(new QTabWidget(centre), 120, 120, 7080, 5520);
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    Onglet1->addTab(pages[0], QString());
    Onglet1->addTab(pages[1], "Korvanet(s)");
    Onglet1->addTab(pages[2], QString());
    construitPage0(pages[0]);
    construitPage1(pages[1]);
    construitPage2(pages[2]);

    StatusBar1 = new BarreEtat(this);
    setStatusBar(StatusBar1);
    // At 50 ms a tick, the five ticks AttenteCinqTics waits for take about 250 ms.
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    Timer2 = new QTimer(this);
    // Timer2 only starts when the test begins (b_Debut_test_Click) and fires every 500 ms.
    Timer2->setInterval(500);
    // The client area is 7320 by 5760 twips, plus room for the menu bar and status bar, which sit
    // outside the central widget.
    resize(twipsRect(0, 0, 7320, 5760).size() + QSize(0, menuBar()->sizeHint().height() +
                                                             StatusBar1->sizeHint().height()));
    relie();
    // The control is placed on the form, so its host enables it.
    RF1->setEnabled(true);
    // From here on, RF1 reports errors, alive answers, configurations and status through this
    // window's RF1_*Event overrides.
    RF1->setEvenements(this);
}

Main::~Main()
{
    // Detaches the window so RF1 cannot call back into a window being destroyed.
    if (RF1) RF1->setEvenements(nullptr);
}

// Menu and action texts start empty; ChargeLangue fills them in the chosen language.
void Main::construitMenus()
{
    mFichier = menuBar()->addMenu(QString());
    mOuvrir = mFichier->addAction(QString());
    mOuvrir->setShortcut(QKeySequence("Ctrl+O"));
    mtiret1 = mFichier->addSeparator();
    m_enregistrer = mFichier->addAction(QString());
    m_enregistrer->setShortcut(QKeySequence("Ctrl+S"));
    m_enregistersous = mFichier->addAction(QString());
    mtiret2 = mFichier->addSeparator();
    mFile1 = mFichier->addAction(QString());
    mFile2 = mFichier->addAction(QString());
    mFile3 = mFichier->addAction(QString());
    mfile4 = mFichier->addAction(QString());
    mtiret3 = mFichier->addSeparator();
    mQuitter = mFichier->addAction(QString());
    m_Options = menuBar()->addMenu(QString());
    m_French = m_Options->addAction(QString());
    m_French->setCheckable(true);
    m_English = m_Options->addAction(QString());
    m_English->setCheckable(true);
    m_interrogation = menuBar()->addMenu("?");
    m_aide = m_interrogation->addAction(QString());
    m_aide->setShortcut(QKeySequence("F1"));
    // Help stays disabled, and so does the separator below it.
    m_aide->setEnabled(false);
    mtiret4 = m_interrogation->addSeparator();
    mtiret4->setEnabled(false);
    m_apropos = m_interrogation->addAction(QString());
}

void Main::construitPage0(QWidget* page)
{
    F_port = place(new QGroupBox(page), 120, 120, 6720, 1200);
    L_port = place(new QLabel("Port:", F_port), 240, 480, 900, 300);
    C_port = place(new QComboBox(F_port), 1200, 420, 1400, 330);
    L_timeout = place(new QLabel("Time Out (ms) :", F_port), 3000, 480, 1700, 300);
    C_timeout = place(new QComboBox(F_port), 4800, 420, 1400, 330);
    F_terminaux = place(new QGroupBox(page), 120, 1500, 6720, 2100);
    L_firsTP = place(new QLabel(F_terminaux), 240, 480, 3600, 300);
    Text1 = place(new QLineEdit(F_terminaux), 4000, 420, 1000, 330);
    L_lastTP = place(new QLabel(F_terminaux), 240, 1000, 3600, 300);
    Text2 = place(new QLineEdit(F_terminaux), 4000, 940, 1000, 330);
    L_nbTP = place(new QLabel(F_terminaux), 240, 1520, 3600, 300);
    L_nbTPChiffre = place(new QLabel(F_terminaux), 4000, 1520, 1000, 300);
    // Terminal numbers are limited to four characters.
    Text1->setMaxLength(4);
    Text2->setMaxLength(4);
}

void Main::construitPage1(QWidget* page)
{
    F_korvanet = place(new QGroupBox(page), 120, 120, 3480, 3000);
    Label5 = place(new QLabel(F_korvanet), 240, 360, 900, 300);
    l_index = place(new QLabel("1/1", F_korvanet), 1200, 360, 800, 300);
    b_Prev_antenne = place(new QToolButton(F_korvanet), 2160, 300, 480, 420);
    b_Prev_antenne->setArrowType(Qt::LeftArrow);
    b_Next_antenne = place(new QToolButton(F_korvanet), 2760, 300, 480, 420);
    b_Next_antenne->setArrowType(Qt::RightArrow);
    L_satID = place(new QLabel(F_korvanet), 240, 960, 1200, 300);
    Text3 = place(new QLineEdit(F_korvanet), 1500, 900, 900, 330);
    Text3->setMaxLength(4);
    Label1 = place(new QLabel(F_korvanet), 240, 1500, 1200, 300);
    C_Interface = place(new QComboBox(F_korvanet), 1500, 1440, 1400, 330);
    Check1 = place(new QCheckBox(F_korvanet), 240, 2000, 3000, 330);
    b_ClearAll = place(new QPushButton(F_korvanet), 240, 2460, 3000, 420);
    b_Insert = place(new QPushButton(page), 3720, 180, 3120, 420);
    b_Supp = place(new QPushButton(page), 3720, 720, 3120, 420);
    b_GetConfig = place(new QPushButton(page), 3720, 1260, 3120, 420);
    b_Config = place(new QPushButton(page), 3720, 1800, 3120, 420);
    b_Alive = place(new QPushButton(page), 3720, 2340, 3120, 420);
    MFG1 = place(new QTableWidget(page), 120, 3240, 6720, 1800);
}

void Main::construitPage2(QWidget* page)
{
    Frame1 = place(new QGroupBox(page), 120, 120, 6720, 4920);
    b_Debut_test = place(new QPushButton(Frame1), 240, 300, 2400, 420);
    b_Fin_Test = place(new QPushButton(Frame1), 2880, 300, 2400, 420);
    MFG2 = place(new QTableWidget(Frame1), 240, 900, 6240, 3840);
}

// Connects every menu, button, text box and timer to its handler, and installs this window as
// event filter on the inputs that are checked when they lose focus.
void Main::relie()
{
    connect(mFichier, &QMenu::aboutToShow, this, &Main::mFichier_Click);
    connect(mOuvrir, &QAction::triggered, this, &Main::mOuvrir_Click);
    connect(m_enregistrer, &QAction::triggered, this, &Main::m_enregistrer_Click);
    connect(m_enregistersous, &QAction::triggered, this, &Main::m_enregistersous_Click);
    connect(mFile1, &QAction::triggered, this, &Main::mFile1_Click);
    connect(mFile2, &QAction::triggered, this, &Main::mFile2_Click);
    connect(mFile3, &QAction::triggered, this, &Main::mFile3_Click);
    connect(mfile4, &QAction::triggered, this, &Main::mfile4_Click);
    connect(mQuitter, &QAction::triggered, this, &Main::mQuitter_Click);
    connect(m_French, &QAction::triggered, this, &Main::m_French_Click);
    connect(m_English, &QAction::triggered, this, &Main::m_English_Click);
    connect(m_apropos, &QAction::triggered, this, &Main::m_apropos_Click);

    // Onglet1_Click receives the page that was left. pagePrecedente_ is updated first, so a second
    // tab change during its wait sees the right previous page. Example: going from page 1 to page
    // 2 calls Onglet1_Click(1) with pagePrecedente_ already 2.
    connect(Onglet1, &QTabWidget::currentChanged, this, [this](int page) {
        const int precedente = pagePrecedente_;
        pagePrecedente_ = page;
        Onglet1_Click(precedente);
    });
    connect(b_Alive, &QPushButton::clicked, this, &Main::b_Alive_Click);
    connect(b_GetConfig, &QPushButton::clicked, this, &Main::b_GetConfig_Click);
    connect(b_Config, &QPushButton::clicked, this, &Main::b_Config_Click);
    connect(b_Insert, &QPushButton::clicked, this, &Main::b_Insert_Click);
    connect(b_Supp, &QPushButton::clicked, this, &Main::b_Supp_Click);
    connect(b_Next_antenne, &QToolButton::clicked, this, &Main::b_Next_antenne_Click);
    connect(b_Prev_antenne, &QToolButton::clicked, this, &Main::b_Prev_antenne_Click);
    connect(b_ClearAll, &QPushButton::clicked, this, &Main::b_ClearAll_Click);
    connect(b_Debut_test, &QPushButton::clicked, this, &Main::b_Debut_test_Click);
    connect(b_Fin_Test, &QPushButton::clicked, this, &Main::b_Fin_Test_Click);
    connect(Text1, &QLineEdit::textChanged, this, &Main::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Main::Text2_Change);
    connect(Timer1, &QTimer::timeout, this, &Main::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Main::Timer2_Timer);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, C_port, C_timeout,
                                                      C_Interface, Check1})
        w->installEventFilter(this);
}

// Sends a real focus loss on the seven filtered inputs to its _LostFocus check.
bool Main::eventFilter(QObject* objet, QEvent* evenement)
{
    // A list or a menu opening takes the focus only for a moment: the input is not left.
    const auto raison = evenement->type() == QEvent::FocusOut
                            ? static_cast<QFocusEvent*>(evenement)->reason()
                            : Qt::OtherFocusReason;
    // Only FocusOut events count; the raison computed for other events is never looked at.
    if (evenement->type() == QEvent::FocusOut && raison != Qt::PopupFocusReason &&
        raison != Qt::MenuBarFocusReason) {
        if (objet == Text1) Text1_LostFocus();
        else if (objet == Text2) Text2_LostFocus();
        else if (objet == Text3) Text3_LostFocus();
        else if (objet == C_port) C_port_LostFocus();
        else if (objet == C_timeout) C_timeout_LostFocus();
        else if (objet == C_Interface) C_Interface_LostFocus();
        else if (objet == Check1) Check1_LostFocus();
    }
    // The event is never consumed, so the widget still handles the focus change itself.
    return QMainWindow::eventFilter(objet, evenement);
}

// Closing during a wait only records the request. AttenteCinqTics retries the close once the
// outermost wait is over.
void Main::closeEvent(QCloseEvent* evenement)
{
    // A handler below a wait still runs on this window; the close follows when the wait returns.
    if (enAttente()) {
        fermetureDemandee_ = true;
        evenement->ignore();
        return;
    }
    // Stopping both timers first means no tick or test poll arrives while the window closes.
    Timer1->stop();
    Timer2->stop();
    evenement->accept();
}

// Converts the state's text for id into a QString through Q.
QString Main::texte(int id) const { return Q(etat_.texte(id)); }

// Panel 2 of the status bar holds the messages; the text arrives as CP1252 bytes and Q converts
// it.
void Main::message(const std::string& cp1252) { StatusBar1->setPanel(2, Q(cp1252)); }

// The text for id and the reason are joined with " : ". The result goes through reasonsInLanguage,
// told whether the offset is 0, which is the French setting.
void Main::messageRaison(int id, const std::string& raison)
{
    // Paths in a reason are UTF-8.
    StatusBar1->setPanel(2, ravlin::platform::reasonsInLanguage(
                                texte(id) + " : " + QString::fromStdString(raison),
                                etat_.iDecalageLangue == 0));
}

// Counts on Timer1 ticks held in etat_.iNbTics. A nested wait resets the same counter to 0, so the
// outer wait then needs five fresh ticks. The ten-second clock still ends either wait.
void Main::AttenteCinqTics()
{
    etat_.iNbTics = 0;
    // The depth is what enAttente and closeEvent read; it is decremented on the way out however
    // the loop ends.
    ++profondeurAttente_;
    Timer1->start();
    QElapsedTimer montre;
    montre.start();
    // Sleeps between events; Timer1 is what wakes it, so a nested wait that stopped it restarts it.
    while (etat_.iNbTics < 5 && montre.elapsed() < kAttenteMaxMs) {
        if (!Timer1->isActive()) Timer1->start();
        // WaitForMoreEvents blocks until something happens, so the loop does not spin between
        // ticks.
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    Timer1->stop();
    --profondeurAttente_;
    // The close is posted rather than called, so it runs after this handler and its callers have
    // returned.
    if (profondeurAttente_ == 0 && fermetureDemandee_) QTimer::singleShot(0, this, &QWidget::close);
}

void Main::Timer1_Timer() { ++etat_.iNbTics; }

// The order matters: defaults are set before Setup.ini is read, the grids exist before
// ChargeLangue fills their headers, and RF1 is configured before the combo boxes read its port and
// time-out back.
void Main::Form_Load()
{
    // The five-tick wait must not be running while the window is being loaded.
    Timer1->stop();
    etat_.parametres.sCodeLangue = "US";
    etat_.parametres.sFichiersRecents = {};
    etat_.sFichierConfiguration.clear();
    m_enregistrer->setEnabled(false);
    bool ok = false;
    // If Setup.ini cannot be read, it is rewritten with the defaults above. Message 138 appears
    // only when that write also fails.
    LitSetupIni(ok);
    if (!ok) {
        EcritSetupIni(ok);
        if (!ok) messageTexte(138);
    }
    // Runs with an empty configuration file name, so the recent list is shown and Setup.ini is
    // written even before any file is opened.
    MajFichiersRecents();

    // MFG1 shows one station: six fixed labels in column 0 and their values in column 1, which
    // InitGrille clears.
    MFG1->setRowCount(6);
    MFG1->setColumnCount(2);
    MFG1->horizontalHeader()->hide();
    MFG1->verticalHeader()->hide();
    MFG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MFG1->horizontalHeader()->setStretchLastSection(true);
    MFG1->verticalHeader()->setMinimumSectionSize(ravlin::platform::twipsToPixels(270));
    MFG1->verticalHeader()->setDefaultSectionSize(ravlin::platform::twipsToPixels(285));
    const char* const libelles[] = {"ID Sat", "Interface", "Enabled", "RF Version", "Rx Free", "Tx Free"};
    for (int i = 0; i < 6; ++i) {
        auto* cellule = new QTableWidgetItem(libelles[i]);
        cellule->setBackground(palette().button());
        MFG1->setItem(i, 0, cellule);
        MFG1->setItem(i, 1, new QTableWidgetItem);
    }

    // The headers take the language read from Setup.ini, the offset ChargeLangue will give it.
    if (etat_.parametres.sCodeLangue == "FR") etat_.iDecalageLangue = 0;
    else if (etat_.parametres.sCodeLangue == "US") etat_.iDecalageLangue = 100;
    // MFG2 has 16 rows, one for each of the at most 16 stations b_Insert_Click allows, with three
    // columns: station id and texts 131 and 132.
    MFG2->setRowCount(16);
    MFG2->setColumnCount(3);
    MFG2->verticalHeader()->hide();
    MFG2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MFG2->setHorizontalHeaderLabels({"ID Sat", texte(131), texte(132)});
    MFG2->setColumnWidth(0, ravlin::platform::twipsToPixels(1200));
    MFG2->setColumnWidth(1, ravlin::platform::twipsToPixels(1200));
    MFG2->setColumnWidth(2, ravlin::platform::twipsToPixels(3278));
    MFG2->verticalHeader()->setDefaultSectionSize(ravlin::platform::twipsToPixels(285));
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 3; ++c) MFG2->setItem(r, c, new QTableWidgetItem);

    etat_.iEtatDemande = 0;
    // Defaults before any file is opened: 100 ms time-out on COM1 at 38400 baud. Lost frames are
    // reported to the PC, with notify 1 and going-on 10.
    RF1->setTimeOut(100);
    RF1->setCommPort("COM1");
    RF1->setBaudRate("38400");
    RF1->setMode(0);
    RF1->setSynchro(1);
    etat_.Send2PC = true;
    etat_.TimeNotify = 1;
    etat_.TimeGoingOn = 10;
    RF1->setLostFrameBehaviour(etat_.Send2PC, etat_.TimeNotify, etat_.TimeGoingOn);

    C_port->addItems({"COM1", "COM2", "COM3", "COM4"});
    C_port->setCurrentText(QString::fromStdString(RF1->commPort()));
    // The time-out list holds only the values kTimeOutsAccepted allows; setCurrentText selects
    // RF1's value when it is one of them.
    for (const auto ms : ravlin::linkcontrol::kTimeOutsAccepted) C_timeout->addItem(QString::number(ms));
    C_timeout->setCurrentText(QString::number(RF1->timeOut()));
    Text1->setText("0");
    Text2->setText("");
    L_nbTPChiffre->setText("0");
    Text3->setText("0");
    C_Interface->addItems({"RS-232", "RS-485"});
    C_Interface->setCurrentText("RS-232");
    Check1->setChecked(true);

    // One placeholder station with id 0 at position 1, so the panel always has something to show.
    etat_.iIndexSatellite = 1;
    RF1->addSatellite(0);
    // ChargeLangue sets the offset again and fills all the texts. Until then, message ids are read
    // with the offset set just above.
    ChargeLangue();
    if (etat_.parametres.sCodeLangue == "FR") {
        m_French->setChecked(true);
        m_English->setChecked(false);
    } else if (etat_.parametres.sCodeLangue == "US") {
        m_French->setChecked(false);
        m_English->setChecked(true);
    }

    // The argument is trimmed of spaces and of one pair of enclosing quotes. Example: `
    // "D:\net.kvt" ` becomes D:\net.kvt with extension .KVT. Only an existing regular file with
    // that extension, in any case, is opened.
    std::string ligne = ligneCommande_;
    const auto blanc = ligne.find_first_not_of(' ');
    ligne = blanc == std::string::npos ? std::string() : ligne.substr(blanc, ligne.find_last_not_of(' ') - blanc + 1);
    if (ligne.size() >= 2 && ligne.front() == '"' && ligne.back() == '"') ligne = ligne.substr(1, ligne.size() - 2);
    std::string extension = ligne.size() >= 4 ? ligne.substr(ligne.size() - 4) : std::string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::error_code ec;
    // The error_code form keeps is_regular_file from throwing on a bad path; an error just counts
    // as "not a file".
    if (extension == ".KVT" && std::filesystem::is_regular_file(ligne, ec)) {
        choisitFichier(ligne);
        OuvrirFichier();
    }

    // Clears any error left by the steps above, so the network buttons start usable.
    etat_.iDerniereErreur = 0;
    messageTexte(148);
    // Panel 1 shows the link status as status() reports it.
    StatusBar1->setPanel(1, Q(status()));
}

// The path is recomputed on each call and stored in the state before the read.
void Main::LitSetupIni(bool& ok)
{
    etat_.sCheminSetupIni = CheminSetupIni();
    ok = ::LitSetupIni(etat_.sCheminSetupIni, etat_.parametres);
}

void Main::EcritSetupIni(bool& ok)
{
    etat_.sCheminSetupIni = CheminSetupIni();
    ok = ::EcritSetupIni(etat_.sCheminSetupIni, etat_.parametres);
}

// Each of the four entries shows one recent path and is hidden when empty. The separator above
// Quit shows only if at least one path is set.
void Main::afficheListesRecentes()
{
    QAction* entrees[] = {mFile1, mFile2, mFile3, mfile4};
    bool une = false;
    for (int i = 0; i < 4; ++i) {
        const std::string& chemin = etat_.parametres.sFichiersRecents[static_cast<std::size_t>(i)];
        entrees[i]->setText(QString::fromStdString(chemin));
        entrees[i]->setVisible(!chemin.empty());
        une = une || !chemin.empty();
    }
    mtiret3->setVisible(une);
}

// Adds the current configuration file to the recent list, refreshes the menu and saves Setup.ini;
// message 153 reports a failed save.
void Main::MajFichiersRecents()
{
    AjouteFichierRecent(etat_.parametres.sFichiersRecents, etat_.sFichierConfiguration);
    afficheListesRecentes();
    bool ok = false;
    EcritSetupIni(ok);
    if (!ok) messageTexte(153);
}

// The entry's text is its full path, so opening a recent file is the same as choosing that path.
void Main::ouvreRecent(const QAction* entree)
{
    choisitFichier(entree->text().toStdString());
    OuvrirFichier();
}

void Main::mFile1_Click() { ouvreRecent(mFile1); }
void Main::mFile2_Click() { ouvreRecent(mFile2); }
void Main::mFile3_Click() { ouvreRecent(mFile3); }
void Main::mfile4_Click() { ouvreRecent(mfile4); }

// Runs as the File menu is about to open: pending input is checked first, so Save As is enabled
// only when a save would be allowed.
void Main::mFichier_Click()
{
    ValideSaisies();
    m_enregistersous->setEnabled(enregistrementPermis());
}

void Main::mQuitter_Click() { close(); }

// The About box is shown modally through the dialogs service and is destroyed when this method
// returns.
void Main::m_apropos_Click()
{
    FrmAbout boite(etat_, dialogues_, reglages_, this);
    dialogues_.showModal(boite);
}
