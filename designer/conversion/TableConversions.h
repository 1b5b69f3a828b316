#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "EchelleGraphe.h"
#include "OperationsEcran.h"

// The seventeen model conversions, named by the display classes they go between.
enum class Routine : uint8_t {
    Convertir4x16Vers8x16,
    Convertir4x16Vers20Lignes,
    Convertir4x16Vers20x20,
    Convertir8x16Vers4x16,
    Convertir8x16Vers20Lignes,
    Convertir8x16Vers20x20,
    Convertir20x16Vers20x20,
    Convertir20x16Vers20x24,
    Convertir20x20Vers20x24,
    Convertir20x16Vers4x16,
    Convertir20x16Vers8x16,
    Convertir20x24Vers4x16,
    Convertir20x20Vers4x16,
    Convertir20x24Vers8x16,
    Convertir20x20Vers8x16,
    Convertir20x24Vers20Lignes,
    Convertir20x20Vers20x16,
};
inline constexpr int kNbRoutines = 17;

// The steps a routine is made of; each routine runs them in its own order.
enum class Etape : uint8_t { Etendues, RedessinOff, Boucle, Zoom, Rafraichissement, RedessinOn };

struct DescriptionRoutine {
    Routine routine;
    std::string_view nom;
    // Steps in order: the first nbEtapes of them.
    std::array<Etape, 6> etapes;
    int nbEtapes;
    // The work on each screen; none for the routines that only rescale the chart.
    const TravailEcran* travail;
};

class TableConversions {
public:
    // The routine a change from model code `precedent` to `nouveau` calls: none within a class
    // or for an unknown code.
    static std::optional<Routine> RoutinePour(int precedent, int nouveau);
    static const DescriptionRoutine& Description(Routine r);
};
