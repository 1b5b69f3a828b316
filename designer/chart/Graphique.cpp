/*
 * Connects the chart surface, its Qt scroll bars and the document to the gesture and geometry
 * code. Pointer and key events from SurfaceGraphe go to GesteGraphe or Graphe; each handler then
 * marks the document modified, rebuilds links, opens the key dialog or changes the current screen
 * through the LiensGraphique callbacks, and executeDessin finally paints what the Reponse asks.
 * Painting is done by DessinGraphe through a QPainter on the surface's target. Bar values go back
 * to the QScrollBars with signals blocked, so a change made here is not applied twice.
 */
#include "Graphique.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "ChoixTouches.h"
#include "EtatGenerateur.h"
#include "SurfaceGraphe.h"
#include "ecran/cEcran.h"
#include "ecran/cTouches.h"

Graphique::Graphique(Graphe& graphe, EtatGenerateur& etat, SurfaceGraphe& out, QScrollBar& hscroll,
                     QScrollBar& vscroll, LiensGraphique liens)
    : geste(graphe), graphe_(graphe), etat_(etat), out_(out), hscroll_(hscroll), vscroll_(vscroll),
      liens_(std::move(liens))
{
    out_.setBackColor(QColor(0, 128, 128));
    out_.Out_MouseDown = [this](int b, int s, float x, float y) { Out_MouseDown(b, s, x, y); };
    out_.Out_MouseMove = [this](int b, int s, float x, float y) { Out_MouseMove(b, s, x, y); };
    out_.Out_MouseUp = [this](int b, int s, float x, float y) { Out_MouseUp(b, s, x, y); };
    out_.Out_KeyPress = [this](int code) { Out_KeyPress(code); };
    for (QScrollBar* b : {&hscroll_, &vscroll_}) {
        b->setSingleStep(5);
        b->setPageStep(10);
        // The positive bound stands at the left or top end: the arrows and the track lower the
        // value towards the right or the bottom.
        b->setInvertedAppearance(true);
        // actionTriggered comes after the slider position has moved but before the value follows,
        // so value() still holds the old value; setting the position here replaces Qt's step with
        // one of the same size in the other direction, matching the inverted look.
        QObject::connect(b, &QAbstractSlider::actionTriggered, b, [b](int action) {
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: b->setSliderPosition(b->value() - b->singleStep()); break;
            case QAbstractSlider::SliderSingleStepSub: b->setSliderPosition(b->value() + b->singleStep()); break;
            case QAbstractSlider::SliderPageStepAdd: b->setSliderPosition(b->value() - b->pageStep()); break;
            case QAbstractSlider::SliderPageStepSub: b->setSliderPosition(b->value() + b->pageStep()); break;
            default: break;
            }
        });
    }
}

Graphique::~Graphique() = default;

DessinGraphe::Textes Graphique::Textes() const
{
    DessinGraphe::Textes t;
    // The callbacks capture a pointer to the state, so they stay usable only while that state
    // lives.
    EtatGenerateur* etat = &etat_;
    t.ligne = [etat](int ligne, int ecran) -> const std::string& { return etat->LigneAffichee(ligne, ecran); };
    t.titre = etat_.Texte(185);
    t.modele = etat_.iModele;
    // Points at a member, so one text cache serves every draw.
    t.cache = &cacheTextes_;
    return t;
}

LiensGraphe::Touches Graphique::Touches() const
{
    EtatGenerateur* etat = &etat_;
    // Reads a screen's keys at call time, so links drawn later see key edits made in between.
    return [etat](int i) -> const ravlin::ecran::cTouches& { return *etat->Ecran(i).MesTouches(); };
}

// The inner scope ends the painter before update() asks the surface to repaint, so the drawing is
// complete when shown.
void Graphique::dessine(const std::function<void(QPainter&)>& dessin)
{
    {
        QPainter p(&out_.Cible());
        dessin(p);
    }
    out_.update();
}

void Graphique::AjusterPolice()
{
    police.AjusterPolice(graphe_, etat_.iModele, etat_.iNbColonnesModele, DessinGraphe::Mesure(out_.Cible()));
}

