/*
 * Builds and runs the main window: the chart surface with its scroll bars and corner square, the
 * menus, toolbar, four status panels and a one-minute timer. Most commands go straight to helper
 * objects made in the constructor (documents, models, printing) or to the Graphique that draws the
 * chart. The terminal, entry, code, About and progress windows are created on first use and given
 * callbacks into this window. The destructor deletes them. Form_Load must run once after
 * construction: it sets the defaults, may open the command-line file and starts the timer.
 */
#include "Generateur.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "ChangementModele.h"
#include "CommandesEcran.h"
#include "FormAbout.h"
#include "FormCode.h"
#include "FormLecteur.h"
#include "FormSaisie.h"
#include "Intro.h"
#include "LignesTexte.h"
#include "MenusGenerateur.h"
#include "TableModeles.h"
#include "Progression.h"
#include "QtTexte.h"
#include "UtilitairesFenetre.h"
#include "UtilitairesTexte.h"
#include "ecran/cEcran.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/settings/Settings.h"
#include "platform/text/BasicNumbers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

using namespace ravlin::platform;

Generateur::Generateur(EtatGenerateur& etat, Dialogs& dialogues, const Settings& reglages, QWidget* parent)
    : QMainWindow(parent), etat_(etat), dialogues_(dialogues), reglages_(reglages),
      documents_(*this, etat, dialogues, reglages), modeles_(*this), impressions_(*this)
{
    setObjectName("Generateur");
    MenusGenerateur::ChargeIcones();
    centre_ = new QWidget(this);
    setCentralWidget(centre_);
    // The chart surface and the scroll bars stay hidden until Form_Load and DisposerFenetre have
    // laid them out.
    Out = new SurfaceGraphe(centre_);
    Out->setObjectName("Out");
    Out->hide();
    VScroll1 = new QScrollBar(Qt::Vertical, centre_);
    VScroll1->setObjectName("VScroll1");
    HScroll1 = new QScrollBar(Qt::Horizontal, centre_);
    HScroll1->setObjectName("HScroll1");
    Shape3 = new QFrame(centre_);
    Shape3->setObjectName("Shape3");
    Shape3->setStyleSheet("background: #c0c0c0;");
    for (QWidget* w : {static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(Shape3)})
        w->hide();
    // creeGraphique takes references to Out and both scroll bars, so it must come after they
    // exist.
    creeGraphique();
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    // These filters relay client-area resizes to disposition and swallow wheel events on both
    // scroll bars.
    centre_->installEventFilter(this);
    VScroll1->installEventFilter(this);
    HScroll1->installEventFilter(this);

    MenusGenerateur::CreeMenus(*this);
    MenusGenerateur::CreeBarreOutils(*this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    setStatusBar(StatusBar1);
    // Panels 1 to 3 are added left to right, and only panel 1 stretches. Panel 0 is added as a
    // permanent widget, so it sits at the right end.
    for (int i = 1; i <= 3; ++i) {
        Panneaux[static_cast<size_t>(i)] = new QLabel(StatusBar1);
        Panneaux[static_cast<size_t>(i)]->setObjectName(QString("Panel%1").arg(i));
        Panneaux[static_cast<size_t>(i)]->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(Panneaux[static_cast<size_t>(i)], i == 1 ? 1 : 0);
    }
    Panneaux[0] = new QLabel(StatusBar1);
    Panneaux[0]->setObjectName("PanelModele");
    StatusBar1->addPermanentWidget(Panneaux[0]);

    Timer1 = new QTimer(this);
    // One tick every 60 000 ms; TopMinuterie counts them for the autosave.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &Generateur::Timer1_Timer);
    resize(1024, 700);
}

Generateur::~Generateur()
{
    // The wheel hook is removed from the application first, so it gets no event once the windows
    // are gone.
    if (crochet_)
        qApp->removeEventFilter(crochet_);
    delete formLecteur_;
    delete formSaisie_;
    delete formCode_;
    delete formAbout_;
    delete progression_;
}

FormLecteur& Generateur::Lecteur()
{
    // Created on the first call with callbacks into this window. Every later call returns the same
    // object, so any call to Lecteur() may be the one that creates it.
    if (!formLecteur_) {
        LiensFenetrePrincipale liens;
        liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
        liens.afficheCompteur = [this](const std::string& compteur) { Panneaux[1]->setText(Q(compteur)); };
        liens.rafraichissement = [this] { Rafraichissement(); };
        liens.edition = [this] { marqueModifie(); };
        // Marks the document modified like edition, then greys button 12 again.
        liens.editionTouche = [this] {
            marqueModifie();
            Boutons[12]->setEnabled(false);
        };
        liens.ligneCourante = [this] { return static_cast<int>(iLigneCourante); };
        // Stored as int16_t; the terminal's line index is narrowed here.
        liens.fixeLigneCourante = [this](int k) { iLigneCourante = static_cast<int16_t>(k); };
        liens.stylo = [this] { return static_cast<uint32_t>(lCouleurCourante); };
        liens.dialogues = &dialogues_;
        formLecteur_ = new FormLecteur(etat_, std::move(liens));
    }
    return *formLecteur_;
}

FormSaisie& Generateur::Saisie()
{
    if (!formSaisie_) {
        LiensSaisie liens;
        liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
        // Unlike marqueModifie, this marks the document without enabling button 12.
        liens.edition = [this] {
            etat_.iModifie = 1;
            if (!sFichierCourant.empty())
                legende(true);
        };
        liens.desactiveValider = [this] {
            Boutons[12]->setEnabled(false);
            Toolbar1->update();
        };
        formSaisie_ = new FormSaisie(etat_, std::move(liens));
    }
    return *formSaisie_;
}

ChangementModele& Generateur::Changement() { return modeles_.Changement(); }

Progression& Generateur::FenetreProgression()
{
    // Created on first use and deleted in the destructor.
    if (!progression_)
        progression_ = new Progression(this);
    return *progression_;
}

QString Generateur::Titre() const
{
    return windowTitle();
}

// The title is text 3, a space, then the file name with a trailing '*' when modifie is true. With
// no file it is only text 3 and the space.
void Generateur::legende(bool modifie)
{
    QString t = Q(etat_.Texte(3)) + " ";
    if (!sFichierCourant.empty()) {
        t += QU(sFichierCourant);
        if (modifie)
            t += "*";
    }
    setWindowTitle(t);
}

// Sets the flag, stars the title when a file is named, and enables button 12, the one Actualiser
// greys again.
void Generateur::marqueModifie()
{
    etat_.iModifie = 1;
    if (!sFichierCourant.empty())
        legende(true);
    Boutons[12]->setEnabled(true);
}

// Same as marqueModifie, but button 12 is left as it is.
void Generateur::marqueDocumentModifie()
{
    etat_.iModifie = 1;
    if (!sFichierCourant.empty())
        legende(true);
}

void Generateur::afficheNumeroEcran(int n)
{
    // Shows text 10, ':' and the screen out of 100; for screen 7 it ends in ":7/100".
    Panneaux[1]->setText(Q(etat_.Texte(10) + ":" + NombreBasic(n) + "/" + NombreBasic(100)));
}

void Generateur::afficheEtatEcran1()
{
    cEcran& e = etat_.Ecran(1);
    // Panel 2 shows text 165 when screen 1's iEffacement is exactly 1 and text 166 otherwise;
    // panel 3 shows its lBeep value.
    Panneaux[2]->setText(Q(etat_.Texte(164) + " " + etat_.Texte(e.iEffacement == 1 ? 165 : 166)));
    Panneaux[3]->setText(Q(etat_.Texte(168) + " " + NombreBasic(e.lBeep)));
}

void Generateur::AppliquerLangue()
{
    const TexteLangue& t = etat_.Texte;
    // This resets the title to text 3 alone; the file name comes back only at the next legende
    // call.
    setWindowTitle(Q(t(3)) + " ");
    const std::pair<QAction*, int> legendes[] = {
        {mFichier->menuAction(), 16}, {mNouveau, 17}, {mOuvrir, 18}, {mEcrire, 19}, {mEnregistrerSous, 20},
        {mImprimerTexte->menuAction(), 21}, {mTotalEcran, 22}, {mImprimerEcranGraphique, 23},
        {mImprimerFormatTexte, 24}, {mQuitter, 25}, {mOutils->menuAction(), 26},
        {mSelectToutesTouchesFonction, 27}, {mDeselectToutesTouchesFonction, 28}, {mSelectNum, 29},
        {mDeselectNum, 30}, {mSelectF1F9, 31}, {mDeselectF1F9, 32}, {mSaisie->menuAction(), 33}, {mRapide, 34},
        {mGenerateur->menuAction(), 35}, {mGenererCodeVisualBasic, 36}, {mFrench, 285}, {mEnglish, 286},
        {m_Aide, 37}, {m_a_propos, 38},
    };
    for (const auto& [a, n] : legendes)
        a->setText(Q(t(n)));
    mLecteur->menuAction()->setText("&" + Q(t(264)));
    // Only "English" and "French" tick an entry; any other sLangue leaves both unticked.
    if (etat_.sLangue == "English") {
        mFrench->setChecked(false);
        mEnglish->setChecked(true);
    } else if (etat_.sLangue == "French") {
        mFrench->setChecked(true);
        mEnglish->setChecked(false);
    } else {
        mFrench->setChecked(false);
        mEnglish->setChecked(false);
    }
    afficheEtatEcran1();
    // Buttons whose TexteBouton is negative keep the tooltip they already have.
    for (int i = 1; i <= 22; ++i)
        if (MenusGenerateur::TexteBouton(i) >= 0)
            Boutons[static_cast<size_t>(i)]->setToolTip(Q(t(MenusGenerateur::TexteBouton(i))));
}

void Generateur::Form_Load()
{
    // From here on the document can be saved: a save past the file-size limit must fail with its
    // message, not end the program and lose the work.
    ravlin::platform::ignoreFileSizeLimitSignal();
    AppliquerLangue();
    etat_.bWin9x = false;
    EffacerGraphe();
    Out->hide();
    // The default format is 1, the second option of the save-format dialog.
    etat_.iFormatSauvegarde = 1;
    etat_.FixeModele(3);
    graphe.DispositionChargement(etat_.iNbLignesModele);
    iEcranCourant = 1;
    afficheNumeroEcran(1);
    GesteGraphe& geste = graphique_->geste;
    geste.iEcranSourceLien = geste.iEcranCibleLien = 1;
    geste.bDeplacementBoite = geste.bDeplacementSelection = geste.bTraceLien = false;
    graphe.EtendueBoites(etat_.iModelePrecedent);
    // The recent files are read before the command-line document is opened below.
    documents_.ChargerRecents();
    graphe.BornesNiveau(Graphe::kNiveauDefaut);
    graphique_->SynchroniseBarres();
    DisposerFenetre();
    bool ouvert = false;
    if (!ligneCommande_.empty()) {
        // Absolute, so that the title and the recent files name it from any folder.
        std::error_code ec;
        // If absolute() fails, the path is used as given. Otherwise it is normalised, so
        // "a/../b.ecr" becomes "<current folder>/b.ecr".
        std::filesystem::path chemin = CheminLigneCommande(ligneCommande_);
        const std::filesystem::path absolu = std::filesystem::absolute(chemin, ec);
        ouvert = OuvrirDocument((ec ? chemin : absolu.lexically_normal()).string());
    }
    // The wheel hook is skipped whenever a file named hook.txt exists in the current folder.
    if (!std::filesystem::exists("hook.txt"))
        crochet_ = InstalleCrochetMolette(*VScroll1, this);
    // A chart read from a file stays at its saved scale.
    if (!ouvert) {
        // A new chart starts at the default level and is then zoomed once by 1.2.
        graphe.iNiveauZoom = Graphe::kNiveauDefaut;
        ZoomGraphe(1.2f);
    }
    Out->show();
    // The text pen (button 7) starts checked, the same state stylo(7, 0) leaves.
    Boutons[7]->setChecked(true);
    Boutons[8]->setChecked(false);
    Boutons[9]->setChecked(false);
    // Screen 1 again, whatever the open above left.
    iEcranCourant = 1;
    // Only codes 1 to 4 are reapplied at start, and never as a menu choice.
    if (etat_.iModele >= 1 && etat_.iModele <= 4)
        changeModele(etat_.iModele, false);
    // Whatever the steps above set, the document starts unmodified with button 12 greyed.
    etat_.iModifie = 0;
    if (!sFichierCourant.empty())
        legende(false);
    Boutons[12]->setEnabled(false);
    Timer1->start();
}

void Generateur::DisposerFenetre()
{
    // Without a window manager a maximized window keeps its size: take the screen's.
    int largeur = 0, hauteur = 0;
    LitResolution(this, largeur, hauteur);
    // Only a positive resolution leads to the available screen area being taken before maximizing.
    if (largeur > 0 && hauteur > 0 && screen())
        setGeometry(screen()->availableGeometry());
    showMaximized();
    // Lays out at once from the current client size, without waiting for a resize event.
    disposition(centre_->width(), centre_->height());
    VScroll1->show();
    HScroll1->show();
    Shape3->show();
}

void Generateur::disposition(int largeur, int hauteur)
{
    const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Shape3->resize(epaisseur, epaisseur);
    // With a 16-pixel bar in an 800×600 client: the vertical bar sits at x 784 with height 584,
    // the horizontal bar at y 584 with width 784, and the chart fills 784×584. std::max keeps the
    // sizes at zero or more in a tiny window.
    VScroll1->setGeometry(largeur - epaisseur, 0, epaisseur, std::max(0, hauteur - epaisseur));
    HScroll1->setGeometry(0, VScroll1->y() + VScroll1->height(), std::max(0, largeur - epaisseur), epaisseur);
    Out->setGeometry(0, 0, HScroll1->width(), VScroll1->height());
    // The grey square fills the corner where the two bars meet.
    Shape3->move(VScroll1->x(), HScroll1->y());
}

void Generateur::Form_Resize()
{
    // On minimize, a visible terminal window is noted and minimized as well; nothing is laid out.
    if (isMinimized()) {
        if (formLecteur_ && formLecteur_->isVisible()) {
            lecteurVisibleAuMinimise_ = true;
            formLecteur_->showMinimized();
        }
        return;
    }
    disposition(centre_->width(), centre_->height());
    if (isMaximized()) {
        Rafraichissement();
        // A terminal window that was visible when the window was minimized comes back on maximize.
        if (lecteurVisibleAuMinimise_) {
            Lecteur().showNormal();
            Lecteur().setVisible(true);
        }
        return;
    }
    // A restored, visible window is moved back to the top edge.
    if (y() != 0 && isVisible())
        move(x(), 0);
    Rafraichissement();
}

void Generateur::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Generateur::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A state change such as minimize may come without a resize, so it also runs Form_Resize.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

bool Generateur::eventFilter(QObject* objet, QEvent* event)
{
    // After the first show, the terminal is placed again once both windows are exposed, when their
    // on-screen positions are known. Clearing the flag makes this happen once.
    if (placementLecteurEnAttente_ && event->type() == QEvent::Expose && formLecteur_) {
        const QWindow* principale = windowHandle();
        const QWindow* lecteur = formLecteur_->windowHandle();
        if (principale && lecteur && principale->isExposed() && lecteur->isExposed()) {
            placementLecteurEnAttente_ = false;
            placeLecteur();
        }
    }
    // The wheel moves the chart only through the wheel hook, never the scroll bar under the
    // pointer: with the hook left out the wheel does nothing.
    if ((objet == VScroll1 || objet == HScroll1) && event->type() == QEvent::Wheel)
        return true;
    if (objet == centre_ && event->type() == QEvent::Resize)
        disposition(centre_->width(), centre_->height());
    if (objet == Toolbar1 && event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Positions are turned into twips for Toolbar1_MouseMove, which turns them back into
        // pixels.
        Toolbar1_MouseMove(static_cast<int>(m->buttons()), static_cast<int>(m->modifiers()),
                           static_cast<float>(m->position().x() * kTwipsPerPixel),
                           static_cast<float>(m->position().y() * kTwipsPerPixel));
    }
    return QMainWindow::eventFilter(objet, event);
}

void Generateur::mNouveau_Click() { documents_.Nouveau(); }
void Generateur::mOuvrir_Click() { documents_.Ouvrir(); }
void Generateur::mAncienFichier_Click(int index) { documents_.OuvrirRecent(index); }
void Generateur::mEcrire_Click() { documents_.Ecrire(); }
void Generateur::mEnregistrerSous_Click() { documents_.EnregistrerSous(); }
void Generateur::Timer1_Timer() { documents_.TopMinuterie(); }

void Generateur::mQuitter_Click()
{
    close();
}

void Generateur::closeEvent(QCloseEvent* event)
{
    // Never while a file is being written or read: the write would lose its window.
    if (etat_.bEcritureEnCours || !QuestionEnregistrer()) {
        event->ignore();
        return;
    }
    etat_.iFermeture = 1;
    // The timer stops first, so no autosave tick comes during shutdown.
    Timer1->stop();
    if (formLecteur_)
        formLecteur_->close();
    if (formSaisie_)
        formSaisie_->hide();
    if (formCode_)
        formCode_->hide();
    if (formAbout_)
        formAbout_->close();
    if (progression_)
        progression_->hide();
    event->accept();
}

// ---- Language, About, code window, help ----

void Generateur::mFrench_Click()
{
    // sLangue changes before the failure message, so that message is already in the new language.
    // The menus keep their captions, since AppliquerLangue is not called.
    etat_.sLangue = "French";
    if (!reglages_.saveSetting(kAppReglages, "Language", "Langue", "French"))
        dialogues_.messageBox(QU(SelonLangue(etat_.sLangue, "The language setting could not be stored.",
                                             "Le choix de la langue n'a pas pu être enregistré.")),
                              MsgButtons::Ok, MsgIcon::Exclamation,
                              kTitreProgramme);
    mFrench->setChecked(true);
    mEnglish->setChecked(false);
    dialogues_.messageBox(Q(etat_.Texte(287)), MsgButtons::Ok, MsgIcon::Information, QString::fromUtf8("Générateur Ravlin"));
}

void Generateur::mEnglish_Click()
{
    // Same steps as mFrench_Click with "English".
    etat_.sLangue = "English";
    if (!reglages_.saveSetting(kAppReglages, "Language", "Langue", "English"))
        dialogues_.messageBox(QU(SelonLangue(etat_.sLangue, "The language setting could not be stored.",
                                             "Le choix de la langue n'a pas pu être enregistré.")),
                              MsgButtons::Ok, MsgIcon::Exclamation,
                              kTitreProgramme);
    mFrench->setChecked(false);
    mEnglish->setChecked(true);
    dialogues_.messageBox(Q(etat_.Texte(287)), MsgButtons::Ok, MsgIcon::Information, QString::fromUtf8("Générateur Ravlin"));
}

// No help viewer exists on this platform; the entry stays hidden.
void Generateur::m_Aide_Click() {}

void Generateur::mGenererCodeVisualBasic_Click()
{
    // Both the terminal and the main window are hidden; only the main window is shown again by the
    // close callback.
    Lecteur().hide();
    hide();
    // Each opening starts afresh; the closing window is deleted once its handlers are done.
    if (!formCode_) {
        // The callback nulls formCode_, so the next command builds a fresh window. deleteLater
        // waits until the window's own handlers have returned.
        formCode_ = new FormCode(etat_, dialogues_, FenetreProgression(), [this] {
            show();
            formCode_->deleteLater();
            formCode_ = nullptr;
        });
        formCode_->Form_Load();
    }
    formCode_->show();
}

void Generateur::m_a_propos_Click()
{
    // Created once and kept; each later command shows the same window again.
    if (!formAbout_)
        formAbout_ = new FormAbout(etat_, dialogues_, reglages_);
    MetPremierPlan(*formAbout_);
    formAbout_->show();
}

void Generateur::mRapide_Click()
{
    FormSaisie& s = Saisie();
    // A closed dialog starts afresh; an open one is filled again in place.
    if (!s.isVisible())
        s.Form_Load();
    MetPremierPlan(s);
    s.show();
    s.Remplit(iEcranCourant);
}

// ---- Printing ----

void Generateur::mImprimerFormatTexte_Click() { impressions_.DocumentTexte(); }
void Generateur::mImprimerEcranGraphique_Click() { impressions_.EcranGraphique(); }
void Generateur::mTotalEcran_Click() { impressions_.TotalEcran(); }

// ---- Screen commands ----

CommandesEcran& Generateur::Commandes()
{
    // Created on first use; its callbacks read the current screen and reach the terminal window
    // through Lecteur().
    if (!commandesEcran_) {
        CommandesEcran::Liens liens;
        liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
        liens.transfertTerminalVersDonnees = [this](int n) { Lecteur().TransfertTerminalVersDonnees(n); };
        liens.transfertDonneesVersTerminal = [this](int n) { Lecteur().TransfertDonneesVersTerminal(n); };
        liens.marqueModifie = [this] { marqueDocumentModifie(); };
        commandesEcran_ = std::make_unique<CommandesEcran>(etat_, dialogues_, std::move(liens));
    }
    return *commandesEcran_;
}

void Generateur::Menu_trame_ecran_Click() { Commandes().Menu_trame_ecran_Click(); }
void Generateur::mCoordY_Click() { Commandes().mCoordY_Click(); }
// Each select/deselect pair passes the same range of keys, with 1 for the select entry and 0 for
// the deselect entry.
void Generateur::mSelectToutesTouchesFonction_Click() { Commandes().GroupeTouches(0, 24, 1); }
void Generateur::mDeselectToutesTouchesFonction_Click() { Commandes().GroupeTouches(0, 24, 0); }
void Generateur::mSelectNum_Click() { Commandes().GroupeTouches(0, 9, 1); }
void Generateur::mDeselectNum_Click() { Commandes().GroupeTouches(0, 9, 0); }
void Generateur::mSelectF1F9_Click() { Commandes().GroupeTouches(10, 18, 1); }
void Generateur::mDeselectF1F9_Click() { Commandes().GroupeTouches(10, 18, 0); }

// ---- Models ----

void Generateur::changeModele(int code, bool depuisMenu)
{
    Changement().Change(code, depuisMenu);
}

void Generateur::mGorvath_Click()
{
    // The image is looked up in the program folder. A missing file or a failed PrepareImage gives
    // the same English-only message, and the terminal window is left as it was.
    const std::string chemin = (etat_.DossierProgramme / TableModeles::kImageScanner).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(chemin, ec) || !Lecteur().PrepareImage(chemin)) {
        dialogues_.messageBox(QU("The file " + chemin + " could not be found"), MsgButtons::Ok, MsgIcon::None,
                              kTitreProgramme);
        return;
    }
    Lecteur().PoseImage();
    Lecteur().PlacementGorvath();
    Lecteur().setVisible(true);
}

