/*
 * Describes each of the seventeen model conversions: the screen work of its group, its steps in
 * order, and which routine a change between two display classes calls. RoutinePour maps two model
 * codes to classes through TableModeles and reads kTable. ConversionModele then takes the
 * routine's DescriptionRoutine and runs its first nbEtapes steps, applying its TravailEcran to
 * every screen when it has one.
 */
#include "TableConversions.h"

#include "TableModeles.h"

namespace {
using R = Routine;
using E = Etape;

//                                   kept  fields laser  rows   narrower to 4x16
constexpr TravailEcran kDe4x16{4, 20, true, false, false, false};
// From 8x16 the last field cleared is 8, so only fields 5 to 8 go. The other groups clear up to
// field 20.
constexpr TravailEcran k8x16Vers4x16{4, 8, false, true, false, true};
constexpr TravailEcran k8x16Vers20{8, 20, false, false, false, false};
constexpr TravailEcran k20x16Vers4x16{4, 20, false, true, false, true};
constexpr TravailEcran k20x16Vers8x16{8, 20, false, true, false, false};
// The Large groups serve the 20x24 and 20x20 sources. They are the only groups with retrecit set,
// so only they cut lines and fields to the new width.
constexpr TravailEcran kLargeVers4x16{4, 20, false, true, true, true};
constexpr TravailEcran kLargeVers8x16{8, 20, false, true, true, false};
constexpr TravailEcran kLargeVers20{20, 20, false, false, true, false};

// Each array has room for six steps. The routines using the five-step lists give nbEtapes 5, so
// the sixth, default element never runs. kAgrandit8 zooms after the chart is shown again,
// kAgrandit before.
constexpr std::array<Etape, 6> kAgrandit8{E::Etendues, E::RedessinOff, E::Boucle, E::RedessinOn, E::Zoom};
constexpr std::array<Etape, 6> kAgrandit{E::Etendues, E::RedessinOff, E::Boucle, E::Zoom, E::RedessinOn};
constexpr std::array<Etape, 6> kReduit{E::RedessinOff, E::Etendues, E::Boucle, E::Rafraichissement,
                                       E::Zoom, E::RedessinOn};
// Zooming before the chart step means the factors apply to the zoomed positions.
constexpr std::array<Etape, 6> kZoomAvant{E::RedessinOff, E::Etendues, E::Zoom, E::Boucle,
                                          E::Rafraichissement, E::RedessinOn};

// Rows must stay in the order of Routine, since Description indexes this array by the enum value.
// A null travail leaves the screens untouched, and the routine only rescales the chart.
const DescriptionRoutine kDescriptions[kNbRoutines] = {
    {R::Convertir4x16Vers8x16, "Convertir4x16Vers8x16", kAgrandit8, 5, &kDe4x16},
    {R::Convertir4x16Vers20Lignes, "Convertir4x16Vers20Lignes", kAgrandit, 5, &kDe4x16},
    {R::Convertir4x16Vers20x20, "Convertir4x16Vers20x20", kAgrandit, 5, &kDe4x16},
    {R::Convertir8x16Vers4x16, "Convertir8x16Vers4x16", kReduit, 6, &k8x16Vers4x16},
    {R::Convertir8x16Vers20Lignes, "Convertir8x16Vers20Lignes", kAgrandit, 5, &k8x16Vers20},
    {R::Convertir8x16Vers20x20, "Convertir8x16Vers20x20", kAgrandit, 5, &k8x16Vers20},
    {R::Convertir20x16Vers20x20, "Convertir20x16Vers20x20", kAgrandit, 5, nullptr},
    {R::Convertir20x16Vers20x24, "Convertir20x16Vers20x24", kAgrandit, 5, nullptr},
    {R::Convertir20x20Vers20x24, "Convertir20x20Vers20x24", kAgrandit, 5, nullptr},
    {R::Convertir20x16Vers4x16, "Convertir20x16Vers4x16", kReduit, 6, &k20x16Vers4x16},
    {R::Convertir20x16Vers8x16, "Convertir20x16Vers8x16", kZoomAvant, 6, &k20x16Vers8x16},
    {R::Convertir20x24Vers4x16, "Convertir20x24Vers4x16", kReduit, 6, &kLargeVers4x16},
    {R::Convertir20x20Vers4x16, "Convertir20x20Vers4x16", kReduit, 6, &kLargeVers4x16},
    {R::Convertir20x24Vers8x16, "Convertir20x24Vers8x16", kReduit, 6, &kLargeVers8x16},
    {R::Convertir20x20Vers8x16, "Convertir20x20Vers8x16", kReduit, 6, &kLargeVers8x16},
    {R::Convertir20x24Vers20Lignes, "Convertir20x24Vers20Lignes", kReduit, 6, &kLargeVers20},
    {R::Convertir20x20Vers20x16, "Convertir20x20Vers20x16", kReduit, 6, &kLargeVers20},
};

// By previous class (rows) and new class (columns), in the order of ClasseAffichage:
// 4x16, 8x16, 20x16, 20x24, 20x20.
constexpr std::optional<Routine> kAucune{};
// The diagonal is empty, so a change within a class calls nothing. Two cells can share a routine:
// 4x16 to 20x16 and 4x16 to 20x24 both use Convertir4x16Vers20Lignes.
const std::optional<Routine> kTable[5][5] = {
    {kAucune, R::Convertir4x16Vers8x16, R::Convertir4x16Vers20Lignes, R::Convertir4x16Vers20Lignes,
     R::Convertir4x16Vers20x20},
    {R::Convertir8x16Vers4x16, kAucune, R::Convertir8x16Vers20Lignes, R::Convertir8x16Vers20Lignes,
     R::Convertir8x16Vers20x20},
    {R::Convertir20x16Vers4x16, R::Convertir20x16Vers8x16, kAucune, R::Convertir20x16Vers20x24,
     R::Convertir20x16Vers20x20},
    {R::Convertir20x24Vers4x16, R::Convertir20x24Vers8x16, R::Convertir20x24Vers20Lignes, kAucune,
     R::Convertir20x24Vers20Lignes},
    {R::Convertir20x20Vers4x16, R::Convertir20x20Vers8x16, R::Convertir20x20Vers20x16,
     R::Convertir20x20Vers20x24, kAucune},
};
}

std::optional<Routine> TableConversions::RoutinePour(int precedent, int nouveau)
{
    const ClasseAffichage de = TableModeles::Classe(precedent);
    const ClasseAffichage vers = TableModeles::Classe(nouveau);
    if (de == ClasseAffichage::Aucune || vers == ClasseAffichage::Aucune)
        return std::nullopt;
    return kTable[static_cast<int>(de) - 1][static_cast<int>(vers) - 1];
}

const DescriptionRoutine& TableConversions::Description(Routine r)
{
    return kDescriptions[static_cast<int>(r)];
}