// Clears, refits the font to the current zoom and draws links under the boxes in one painter pass,
// with auto-redraw set only while drawing.
void Graphique::Rafraichissement()
{
    out_.setAutoRedraw(true);
    out_.Cls();
    AjusterPolice();
    const auto textes = Textes();
    const auto touches = Touches();
    // An empty current-screen callback gives 0 here.
    const int courant = liens_.ecranCourant ? liens_.ecranCourant() : 0;
    dessine([&](QPainter& p) {
        DessinGraphe::AfficherLiens(p, graphe_, touches, DessinGraphe::kCouleurFond);
        DessinGraphe::DessinerGraphique(p, graphe_, police, textes, courant);
    });
    out_.setAutoRedraw(false);
}

void Graphique::DessinerGraphique()
{
    const auto textes = Textes();
    const int courant = liens_.ecranCourant ? liens_.ecranCourant() : 0;
    dessine([&](QPainter& p) { DessinGraphe::DessinerGraphique(p, graphe_, police, textes, courant); });
}

void Graphique::AfficherLiens(const QColor& couleur)
{
    const auto touches = Touches();
    dessine([&](QPainter& p) { DessinGraphe::AfficherLiens(p, graphe_, touches, couleur); });
}

// Same picture as Rafraichissement without refitting the font, in two painter passes.
void Graphique::RedessinerGraphe()
{
    out_.setAutoRedraw(true);
    out_.Cls();
    AfficherLiens(DessinGraphe::kCouleurFond);
    DessinerGraphique();
    out_.setAutoRedraw(false);
}

void Graphique::EffacerGraphe()
{
    out_.setAutoRedraw(true);
    out_.Cls();
    out_.setAutoRedraw(false);
}

// Screens outside 1 to 100 are ignored.
void Graphique::AllerEcran(int n)
{
    if (n < 1 || n > Graphe::kEcrans)
        return;
    // A view change: the document is not marked modified, though the positions are saved.
    graphe_.Centre(n, out_.width(), out_.height());
    // The current screen's data is saved before the number changes, and the new screen is loaded
    // after the clear.
    liens_.transfertTerminalVersDonnees(liens_.ecranCourant());
    liens_.fixeEcranCourant(n);
    out_.Cls();
    liens_.transfertDonneesVersTerminal(n);
}

void Graphique::EcranPrecedent()
{
    const int courant = liens_.ecranCourant();
    liens_.transfertTerminalVersDonnees(courant);
    // Stays on screen 1 at the start; AllerEcran then centres it and saves and loads once more.
    if (courant > 1)
        liens_.fixeEcranCourant(courant - 1);
    liens_.transfertDonneesVersTerminal(liens_.ecranCourant());
    AllerEcran(liens_.ecranCourant());
}

void Graphique::EcranSuivant()
{
    const int courant = liens_.ecranCourant();
    liens_.transfertTerminalVersDonnees(courant);
    // Stays on the last screen at the end.
    if (courant < Graphe::kEcrans)
        liens_.fixeEcranCourant(courant + 1);
    liens_.transfertDonneesVersTerminal(liens_.ecranCourant());
    AllerEcran(liens_.ecranCourant());
}

// Puts each box of the last rubber band back where it stood when selected; the document is marked
// modified only when one actually moved, yet the chart is redrawn in any case.
void Graphique::RestaurerPositions()
{
    bool deplace = false;
    for (int i = 1; i <= Graphe::kEcrans; ++i) {
        const SelectionEcran& s = graphe_.SelectionEcrans[static_cast<size_t>(i)];
        if (s.Selection != 1)
            continue;
        deplace = deplace || !(graphe_.Position(i) == PointGraphe{s.X, s.Y});
        Graphe::FixePoint(graphe_.Position(i), s.X, s.Y);
    }
    if (deplace && liens_.marqueModifie)
        liens_.marqueModifie();
    out_.Cls();
    AfficherLiens(DessinGraphe::kCouleurFond);
    DessinerGraphique();
}

