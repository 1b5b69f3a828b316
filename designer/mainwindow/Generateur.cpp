#include "Generateur.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "CommandesEcran.h"
#include "FormAbout.h"
#include "FormCode.h"
#include "ConversionModele.h"
#include "FormLecteur.h"
#include "FormSaisie.h"
#include "Intro.h"
#include "LignesTexte.h"
#include "ChangementModele.h"
#include "TableModeles.h"
#include "Progression.h"
#include "QtTexte.h"
#include "UtilitairesFenetre.h"
#include "UtilitairesTexte.h"
#include "ecran/cEcran.h"
#include "platform/settings/Settings.h"
#include "platform/text/BasicNumbers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

using namespace ravlin::platform;

namespace {

struct DefBouton {
    const char* cle;   // nullptr: separator
    int texte;         // tooltip text, -1 for none
};
const DefBouton kBoutons[23] = {
    {nullptr, -1},
    {"Nouveau", 169}, {"Open", 170}, {"Save", 171}, {nullptr, -1}, {"Print", 172}, {nullptr, -1},
    {"Texte", 173}, {"Saisie", 174}, {"Champs", 175}, {nullptr, -1}, {"Gauche", 176}, {"Valider", 177},
    {"Droite", 178}, {nullptr, -1}, {"Coller", 179}, {nullptr, -1}, {"Zoom-", 260}, {"Zoom+", 261},
    {"Recherche", 262}, {nullptr, -1}, {"Propriete", 259}, {"Lecteur", 263},
};

// The toolbar picture of a button, drawn for this program at 16 and 32 pixels.
QIcon iconeBouton(const char* cle)
{
    const QString nom = QString(cle).replace("+", "plus").replace("-", "moins");
    QIcon icone;
    for (int taille : {16, 32})
        icone.addFile(QString(":/icones/%1-%2.png").arg(nom).arg(taille), QSize(taille, taille));
    return icone;
}

}

// The toolbar's pictures live in this library; a static library's resources are registered by
// hand. Outside any namespace, as the macro requires.
static void chargeIcones()
{
    Q_INIT_RESOURCE(icones);
}

Generateur::Generateur(EtatGenerateur& etat, Dialogs& dialogues, const Settings& reglages, QWidget* parent)
    : QMainWindow(parent), etat_(etat), dialogues_(dialogues), reglages_(reglages),
      documents_(*this, etat, dialogues, reglages)
{
    setObjectName("Generateur");
    chargeIcones();
    centre_ = new QWidget(this);
    setCentralWidget(centre_);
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
    creeGraphique();
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    centre_->installEventFilter(this);
    VScroll1->installEventFilter(this);
    HScroll1->installEventFilter(this);

    creeMenus();
    creeBarreOutils();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    setStatusBar(StatusBar1);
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
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &Generateur::Timer1_Timer);
    resize(1024, 700);
}

Generateur::~Generateur()
{
    if (crochet_)
        qApp->removeEventFilter(crochet_);
    delete formLecteur_;
    delete formSaisie_;
    delete formCode_;
    delete formAbout_;
    delete progression_;
}

