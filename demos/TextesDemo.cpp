/*
 * Holds the two demo programs' fixed settings and texts in TextesDemo's field order: kKorvanet for
 * the base-station demo and k24 for the 2.4 GHz demo. Messages shared by both are named once and
 * placed in both tables.
 */
#include "TextesDemo.h"

namespace {
constexpr const char* kOuvertureFr = "Impossible d'ouvrir le fichier !!";
constexpr const char* kOuvertureEn = "Can't open the file !!";
constexpr const char* kVersionFr = "Le fichier ECR n'est pas compatible avec cet ActiveX !!!";
constexpr const char* kVersionEn = "The ECR file is not compatible with this ActiveX !!!";
constexpr const char* kLanceFr = "L'ActiveX est d\xE9j\xE0 lanc\xE9 !!!";
constexpr const char* kLanceEn = "The ActiveX is already running !!!";
constexpr const char* kPasEcrFr = "Ce n'est pas un fichier ECR !!!";
constexpr const char* kChargementFr = "Probl\xE8me dans le chargement des \xE9" "crans !!!";
constexpr const char* kChargementEn = "Problem while loading screens !!!";
constexpr const char* kTerminalFr =
    "Le Terminal configur\xE9 dans le fichier ECR n'est pas compatible avec cette ActiveX !!!";
constexpr const char* kTerminalEn = "The reader configured in the ECR file is not compatible with this ActiveX !!!";
}

// Error entries are indexed by the OpenRF result: 1 can't open, 2 version, 4 already running, 5
// not ECR, 6 loading, 9 terminal. Null entries at 0, 3, 7 and 8 leave the prefix alone, as the
// tests expect with "Erreur OpenRF No 7: ".
const TextesDemo TextesDemo::kKorvanet = {
    "DemoRavlinKorvanet",
    "Ravlin Demo Korvanet",
    7575,
    {120, 6840, 1815, 615},
    {7680, 6840, 1695, 615},
    5000,
    "DemoK43.ecr",
    "DemoK43_eng.ecr",
    "DemoK43.kvt",
    "Connection du lecteur : ",
    " is connected.",
    "D\xE9" "connection du lecteur : ",
    " is not connected.",
    "    QUERY ...   ",
    "Erreur OpenRF No ",
    "Error OpenRF No ",
    {nullptr, kOuvertureFr, kVersionFr, nullptr, kLanceFr, kPasEcrFr, kChargementFr, nullptr, nullptr, kTerminalFr},
    {nullptr, kOuvertureEn, kVersionEn, nullptr, kLanceEn, "This is not an ECR file !!!", kChargementEn, nullptr,
     nullptr, kTerminalEn},
};

// This demo takes no network file (kvt is null) and carries a socket setup message at index 3,
// which a port already in use brings out; its English prefix uses "#".
const TextesDemo TextesDemo::k24 = {
    "DemoRavlin24",
    "Ravlin Demo 2.4 Ghz",
    7560,
    {240, 6840, 1815, 615},
    {7800, 6840, 1575, 615},
    1000,
    "DemoK54.ecr",
    "DemoK54_eng.ecr",
    nullptr,
    "Connexion du lecteur : ",
    " is connected. ",
    "D\xE9" "connexion du lecteur : ",
    " is not connected. ",
    "   QUERY ...    ",
    "Erreur OpenRF No ",
    "Error OpenRF # ",
    {nullptr, kOuvertureFr, kVersionFr, "Erreur dans configuration de la Socket !!!", kLanceFr, kPasEcrFr,
     kChargementFr, nullptr, nullptr, kTerminalFr},
    {nullptr, kOuvertureEn, kVersionEn, "Error while setting up the Socket !!!", kLanceEn,
     "This is not a ECR file !!!", kChargementEn, nullptr, nullptr, kTerminalEn},
};