void Graphique::SynchroniseBarres()
{
    // Blocking both bars keeps setRange and setValue from emitting changes that would run the
    // scroll handlers and shift the chart again. Max is the low end of the Qt range: at level 5
    // the vertical bar spans -800 to 200.
    const QSignalBlocker b1(&vscroll_), b2(&hscroll_);
    vscroll_.setRange(graphe_.VScroll1.Max, graphe_.VScroll1.Min);
    hscroll_.setRange(graphe_.HScroll1.Max, graphe_.HScroll1.Min);
    vscroll_.setValue(graphe_.VScroll1.Value);
    hscroll_.setValue(graphe_.HScroll1.Value);
}

void Graphique::ZoomGraphe(float facteur)
{
    // A refused step (anchor 0) leaves chart, bars and font untouched.
    const int ancre = graphe_.ZoomGraphe(facteur, out_.width(), out_.height());
    if (ancre == 0)
        return;
    SynchroniseBarres();
    AjusterPolice();
    AllerEcran(ancre);
}

void Graphique::ZoomParDefaut()
{
    const int ancre = graphe_.ZoomParDefaut(out_.width(), out_.height());
    // Bars are synced even when nothing moved, since a refused step can reset the level's bounds
    // through FixeNiveau.
    SynchroniseBarres();
    if (ancre == 0)
        return;
    AjusterPolice();
    AllerEcran(ancre);
}

// Redraws after scrolling, including the band or selection that the scroll carried along.
void Graphique::apresDefilement()
{
    out_.Cls();
    const auto textes = Textes();
    const auto touches = Touches();
    const int courant = liens_.ecranCourant ? liens_.ecranCourant() : 0;
    dessine([&](QPainter& p) {
        if (graphe_.bRectangleElastique || graphe_.bSelection)
            DessinGraphe::TracerRectangleElastique(p, graphe_, static_cast<float>(graphe_.lSelectionDroite),
                                                   static_cast<float>(graphe_.lSelectionBas));
        DessinGraphe::AfficherLiens(p, graphe_, touches, DessinGraphe::kCouleurFond);
        DessinGraphe::DessinerGraphique(p, graphe_, police, textes, courant);
    });
}

void Graphique::HScroll1_Change()
{
    // The Qt value is clamped again by Graphe, and the chart shifts only when the clamped value
    // differs from the stored one.
    graphe_.ChangeValeurH(hscroll_.value());
    apresDefilement();
}

void Graphique::VScroll1_Change()
{
    graphe_.ChangeValeurV(vscroll_.value());
    apresDefilement();
}

// Paints what the Reponse asks; the cases that do not clear draw over what is shown.
void Graphique::executeDessin(const GesteGraphe::Reponse& r)
{
    using D = GesteGraphe::Dessin;
    switch (r.dessin) {
    case D::Aucun:
        break;
    case D::Rafraichissement:
        Rafraichissement();
        break;
    case D::Deplacement: {
        out_.Cls();
        const auto textes = Textes();
        const int courant = liens_.ecranCourant();
        dessine([&](QPainter& p) {
            if (r.rectangle)
                DessinGraphe::TracerRectangleElastique(p, graphe_, static_cast<float>(graphe_.lSelectionDroite),
                                                       static_cast<float>(graphe_.lSelectionBas));
            // While boxes move, links come from the table built at the press rather than from the
            // keys.
            DessinGraphe::DessinerTableLiens(p, graphe_, liens, DessinGraphe::kCouleurFond);
            DessinGraphe::DessinerGraphique(p, graphe_, police, textes, courant);
        });
        break;
    }
    case D::LienProvisoire: {
        const auto textes = Textes();
        const int courant = liens_.ecranCourant();
        dessine([&](QPainter& p) {
            // Draws the link from the source to the current target over the last picture, without
            // clearing first.
            DessinGraphe::DessinerLien(p, graphe_, geste.iEcranSourceLien, geste.iEcranCibleLien,
                                       DessinGraphe::kCouleurFond);
            DessinGraphe::DessinerGraphique(p, graphe_, police, textes, courant);
        });
        break;
    }
    case D::Actualiser:
        out_.update();
        break;
    case D::Rectangle:
        dessine([&](QPainter& p) {
            DessinGraphe::TracerRectangleElastique(p, graphe_, static_cast<float>(graphe_.lSelectionDroite),
                                                   static_cast<float>(graphe_.lSelectionBas));
        });
        break;
    }
}