// The menu codes run from 1 to 8, but Form_Load reapplies only 1 to 4.
void Generateur::mK31_Click() { changeModele(1, true); }
void Generateur::mK42_Click() { changeModele(2, true); }
void Generateur::mK43_Click() { changeModele(3, true); }
void Generateur::mK54_Click() { changeModele(4, true); }
void Generateur::mK5437_Click() { changeModele(5, true); }
void Generateur::mK65_Click() { changeModele(6, true); }
void Generateur::mK76_Click() { changeModele(7, true); }
void Generateur::mK66_Click() { changeModele(8, true); }

// ---- Toolbar ----

void Generateur::stylo(int bouton, int32_t couleur)
{
    // Acts like a radio group: exactly one of buttons 7, 8 and 9 is left checked. The colour is
    // stored before the terminal applies it.
    for (int i : {7, 8, 9})
        Boutons[static_cast<size_t>(i)]->setChecked(i == bouton);
    Toolbar1->update();
    lCouleurCourante = couleur;
    Lecteur().AppliquerCouleur();
    AfficherLecteur();
}

void Generateur::Toolbar1_ButtonClick(const QString& cle)
{
    // A key that matches no branch does nothing.
    if (cle == "Nouveau")
        mNouveau_Click();
    else if (cle == "Open")
        mOuvrir_Click();
    else if (cle == "Save")
        EnregistrerCourant();
    else if (cle == "Print")
        mImprimerEcranGraphique_Click();
    else if (cle == "Texte")
        stylo(7, 0);
    else if (cle == "Saisie")
        stylo(8, 255);
    else if (cle == "Champs")
        stylo(9, 0xFF0000);
    else if (cle == "Gauche")
        EcranPrecedent();
    else if (cle == "Valider")
        Actualiser();
    else if (cle == "Droite")
        EcranSuivant();
    else if (cle == "Coller")
        RestaurerPositions();
    else if (cle == "Zoom-")
        ZoomGraphe(0.5f);
    else if (cle == "Zoom+")
        ZoomGraphe(2.0f);
    else if (cle == "Recherche") {
        const auto reponse = dialogues_.inputBox(Q(etat_.Texte(258)), QString(), QString());
        // Cancel or an empty answer leaves the screen unchanged.
        if (!reponse || reponse->isEmpty())
            return;
        const double v = ravlin::text::val(CP(*reponse));
        // Values outside 0 to 100 are ignored. Rounding is half to even, so 2.5 goes to screen 2
        // and 3.5 to screen 4.
        if (v > 0 && v <= 100) {
            const int n = static_cast<int>(ravlin::text::roundHalfEven(v));
            // Up to 0.5 rounds to 0, which names no screen.
            if (n >= 1)
                AllerEcran(n);
        }
    } else if (cle == "Propriete")
        mRapide_Click();
    else if (cle == "Lecteur")
        AfficherLecteur();
}

