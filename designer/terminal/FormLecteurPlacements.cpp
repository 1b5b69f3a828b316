// The layouts of the terminal window, one per terminal model and one for the scanner picture.
#include <QLabel>

#include "CadreTouche.h"
#include "FormLecteur.h"
#include "ImageTouche.h"
#include "LigneRTF.h"

namespace {
// This is the same colour value the constructor gives the Function key's frame.
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kVertClair = 0x80FF80;

// Copies a layout rectangle straight into the widget's geometry, in pixels.
void place(QWidget* w, const Rect& r)
{
    w->setGeometry(r.Left, r.Top, r.Width, r.Height);
}
}

// Codes 1–8 pick a terminal model; any other code changes nothing. The scanner layout is reached
// only through PlacementGorvath.
void FormLecteur::Placement(int code)
{
    switch (code) {
    case 1: PlacementK31(); break;
    case 2: PlacementK42(); break;
    case 3: PlacementK43(); break;
    case 4: PlacementK54(); break;
    case 5: PlacementK5437(); break;
    case 6: PlacementK65(); break;
    case 7: PlacementK76(); break;
    case 8: PlacementK66(); break;
    default: break;
    }
}

void FormLecteur::PlacementK31() { placementQuatreLignes(*DispositionParCode(1)); }
void FormLecteur::PlacementK42() { placementQuatreLignes(*DispositionParCode(2)); }
void FormLecteur::PlacementK43() { placementQuatreLignes(*DispositionParCode(3)); }
void FormLecteur::PlacementK54() { placementHuitOuVingt(*DispositionParCode(4), true); }
void FormLecteur::PlacementK5437() { placementHuitOuVingt(*DispositionParCode(5), true); }
void FormLecteur::PlacementK65() { placementHuitOuVingt(*DispositionParCode(6), true); }
void FormLecteur::PlacementK76() { placementHuitOuVingt(*DispositionParCode(7), true); }
// K66 keeps the Function mode in force.
void FormLecteur::PlacementK66() { placementHuitOuVingt(*DispositionParCode(8), false); }

void FormLecteur::placeLignes(const DispositionTerminal& d, bool rangerLesAutres)
{
    for (int k = 1; k <= EcranTerminal::kLignes; ++k) {
        LigneRTF* w = RTF[static_cast<size_t>(k)];
        const bool utilisee = k <= d.nbLignes;
        if (!utilisee && !rangerLesAutres)
            continue;
        place(w, utilisee ? d.lignes[static_cast<size_t>(k)] : kLigneRangee);
        w->FixePolice(d.police, utilisee || d.nbLignes != 4 ? d.taillePoints : 1, d.gras);
        w->setVisible(utilisee);
        Ecran.RTF[static_cast<size_t>(k)].FixeLongueurMax(d.longueurMax);
    }
}

// A key whose layout has no frame or no image keeps the geometry it had before.
void FormLecteur::placeTouches(const DispositionTerminal& d)
{
    for (int i = 0; i < kTouches; ++i) {
        const PlaceTouche& t = d.touches[static_cast<size_t>(i)];
        if (t.cadre) {
            place(Shape1[static_cast<size_t>(i)], t.rCadre);
            Shape1[static_cast<size_t>(i)]->FixeShape(t.forme);
        }
        if (t.image)
            place(bToucheFonction[static_cast<size_t>(i)], t.rImage);
    }
}

// Four-line models always count 4 lines of 16 columns, whatever the layout says.
void FormLecteur::placementQuatreLignes(const DispositionTerminal& d)
{
    // Every frame is first rounded; placeTouches then sets the shape again for each key the layout
    // gives a frame.
    for (CadreTouche* c : Shape1)
        c->FixeShape(FormeCadre::RectangleArrondi);
    etat_.iNbLignesModele = 4;
    etat_.iNbColonnesModele = 16;
    etat_.iModele = static_cast<int16_t>(d.code);
    // The window is sized before anything is placed in it.
    FixeTailleTwips(d.largeurTwips, d.hauteurTwips);
    place(Image1, d.image);
    placeLignes(d, true);
    for (int i = 10; i <= 13; ++i)
        Shape1[static_cast<size_t>(i)]->FixeBorderColor(kOrange);
    for (int i = 14; i <= 18; ++i)
        Shape1[static_cast<size_t>(i)]->FixeBorderColor(kVertClair);
    // Only images 0–13 are shown here; the others keep the visibility they had.
    for (int i = 0; i <= 13; ++i)
        bToucheFonction[static_cast<size_t>(i)]->show();
    // Hiding the Function frame leaves four-line models out of Function mode.
    Shape1[kToucheFonction]->hide();
    placeTouches(d);
}

// The model's line and column counts come from the layout, unlike four-line models.
void FormLecteur::placementHuitOuVingt(const DispositionTerminal& d, bool fonctionArretee)
{
    etat_.iModele = static_cast<int16_t>(d.code);
    etat_.iNbLignesModele = static_cast<int16_t>(d.nbLignes);
    etat_.iNbColonnesModele = static_cast<int16_t>(d.longueurMax);
    FixeTailleTwips(d.largeurTwips, d.hauteurTwips);
    place(Image1, d.image);
    placeLignes(d, true);
    placeTouches(d);
    // A key the model lacks goes beyond the window's right edge, out of reach.
    if (!d.touches[kToucheShift].image)
        bToucheFonction[kToucheShift]->setGeometry(344, 0, 33, 19);
    if (!d.touches[kToucheShift].cadre)
        Shape1[kToucheShift]->setGeometry(343, 0, 28, 21);
    // Hiding the Function frame and then images 10–18 puts the digits back, whatever the Function
    // mode was before.
    if (fonctionArretee)
        Shape1[kToucheFonction]->hide();
    for (int i = 10; i <= 18; ++i)
        Shape1[static_cast<size_t>(i)]->FixeBorderColor(kOrange);
    if (fonctionArretee)
        for (int i = 10; i <= 18; ++i)
            bToucheFonction[static_cast<size_t>(i)]->hide();
    // ToggleFct reads the Function frame: when it is hidden, images 0–9 show and 10–18 hide. For
    // K66 the frame keeps its earlier state, so the F images may stay in force.
    ToggleFct();
}

void FormLecteur::PlacementGorvath()
{
    const DispositionTerminal& d = DispositionScanner();
    FixeTailleTwips(d.largeurTwips, d.hauteurTwips);
    place(Image1, d.image);
    for (int k = 1; k <= d.nbLignes; ++k) {
        LigneRTF* w = RTF[static_cast<size_t>(k)];
        place(w, d.lignes[static_cast<size_t>(k)]);
        w->FixePolice(w->NomPolice(), d.taillePoints, w->Gras());
    }
    placeTouches(d);
    Shape1[kToucheFonction]->hide();
}
