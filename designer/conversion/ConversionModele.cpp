#include "ConversionModele.h"

#include <limits>

#include "EchelleGraphe.h"
#include "OperationsEcran.h"
#include "platform/text/BasicErrors.h"

namespace {
// The chart's centring holds a shifted box at the 32-bit limit rather than let it wrap; a box
// held there would not be where the zoom puts it, so the change is refused instead.
bool centrageBorne(const Graphe& g)
{
    for (int i = 1; i <= Graphe::kEcrans; ++i) {
        const PointGraphe& p = g.Position(i);
        for (const int32_t v : {p.X, p.Y})
            if (v == std::numeric_limits<int32_t>::min() || v == std::numeric_limits<int32_t>::max())
                return true;
    }
    return false;
}
}

ConversionModele::ConversionModele(EtatGenerateur& etat, Graphe& graphe, HoteConversion& hote)
    : etat_(etat), graphe_(graphe), hote_(hote)
{
}

bool ConversionModele::Convertir(int iModelePrecedent, int iModeleNouveau)
{
    const auto r = TableConversions::RoutinePour(iModelePrecedent, iModeleNouveau);
    return r ? Execute(*r) : true;
}

bool ConversionModele::Execute(Routine r)
{
    const DescriptionRoutine& d = TableConversions::Description(r);
    // The whole chart is worked out on a copy first, so a coordinate that would not fit stops
    // the routine before anything has changed.
    Graphe essai = graphe_;
    if (!deroule(d, essai, false))
        return false;
    deroule(d, graphe_, true);
    return true;
}

bool ConversionModele::deroule(const DescriptionRoutine& d, Graphe& g, bool bReel)
{
    const LigneFacteurs* facteurs = EchelleGraphe::LignePour(d.routine, etat_.iModele);
    for (int n = 0; n < d.nbEtapes; ++n) {
        switch (d.etapes[static_cast<size_t>(n)]) {
        case Etape::Etendues:
            g.EtendueBoites(etat_.iModele);
            break;
        case Etape::RedessinOff:
        case Etape::RedessinOn:
            if (bReel)
                hote_.RedessinGraphe(d.etapes[static_cast<size_t>(n)] == Etape::RedessinOn);
            break;
        case Etape::Boucle:
            for (int i = Graphe::kEcrans; i >= 1; --i) {
                PointGraphe p;
                try {
                    p = EchelleGraphe::Applique(facteurs, g.Position(i));
                } catch (const ravlin::text::OverflowError&) {
                    return false;
                }
                Graphe::FixePoint(g.Position(i), p.X, p.Y);
                if (bReel && d.travail)
                    OperationsEcran::Applique(etat_.Ecran(i), *d.travail, etat_.iNbColonnesModele);
            }
            break;
        case Etape::Zoom: {
            const int ancre = g.ZoomGraphe(1.2f, hote_.LargeurSurface(), hote_.HauteurSurface());
            if (ancre == 0 || (!bReel && centrageBorne(g)))
                return false;
            if (bReel)
                hote_.ApresZoom(ancre);
            break;
        }
        case Etape::Rafraichissement:
            if (bReel)
                hote_.RafraichissementFinal();
            break;
        }
    }
    return true;
}
