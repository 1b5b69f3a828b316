#pragma once
// The test kits' temporary folder and whole-file reads, under the names the designer tests use.
#include "../../../testkit/kvt/DossierTemporaire.h"

using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::LitOctets;