void Generateur::Toolbar1_MouseMove(int, int, float x, float)
{
    // x arrives in twips and is turned back into pixels to compare with the button geometry.
    const float pixels = x / static_cast<float>(kTwipsPerPixel);
    QString texte;
    for (int i = 1; i <= 22; ++i) {
        QWidget* w = Toolbar1->widgetForAction(Boutons[static_cast<size_t>(i)]);
        if (!w)
            continue;
        // The tooltip comes from the first button whose right edge lies past the pointer. Past the
        // last button the text stays empty and the tooltip is cleared.
        if (static_cast<float>(w->x() + w->width()) > pixels) {
            if (MenusGenerateur::TexteBouton(i) >= 0)
                texte = Q(etat_.Texte(MenusGenerateur::TexteBouton(i)));
            break;
        }
    }
    Toolbar1->setToolTip(texte);
}

// ---- Terminal window and chart ----

void Generateur::AfficherLecteur()
{
    FormLecteur& l = Lecteur();
    // The first display places and shows the window, then watches both windows for Expose so
    // eventFilter can place it again. Later calls only restore and show it.
    if (!lecteurDejaAffiche_) {
        lecteurDejaAffiche_ = true;
        l.setWindowState(Qt::WindowNoState);
        MetPremierPlan(l);
        placeLecteur();
        l.setVisible(true);
        l.show();
        placementLecteurEnAttente_ = true;
        for (QWindow* w : {windowHandle(), l.windowHandle()})
            if (w)
                w->installEventFilter(this);
    } else {
        l.setWindowState(Qt::WindowNoState);
        l.setVisible(true);
    }
    MetPremierPlan(l);
}

