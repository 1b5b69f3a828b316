#pragma once
#include <array>
#include <memory>

#include "ecran/cEcran.h"

// The screens of the demo files: screens 1 to 16 of the article lookup for a 4-line model (3,
// the base-station demo) or an 8-line one (4, the 2.4 GHz demo), in French or English; the other
// screens of the 100 stay empty.
using EcransDocument = std::array<std::shared_ptr<ravlin::ecran::cEcran>, 100>;
EcransDocument EcransDemo(int iModele, bool anglais);