// The link table is rebuilt before any drawing, because a Deplacement redraw reads it.
void Graphique::Out_MouseDown(int bouton, int shift, float x, float y)
{
    const GesteGraphe::Reponse r = geste.Appui(bouton, shift, x, y);
    if (r.construireTable)
        liens.ConstruireTableLiens(Touches());
    if (r.autreBouton) {
        // Another button over a box makes it current: the old screen's data is saved, the new one
        // loaded, and the text pen callback runs when set.
        if (r.ecranCourant != 0) {
            liens_.transfertTerminalVersDonnees(liens_.ecranCourant());
            liens_.fixeEcranCourant(r.ecranCourant);
            liens_.transfertDonneesVersTerminal(r.ecranCourant);
            if (liens_.styloTexte)
                liens_.styloTexte();
        }
        if (liens_.marqueModifie)
            liens_.marqueModifie();
        if (liens_.apresAutreBouton)
            liens_.apresAutreBouton();
    }
    executeDessin(r);
}

void Graphique::Out_MouseMove(int, int, float x, float y)
{
    // The pointer shape shows whether a press here would start a group move.
    out_.setPointeurDeplacement(geste.DansSelection(x, y));
    const GesteGraphe::Reponse r = geste.Deplacement(x, y, out_.width(), out_.height());
    // Auto-scroll changed Graphe's bar value; the Qt bars follow with signals blocked, so the
    // shift is not applied twice.
    if (r.barres)
        SynchroniseBarres();
    if (r.modifie && liens_.marqueModifie)
        liens_.marqueModifie();
    executeDessin(r);
}

void Graphique::Out_MouseUp(int, int, float x, float y)
{
    const GesteGraphe::Reponse r = geste.Relachement(x, y);
    if (r.modifie && liens_.marqueModifie)
        liens_.marqueModifie();
    // The key dialog opens before the redraw; its choice comes back through ValiderLien.
    if (r.ouvrirDialogue)
        Choix().Ouvrir();
    executeDessin(r);
}

void Graphique::Out_KeyPress(int code)
{
    // '-' halves the chart by one level and '+' doubles it; other keys do nothing.
    if (code == '-')
        ZoomGraphe(0.5f);
    else if (code == '+')
        ZoomGraphe(2.0f);
}

ChoixTouches& Graphique::Choix()
{
    // Created on first use and kept; its confirm callback is bound to this object.
    if (!choix_) {
        choix_ = std::make_unique<ChoixTouches>();
        choix_->valider = [this](int k) { ValiderLien(k); };
    }
    return *choix_;
}

void Graphique::ValiderLien(int touche)
{
    const int source = geste.iEcranSourceLien;
    const int cible = geste.iEcranCibleLien;
    // Ignored unless the key index and both screen numbers are in range.
    if (touche < 0 || touche >= ravlin::ecran::cTouches::kNbTouches || source < 1 || source > Graphe::kEcrans ||
        cible < 1 || cible > Graphe::kEcrans)
        return;
    ravlin::ecran::cTouches& t = *etat_.Ecran(source).MesTouches();
    // Sets the key's target screen and flag 1 on the source screen's keys.
    t.setTarget(touche, static_cast<int16_t>(cible));
    t.setFlag(touche, 1);
    if (liens_.marqueModifie)
        liens_.marqueModifie();
    // Showing the source screen again frames its keys; another screen keeps its frames.
    if (source == liens_.ecranCourant()) {
        liens_.transfertTerminalVersDonnees(source);
        liens_.transfertDonneesVersTerminal(source);
    } else {
        Rafraichissement();
    }
}

QImage Graphique::ImageImpression()
{
    // At least 1 by 1, so an empty surface still gives a valid image; links are drawn black on
    // white.
    QImage image(out_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto textes = Textes();
    const auto touches = Touches();
    QPainter p(&image);
    DessinGraphe::AfficherLiens(p, graphe_, touches, QColor(0, 0, 0));
    DessinGraphe::DessinerGraphiquePrinter(p, graphe_, police, textes);
    return image;
}