void Generateur::placeLecteur()
{
    // At the left of the main window, its frame at the top of the client area, below the
    // toolbar: never over one of its buttons.
    const int client = centre_->mapToGlobal(QPoint(0, 0)).y();
    // The vertical position is never above the client area's top, and never above 924 twips.
    Lecteur().move(frameGeometry().x(), std::max(client, twipsToPixels(924)));
}

void Generateur::Actualiser()
{
    // A round trip from the terminal to the data and back applies the typed screen and redraws it
    // from the stored data.
    Lecteur().TransfertTerminalVersDonnees(iEcranCourant);
    Lecteur().TransfertDonneesVersTerminal(iEcranCourant);
    etat_.iModifie = 1;
    Boutons[12]->setEnabled(false);
    Toolbar1->update();
    if (!sFichierCourant.empty())
        legende(true);
}

void Generateur::creeGraphique()
{
    LiensGraphique liens;
    liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
    liens.fixeEcranCourant = [this](int n) { iEcranCourant = static_cast<int16_t>(n); };
    liens.transfertTerminalVersDonnees = [this](int n) { Lecteur().TransfertTerminalVersDonnees(n); };
    liens.transfertDonneesVersTerminal = [this](int n) { Lecteur().TransfertDonneesVersTerminal(n); };
    liens.marqueModifie = [this] { marqueDocumentModifie(); };
    liens.styloTexte = [this] { stylo(7, 0); };
    liens.apresAutreBouton = [this] {
        Boutons[12]->setEnabled(false);
        AfficherLecteur();
    };
    // Graphique keeps references to graphe, Out and both scroll bars, which live as long as this
    // window.
    graphique_ = std::make_unique<Graphique>(graphe, etat_, *Out, *HScroll1, *VScroll1, std::move(liens));
}

void Generateur::Rafraichissement() { graphique_->Rafraichissement(); }
void Generateur::EffacerGraphe() { graphique_->EffacerGraphe(); }
void Generateur::EcranPrecedent() { graphique_->EcranPrecedent(); }
void Generateur::EcranSuivant() { graphique_->EcranSuivant(); }
void Generateur::AllerEcran(int n) { graphique_->AllerEcran(n); }
void Generateur::RestaurerPositions() { graphique_->RestaurerPositions(); }
void Generateur::ZoomGraphe(float facteur) { graphique_->ZoomGraphe(facteur); }
void Generateur::ZoomParDefaut() { graphique_->ZoomParDefaut(); }
void Generateur::VScroll1_Change() { graphique_->VScroll1_Change(); }
void Generateur::HScroll1_Change() { graphique_->HScroll1_Change(); }

std::string Generateur::RenvoieToutTexte(int ecran, int ligne)
{
    // The global qualifier calls the free function of the same name rather than this method.
    return ::RenvoieToutTexte(etat_, ecran, ligne);
}