void Generateur::creeMenus()
{
    auto action = [this](QMenu* menu, const char* nom, const QString& legende, void (Generateur::*commande)()) {
        auto* a = menu->addAction(legende);
        a->setObjectName(nom);
        if (commande)
            connect(a, &QAction::triggered, this, [this, commande] { (this->*commande)(); });
        return a;
    };
    auto* barre = menuBar();
    mFichier = barre->addMenu("&Fichier");
    mFichier->setObjectName("mFichier");
    mNouveau = action(mFichier, "mNouveau", "&Nouveau", &Generateur::mNouveau_Click);
    mFichier->addSeparator();
    mOuvrir = action(mFichier, "mOuvrir", "&Ouvrir le fichier", &Generateur::mOuvrir_Click);
    mFichier->addSeparator();
    mEcrire = action(mFichier, "mEcrire", "&Enregistrer le fichier", &Generateur::mEcrire_Click);
    mEnregistrerSous = action(mFichier, "mEnregistrerSous", "Enregistrer le fichier &Sous", &Generateur::mEnregistrerSous_Click);
    mFichier->addSeparator();
    mImprimerTexte = mFichier->addMenu("&Imprimer");
    mImprimerTexte->setObjectName("mImprimerTexte");
    mTotalEcran = action(mImprimerTexte, "mTotalEcran", "Total Ecran", &Generateur::mTotalEcran_Click);
    mTotalEcran->setVisible(false);
    mImprimerEcranGraphique = action(mImprimerTexte, "mImprimerEcranGraphique", "Ecran Graphique",
                                     &Generateur::mImprimerEcranGraphique_Click);
    mImprimerFormatTexte = action(mImprimerTexte, "mImprimerFormatTexte", "Format Texte",
                                  &Generateur::mImprimerFormatTexte_Click);
    mFichier->addSeparator();
    for (int i = 0; i < 4; ++i) {
        auto* a = mFichier->addAction(QString());
        a->setObjectName(QString("mAncienFichier%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mAncienFichier_Click(i); });
        mAncienFichier[static_cast<size_t>(i)] = a;
    }
    mFichier->addSeparator();
    mQuitter = action(mFichier, "mQuitter", "&Quitter", &Generateur::mQuitter_Click);

    mOutils = barre->addMenu("&Outils");
    mOutils->setObjectName("mOutils");
    mOutils->menuAction()->setVisible(false);
    mOutils->menuAction()->setEnabled(false);
    mSelectToutesTouchesFonction = action(mOutils, "mSelectToutesTouchesFonction",
                                          QString::fromUtf8("Sélectionner toutes les touches de fonction"),
                                          &Generateur::mSelectToutesTouchesFonction_Click);
    mDeselectToutesTouchesFonction = action(mOutils, "mDeselectToutesTouchesFonction",
                                            QString::fromUtf8("Déselectionner toutes les touches de fonction"),
                                            &Generateur::mDeselectToutesTouchesFonction_Click);
    mOutils->addSeparator();
    mSelectNum = action(mOutils, "mSelectNum", QString::fromUtf8("Sélectionner toutes les touches numériques"),
                        &Generateur::mSelectNum_Click);
    mDeselectNum = action(mOutils, "mDeselectNum", QString::fromUtf8("Désélectionner toutes les touches numériques"),
                          &Generateur::mDeselectNum_Click);
    mOutils->addSeparator();
    mSelectF1F9 = action(mOutils, "mSelectF1F9", QString::fromUtf8("Sélectionner F1-F9"), &Generateur::mSelectF1F9_Click);
    mDeselectF1F9 = action(mOutils, "mDeselectF1F9", QString::fromUtf8("Désélectionner F1-F9"),
                           &Generateur::mDeselectF1F9_Click);

    mLecteur = barre->addMenu("&Lecteur");
    mLecteur->setObjectName("mLecteur");
    mK31 = action(mLecteur, "mK31", "Taskora K31 RF", &Generateur::mK31_Click);
    mK42 = action(mLecteur, "mK42", "Taskora K42 RF", &Generateur::mK42_Click);
    mK43 = action(mLecteur, "mK43", "Taskora K43 RF", &Generateur::mK43_Click);
    mK54 = action(mLecteur, "mK54", "Taskora K54 RF (24)", &Generateur::mK54_Click);
    mK5437 = action(mLecteur, "mK5437", "Taskora K54 RF (37)", &Generateur::mK5437_Click);
    mK65 = action(mLecteur, "mK65", "Taskora K65 RF", &Generateur::mK65_Click);
    mK66 = action(mLecteur, "mK66", "QV-K66 RF", &Generateur::mK66_Click);
    mK76 = action(mLecteur, "mK76", "QV-K76 RF", &Generateur::mK76_Click);
    mGorvath = action(mLecteur, "mGorvath", "Gorvath", &Generateur::mGorvath_Click);
    mGorvath->setVisible(false);
    mGorvath->setEnabled(false);

    mSaisie = barre->addMenu("&Configuration de la saisie");
    mSaisie->setObjectName("mSaisie");
    mRapide = action(mSaisie, "mRapide", "&Configuration", &Generateur::mRapide_Click);

    mGenerateur = barre->addMenu(QString::fromUtf8("&Générateur"));
    mGenerateur->setObjectName("mGenerateur");
    mGenererCodeVisualBasic = action(mGenerateur, "mGenererCodeVisualBasic", QString::fromUtf8("&Générer le Code"),
                                     &Generateur::mGenererCodeVisualBasic_Click);

    mOptios = barre->addMenu("Options");
    mOptios->setObjectName("mOptios");
    mFrench = action(mOptios, "mFrench", "French", &Generateur::mFrench_Click);
    mEnglish = action(mOptios, "mEnglish", "English", &Generateur::mEnglish_Click);
    mFrench->setCheckable(true);
    mEnglish->setCheckable(true);

    m_interrogation = barre->addMenu("?");
    m_interrogation->setObjectName("m_interrogation");
    m_Aide = action(m_interrogation, "m_Aide", "&Aide", &Generateur::m_Aide_Click);
    m_Aide->setVisible(false);
    m_a_propos = action(m_interrogation, "m_a_propos", "&A propos", &Generateur::m_a_propos_Click);

    Menu_trame = barre->addMenu("&Trame");
    Menu_trame->setObjectName("Menu_trame");
    Menu_trame->menuAction()->setVisible(false);
    Menu_trame->menuAction()->setEnabled(false);
    Menu_trame_ecran = action(Menu_trame, "Menu_trame_ecran", "Trame Ecran", &Generateur::Menu_trame_ecran_Click);
    Menu_trame_ecran->setShortcut(QKeySequence(Qt::Key_F9));
    mCoordY = action(Menu_trame, "mCoordY", "Coord Y", &Generateur::mCoordY_Click);
}

void Generateur::creeBarreOutils()
{
    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->installEventFilter(this);
    for (int i = 1; i <= 22; ++i) {
        const DefBouton& d = kBoutons[i];
        QAction* a;
        if (!d.cle) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(iconeBouton(d.cle), d.cle);
            a->setObjectName(d.cle);
            a->setData(QString(d.cle));
            const QString cle = d.cle;
            connect(a, &QAction::triggered, this, [this, cle] { Toolbar1_ButtonClick(cle); });
        }
        Boutons[static_cast<size_t>(i)] = a;
    }
    for (int i : {7, 8, 9})
        Boutons[static_cast<size_t>(i)]->setCheckable(true);
}

FormLecteur& Generateur::Lecteur()
{
    if (!formLecteur_) {
        LiensFenetrePrincipale liens;
        liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
        liens.afficheCompteur = [this](const std::string& compteur) { Panneaux[1]->setText(Q(compteur)); };
        liens.rafraichissement = [this] { Rafraichissement(); };
        liens.edition = [this] { marqueModifie(); };
        liens.editionTouche = [this] {
            marqueModifie();
            Boutons[12]->setEnabled(false);
        };
        liens.ligneCourante = [this] { return static_cast<int>(iLigneCourante); };
        liens.fixeLigneCourante = [this](int k) { iLigneCourante = static_cast<int16_t>(k); };
        liens.stylo = [this] { return static_cast<uint32_t>(lCouleurCourante); };
        liens.dialogues = &dialogues_;
        liens.proprietaire = this;
        formLecteur_ = new FormLecteur(etat_, std::move(liens));
    }
    return *formLecteur_;
}

FormSaisie& Generateur::Saisie()
{
    if (!formSaisie_) {
        LiensSaisie liens;
        liens.ecranCourant = [this] { return static_cast<int>(iEcranCourant); };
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

ChangementModele& Generateur::Changement()
{
    if (!changement_) {
        ChangementModele::Services s;
        s.confirmer = [this] {
            return dialogues_.messageBox(Q(etat_.Texte(267)), MsgButtons::OkCancel, MsgIcon::Information, "Ravlin") ==
                   MsgAnswer::Ok;
        };
        s.message = [this](const std::string& texte) {
            dialogues_.messageBox(QU(texte), MsgButtons::Ok, MsgIcon::None, kTitreProgramme);
        };
        s.prepareImage = [this](const std::string& chemin) { return Lecteur().PrepareImage(chemin); };
        s.valideLecteur = [this] { Lecteur().TransfertTerminalVersDonnees(iEcranCourant); };
        s.zoomParDefaut = [this] { ZoomParDefaut(); };
        s.afficheLecteur = [this](int code) {
            FormLecteur& l = Lecteur();
            l.PoseImage();
            if (l.isMinimized())
                l.showNormal();
            AfficherLecteur();
            l.Placement(code);
            if (code == 1)
                l.PositionneLigne();
            l.TransfertDonneesVersTerminal(iEcranCourant);
            l.setVisible(true);
        };
        s.marqueModifie = [this](const std::string& libelle) {
            etat_.iModifie = 1;
            if (!sFichierCourant.empty())
                legende(true);
            Panneaux[0]->setText(QU(libelle));
            Boutons[12]->setEnabled(false);
        };
        changement_ = std::make_unique<ChangementModele>(etat_, std::move(s));
        changement_->convertirModele = [this](int p, int n) { return convertitModele(p, n); };
    }
    return *changement_;
}

Progression& Generateur::FenetreProgression()
{
    if (!progression_)
        progression_ = new Progression(this);
    return *progression_;
}

QString Generateur::Titre() const
{
    return windowTitle();
}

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

void Generateur::marqueModifie()
{
    etat_.iModifie = 1;
    if (!sFichierCourant.empty())
        legende(true);
    Boutons[12]->setEnabled(true);
}

void Generateur::marqueDocumentModifie()
{
    etat_.iModifie = 1;
    if (!sFichierCourant.empty())
        legende(true);
}

void Generateur::afficheNumeroEcran(int n)
{
    Panneaux[1]->setText(Q(etat_.Texte(10) + ":" + NombreBasic(n) + "/" + NombreBasic(100)));
}

void Generateur::afficheEtatEcran1()
{
    cEcran& e = etat_.Ecran(1);
    Panneaux[2]->setText(Q(etat_.Texte(164) + " " + etat_.Texte(e.iEffacement == 1 ? 165 : 166)));
    Panneaux[3]->setText(Q(etat_.Texte(168) + " " + NombreBasic(e.lBeep)));
}

void Generateur::AppliquerLangue()
{
    const TexteLangue& t = etat_.Texte;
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
    for (int i = 1; i <= 22; ++i)
        if (kBoutons[i].texte >= 0)
            Boutons[static_cast<size_t>(i)]->setToolTip(Q(t(kBoutons[i].texte)));
}

void Generateur::Form_Load()
{
    AppliquerLangue();
    etat_.bWin9x = false;
    EffacerGraphe();
    Out->hide();
    etat_.iFormatSauvegarde = 1;
    etat_.FixeModele(3);
    graphe.DispositionChargement(etat_.iNbLignesModele);
    iEcranCourant = 1;
    afficheNumeroEcran(1);
    GesteGraphe& geste = graphique_->geste;
    geste.iEcranSourceLien = geste.iEcranCibleLien = 1;
    geste.bDeplacementBoite = geste.bDeplacementSelection = geste.bTraceLien = false;
    graphe.EtendueBoites(etat_.iModelePrecedent);
    documents_.ChargerRecents();
    graphe.BornesNiveau(Graphe::kNiveauDefaut);
    graphique_->SynchroniseBarres();
    DisposerFenetre();
    bool ouvert = false;
    if (!ligneCommande_.empty()) {
        // Absolute, so that the title and the recent files name it from any folder.
        std::error_code ec;
        std::filesystem::path chemin = CheminLigneCommande(ligneCommande_);
        const std::filesystem::path absolu = std::filesystem::absolute(chemin, ec);
        ouvert = OuvrirDocument((ec ? chemin : absolu.lexically_normal()).string());
    }
    if (!std::filesystem::exists("hook.txt"))
        crochet_ = InstalleCrochetMolette(*VScroll1, this);
    // A chart read from a file stays at its saved scale.
    if (!ouvert) {
        graphe.iNiveauZoom = Graphe::kNiveauDefaut;
        ZoomGraphe(1.2f);
    }
    Out->show();
    Boutons[7]->setChecked(true);
    Boutons[8]->setChecked(false);
    Boutons[9]->setChecked(false);
    iEcranCourant = 1;
    if (etat_.iModele >= 1 && etat_.iModele <= 4)
        changeModele(etat_.iModele, false);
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
    if (largeur > 0 && hauteur > 0 && screen())
        setGeometry(screen()->availableGeometry());
    showMaximized();
    disposition(centre_->width(), centre_->height());
    VScroll1->show();
    HScroll1->show();
    Shape3->show();
}

void Generateur::disposition(int largeur, int hauteur)
{
    const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Shape3->resize(epaisseur, epaisseur);
    VScroll1->setGeometry(largeur - epaisseur, 0, epaisseur, std::max(0, hauteur - epaisseur));
    HScroll1->setGeometry(0, VScroll1->y() + VScroll1->height(), std::max(0, largeur - epaisseur), epaisseur);
    Out->setGeometry(0, 0, HScroll1->width(), VScroll1->height());
    Shape3->move(VScroll1->x(), HScroll1->y());
}

void Generateur::Form_Resize()
{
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
        if (lecteurVisibleAuMinimise_) {
            Lecteur().showNormal();
            Lecteur().setVisible(true);
        }
        return;
    }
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
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

bool Generateur::eventFilter(QObject* objet, QEvent* event)
{
    // The wheel moves the chart only through the wheel hook, never the scroll bar under the
    // pointer: with the hook left out the wheel does nothing.
    if ((objet == VScroll1 || objet == HScroll1) && event->type() == QEvent::Wheel)
        return true;
    if (objet == centre_ && event->type() == QEvent::Resize)
        disposition(centre_->width(), centre_->height());
    if (objet == Toolbar1 && event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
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
    Lecteur().hide();
    hide();
    // Each opening starts afresh; the closing window is deleted once its handlers are done.
    if (!formCode_) {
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
    if (!formAbout_)
        formAbout_ = new FormAbout(etat_, dialogues_, reglages_);
    // Made topmost before it is shown: the window manager places it once.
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

ListeDocument::Source Generateur::sourceImpression()
{
    ListeDocument::Source source;
    source.texte = [this](int n) { return etat_.Texte(n); };
    source.ligne = [this](int ecran, int ligne) { return RenvoieToutTexte(ecran, ligne); };
    source.touches = graphique_->Touches();
    source.lignesModele = etat_.iNbLignesModele;
    source.fichier = sFichierCourant;
    const QDateTime maintenant = QDateTime::currentDateTime();
    source.date = CP(QLocale::system().toString(maintenant.date(), QLocale::ShortFormat));
    source.heure = CP(Impression::Heure(maintenant.time()));
    return source;
}

void Generateur::signaleImpression(const QString& erreur)
{
    if (!erreur.isEmpty())
        dialogues_.messageBox(QU(SelonLangue(etat_.sLangue, "Printing failed: ", "Impression impossible : ")) + erreur,
                              MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
}

void Generateur::mImprimerFormatTexte_Click()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    signaleImpression(Impression::ImprimerDocumentTexte(*imprimante, ListeDocument::Lignes(sourceImpression())));
}

void Generateur::mImprimerEcranGraphique_Click()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    // Drawn apart from the surface: the chart on screen stays as it is, whatever the printer does.
    const QImage image = graphique_->ImageImpression();
    signaleImpression(
        Impression::ImprimerGraphe(*imprimante, ListeDocument::EnteteGraphe(sourceImpression()), image));
}

void Generateur::mTotalEcran_Click()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The print dialog must be gone from the screen before the capture.
    QApplication::processEvents();
    const QImage copie = Impression::CopieEcran();
    const QString erreur = Impression::ImprimerCopieEcran(*imprimante, copie);
    QApplication::restoreOverrideCursor();
    signaleImpression(erreur);
}

// ---- Screen commands ----

CommandesEcran& Generateur::Commandes()
{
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

namespace {
// The chart surface and the terminal window, as a model conversion sees them.
class HoteFenetre : public HoteConversion {
public:
    HoteFenetre(QWidget& out, std::function<void(int)> apresZoom, std::function<void()> rafraichit)
        : out_(out), apresZoom_(std::move(apresZoom)), rafraichit_(std::move(rafraichit))
    {
    }
    void RedessinGraphe(bool visible) override
    {
        out_.setVisible(visible);
        if (visible)
            out_.update();
    }
    int LargeurSurface() const override { return out_.width(); }
    int HauteurSurface() const override { return out_.height(); }
    void ApresZoom(int ancre) override { apresZoom_(ancre); }
    void RafraichissementFinal() override { rafraichit_(); }

private:
    QWidget& out_;
    std::function<void(int)> apresZoom_;
    std::function<void()> rafraichit_;
};
}

bool Generateur::convertitModele(int iModelePrecedent, int iModeleNouveau)
{
    HoteFenetre hote(
        *Out,
        [this](int ancre) {
            // The anchor becomes current as AllerEcran makes it, but the terminal window is not
            // written back: it still shows the previous model's screen.
            graphique_->SynchroniseBarres();
            graphique_->AjusterPolice();
            iEcranCourant = static_cast<int16_t>(ancre);
            Lecteur().TransfertDonneesVersTerminal(ancre);
        },
        [this] { Lecteur().TransfertDonneesVersTerminal(iEcranCourant); });
    return ConversionModele(etat_, graphe, hote).Convertir(iModelePrecedent, iModeleNouveau);
}

void Generateur::mGorvath_Click()
{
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
    for (int i : {7, 8, 9})
        Boutons[static_cast<size_t>(i)]->setChecked(i == bouton);
    Toolbar1->update();
    lCouleurCourante = couleur;
    Lecteur().AppliquerCouleur();
    AfficherLecteur();
}

void Generateur::Toolbar1_ButtonClick(const QString& cle)
{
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
        if (!reponse || reponse->isEmpty())
            return;
        const double v = ravlin::text::val(CP(*reponse));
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
    const float pixels = x / static_cast<float>(kTwipsPerPixel);
    QString texte;
    for (int i = 1; i <= 22; ++i) {
        QWidget* w = Toolbar1->widgetForAction(Boutons[static_cast<size_t>(i)]);
        if (!w)
            continue;
        if (static_cast<float>(w->x() + w->width()) > pixels) {
            if (kBoutons[i].texte >= 0)
                texte = Q(etat_.Texte(kBoutons[i].texte));
            break;
        }
    }
    Toolbar1->setToolTip(texte);
}

// ---- Terminal window and chart ----

void Generateur::AfficherLecteur()
{
    FormLecteur& l = Lecteur();
    if (!lecteurDejaAffiche_) {
        lecteurDejaAffiche_ = true;
        l.setWindowState(Qt::WindowNoState);
        // Topmost before it is shown, so that the flag never moves it.
        MetPremierPlan(l);
        // At the left of the main window's client area, below its toolbar: never over the
        // toolbar's buttons.
        const QPoint client = centre_->mapToGlobal(QPoint(0, 0));
        l.move(geometry().x(), std::max(client.y(), twipsToPixels(924)));
        l.setVisible(true);
        l.show();
    } else {
        l.setWindowState(Qt::WindowNoState);
        l.setVisible(true);
    }
    MetPremierPlan(l);
}

void Generateur::Actualiser()
{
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
    return ::RenvoieToutTexte(etat_, ecran, ligne);
}
