/*
 * Builds and runs the simulated terminal window, made of a picture label, 28 key frames, 28 key
 * images and 20 display-line widgets. Each line widget is bound to its slot in Ecran.RTF. The
 * widgets pass user events through lambdas to the RTF_ and bToucheFonction_ handlers. Those
 * handlers edit the Qt-free EcranTerminal, repaint, and tell the main window through liens_, whose
 * callbacks are each tested before use. TransfertDonneesVersTerminal draws a document screen into
 * the window, and TransfertTerminalVersDonnees writes the display back. Closing writes back and
 * only hides, unless iFermeture is 1.
 */
#include "FormLecteur.h"

#include <QCloseEvent>
#include <QLabel>

#include "CadreFenetre.h"
#include "CadreTouche.h"
#include "ImageTouche.h"
#include "LigneRTF.h"
#include "LignesTexte.h"
#include "QtTexte.h"
#include "TableModeles.h"
#include "UtilitairesTexte.h"
#include "ecran/cEcran.h"
#include "platform/ui/Twips.h"

// Mouse buttons reach the handlers as 1 for left, 2 for right and 4 for any other button.
FormLecteur::FormLecteur(EtatGenerateur& etat, LiensFenetrePrincipale liens, QWidget* parent)
    : QWidget(parent, Qt::Window), etat_(etat), liens_(std::move(liens))
{
    setObjectName("FormLecteur");
    setWindowTitle(Q(etat_.Texte(3)));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    for (int i = 0; i < kTouches; ++i) {
        auto* cadre = new CadreTouche(this);
        cadre->setObjectName(QString("Shape1_%1").arg(i));
        // Index 27 is the Function key; its frame gets the same colour value the layouts use for
        // orange borders.
        if (i == kToucheFonction)
            cadre->FixeBorderColor(0x0080FF);
        // Frames start hidden; later they follow Ecran.Cadres when a screen is shown, or follow
        // clicks.
        cadre->hide();
        Shape1[static_cast<size_t>(i)] = cadre;
    }
    for (int i = 0; i < kTouches; ++i) {
        auto* image = new ImageTouche(this);
        image->setObjectName(QString("bToucheFonction_%1").arg(i));
        image->boutonRelache = [this, i](Qt::MouseButton b) {
            bToucheFonction_MouseUp(i, b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
        };
        image->survol = [this, i] { bToucheFonction_MouseMove(i); };
        image->setEnabled(true);
        bToucheFonction[static_cast<size_t>(i)] = image;
    }
    for (int k = 1; k <= EcranTerminal::kLignes; ++k) {
        // The widget edits the LigneAffichage at the same index k that its lambdas pass on, so
        // widget k and display line k always match.
        auto* ligne = new LigneRTF(Ecran.RTF[static_cast<size_t>(k)], this);
        ligne->setObjectName(QString("RTF_%1").arg(k));
        ligne->touche = [this, k](int& code) { RTF_KeyPress(k, code); };
        ligne->colle = [this, k](const std::string& texte) { RTF_Colle(k, texte); };
        ligne->modifiee = [this] {
            if (liens_.edition)
                liens_.edition();
        };
        ligne->boutonEnfonce = [this, k](Qt::MouseButton b) {
            RTF_MouseDown(k, b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
        };
        ligne->focusRecu = [this, k] { RTF_GotFocus(k); };
        // Every line starts parked at kLigneRangee and hidden until a layout places the lines the
        // model uses.
        ligne->setGeometry(kLigneRangee.Left, kLigneRangee.Top, kLigneRangee.Width, kLigneRangee.Height);
        ligne->hide();
        RTF[static_cast<size_t>(k)] = ligne;
    }
    // The 20-line layouts overlap consecutive lines by two pixels: each line lies above the
    // next one, so that the bottom of its characters (an underscore fill) stays visible.
    for (int k = EcranTerminal::kLignes; k >= 1; --k)
        RTF[static_cast<size_t>(k)]->raise();
    InitInfoBullesTouches();
    // This size holds only until a layout calls FixeTailleTwips.
    resize(264, 439);
    cadre_ = new CadreFenetre(*this);
    // When the window manager reports another frame, the last layout size is applied again so the
    // client area fits the new frame; before any layout both sizes are 0 and nothing is done.
    connect(cadre_, &CadreFenetre::Change, this, [this] {
        if (LargeurTwips > 0 && HauteurTwips > 0)
            FixeTailleTwips(LargeurTwips, HauteurTwips);
    });
}

FormLecteur::~FormLecteur() = default;

int FormLecteur::ecranCourant() const
{
    return liens_.ecranCourant ? liens_.ecranCourant() : 1;
}

// Keys 0–9 are named by their digit, 10–18 as F1–F9 (index 12 gives "F3"), 19–24 by texts 269–274,
// 25 as Shift and 26 by text 275; any other index, such as 27, gets an empty name.
std::string FormLecteur::nomTouche(int index) const
{
    if (index <= 9)
        return std::to_string(index);
    if (index <= 18)
        return std::string(1, 'F').append(std::to_string(index - 9));
    if (index <= 24)
        return etat_.Texte(269 + index - 19);
    if (index == kToucheShift)
        return "Shift";
    if (index == kTouchePoint)
        return etat_.Texte(275);
    return "";
}

void FormLecteur::InitInfoBullesTouches()
{
    // Keys 0–18 and 26 get text 56 followed by the key's name, keys 19–24 get texts 57–62, 25 gets
    // "Shift" and 27 gets "Function".
    for (int i = 0; i < kTouches; ++i) {
        std::string bulle;
        if (i <= 18)
            bulle = etat_.Texte(56) + nomTouche(i);
        else if (i <= 24)
            bulle = etat_.Texte(57 + i - 19);
        else if (i == kToucheShift)
            bulle = "Shift";
        else if (i == kTouchePoint)
            bulle = etat_.Texte(56) + ".";
        else
            bulle = "Function";
        bToucheFonction[static_cast<size_t>(i)]->setToolTip(Q(bulle));
    }
}

// Shift and the point key keep the default cursor, matching bToucheFonction_MouseUp, which ignores
// their left clicks.
void FormLecteur::bToucheFonction_MouseMove(int index)
{
    if (index != kToucheShift && index != kTouchePoint)
        bToucheFonction[static_cast<size_t>(index)]->setCursor(Qt::PointingHandCursor);
}

// The twips are kept so that CadreFenetre's Change signal can redo this sizing; each client
// dimension is at least 1 pixel.
void FormLecteur::FixeTailleTwips(int largeur, int hauteur)
{
    LargeurTwips = largeur;
    HauteurTwips = hauteur;
    // Until the window manager reports the window's frame, a usual frame is assumed.
    const QMargins cadre = cadre_->Marges().value_or(QMargins(4, 23, 4, 4));
    // With the assumed frame, an outer width of 300 pixels gives a client width of 292 and an
    // outer height of 400 gives 373.
    resize(std::max(1, ravlin::platform::twipsToPixels(largeur) - cadre.left() - cadre.right()),
           std::max(1, ravlin::platform::twipsToPixels(hauteur) - cadre.top() - cadre.bottom()));
}

// On failure, false is returned and any picture already pending stays pending.
bool FormLecteur::PrepareImage(const std::string& chemin)
{
    QImage image;
    // The pictures are read by their content, whatever their extension.
    if (!image.load(QString::fromStdString(chemin)) || image.isNull())
        return false;
    imageEnAttente_ = image;
    return true;
}

// Nothing is shown until a PrepareImage has succeeded; the pending image is kept, so a second call
// puts the same picture again.
void FormLecteur::PoseImage()
{
    if (!imageEnAttente_.isNull())
        Image1->setPixmap(QPixmap::fromImage(imageEnAttente_));
}

void FormLecteur::rafraichitLignes()
{
    for (int k = 1; k <= EcranTerminal::kLignes; ++k)
        RTF[static_cast<size_t>(k)]->update();
}

// The counter shows the main window's current screen against kEcrans, whatever iEcran is drawn.
void FormLecteur::TransfertDonneesVersTerminal(int iEcran)
{
    const std::string compteur =
        etat_.Texte(10) + ":" + NombreBasic(ecranCourant()) + "/" + NombreBasic(EtatGenerateur::kEcrans);
    if (liens_.afficheCompteur)
        liens_.afficheCompteur(compteur);
    setWindowTitle(Q(compteur));
    // Affiche fills Ecran.Cadres, so the frames must be updated after it and not before.
    Ecran.Affiche(etat_, iEcran);
    for (int k = 0; k < static_cast<int>(Ecran.Cadres.size()); ++k)
        Shape1[static_cast<size_t>(k)]->setVisible(Ecran.Cadres[static_cast<size_t>(k)]);
    rafraichitLignes();
    RafraichitLignesAffichees(etat_);
    if (liens_.rafraichissement)
        liens_.rafraichissement();
}

// Only the document is changed here; the frames and the main window's chart are left as they are.
void FormLecteur::TransfertTerminalVersDonnees(int iEcran)
{
    Ecran.Lit(etat_, iEcran);
    rafraichitLignes();
}

void FormLecteur::AppliquerCouleur()
{
    const uint32_t stylo = liens_.stylo ? liens_.stylo() : LigneAffichage::kNoir;
    const int ligne = liens_.ligneCourante ? liens_.ligneCourante() : 0;
    Ecran.AppliquerCouleur(etat_, ligne, stylo);
    rafraichitLignes();
}

// Focusing a line makes it the main window's current line, which AppliquerCouleur and focusLigne
// then read.
void FormLecteur::RTF_GotFocus(int k)
{
    if (liens_.fixeLigneCourante)
        liens_.fixeLigneCourante(k);
}

// code is passed on by reference to Tape; every key counts as an edit.
void FormLecteur::RTF_KeyPress(int k, int& code)
{
    const uint32_t stylo = liens_.stylo ? liens_.stylo() : LigneAffichage::kNoir;
    Ecran.RTF[static_cast<size_t>(k)].Tape(code, stylo);
    RTF[static_cast<size_t>(k)]->update();
    if (liens_.edition)
        liens_.edition();
}

void FormLecteur::RTF_Colle(int k, const std::string& texte)
{
    const uint32_t stylo = liens_.stylo ? liens_.stylo() : LigneAffichage::kNoir;
    // When Colle reports that nothing was taken, there is no repaint and no edit notice.
    if (!Ecran.RTF[static_cast<size_t>(k)].Colle(texte, stylo))
        return;
    RTF[static_cast<size_t>(k)]->update();
    if (liens_.edition)
        liens_.edition();
}

// Only the lines the current model shows are cleared, so any selection lines beyond the model's
// count keep.
void FormLecteur::RTF_MouseDown(int k, int bouton)
{
    const int lignes = TableModeles::LignesAffichees(etat_.iModele);
    for (int i = 1; i <= lignes; ++i)
        if (i != k) {
            Ecran.RTF[static_cast<size_t>(i)].FixeSelLength(0);
            RTF[static_cast<size_t>(i)]->update();
        }
    // Left clicks, and any click on models 1–3, stop after the clearing; other buttons on models 4
    // and above toggle the line's mark.
    if (bouton < 2 || etat_.iModele < 4)
        return;
    if (liens_.edition)
        liens_.edition();
    auto& ligne = Ecran.RTF[static_cast<size_t>(k)];
    ligne.FixeMarque(!ligne.Marquee());
    RTF[static_cast<size_t>(k)]->update();
}

void FormLecteur::focusLigne(bool borner)
{
    int ligne = liens_.ligneCourante ? liens_.ligneCourante() : 0;
    if (borner) {
        if (etat_.iModele >= 1 && etat_.iModele <= 3 && ligne > 4)
            ligne = 4;
        else if ((etat_.iModele == 4 || etat_.iModele == 5) && ligne > 8)
            ligne = 8;
    }
    // A line of 0 or below becomes 1, and one beyond 20 does nothing. The line is made current
    // even when its widget is hidden, but only a visible widget takes the focus.
    if (ligne <= 0)
        ligne = 1;
    if (ligne > EcranTerminal::kLignes)
        return;
    if (liens_.fixeLigneCourante)
        liens_.fixeLigneCourante(ligne);
    LigneRTF* w = RTF[static_cast<size_t>(ligne)];
    if (w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void FormLecteur::Form_Activate()
{
    focusLigne(true);
}

void FormLecteur::PositionneLigne()
{
    focusLigne(false);
}

// Only gaining activation refocuses; losing it does nothing here.
void FormLecteur::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FormLecteur::closeEvent(QCloseEvent* event)
{
    // When iFermeture is 1 the close goes through without writing the display back.
    if (etat_.iFermeture == 1) {
        event->accept();
        return;
    }
    // Closing only hides the window, after writing it back into the current screen.
    TransfertTerminalVersDonnees(ecranCourant());
    event->ignore();
    hide();
    if (liens_.editionTouche)
        liens_.editionTouche();
}
