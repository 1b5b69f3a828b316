/*
 * Checks the .kvt writer and loader against golden files, an in-memory control, and edited
 * variants of the writer's own output. UneStation and SeizeStations build the two networks that
 * the golden files hold. TexteDeBase writes a small four-station network, and Remplace edits one
 * key line of it; these give the loader's edge cases in a table of CasChargement. The writer tests
 * cover the backup name, refusals that must leave the disk untouched, and failures at each step of
 * the save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

#include "files/SafeWriteCases.h"
#include "kvt/ControleKvtMemoire.h"
#include "kvt/DossierTemporaire.h"
#include "MemesValeurs.h"
#include "radio/kvt/Globale.h"

using namespace ravlin::kvt;
using ravlin::testkit::ControleKvtMemoire;
using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::EcritOctets;
using ravlin::testkit::LitOctets;
namespace fs = std::filesystem;

namespace {

// The folder of golden .kvt files, given by the build.
const std::string kGolden = RAVLIN_KVT_GOLDEN_DIR;

// The network of one_station.kvt.
void UneStation(ControleKvtMemoire& c, EtatProgrammeKvt& e)
{
    c.setCommPort("COM2");
    c.setBaudRate("19200");
    c.setEnabled(true);
    c.setSynchro(0);
    c.setTimeOut(200);
    c.setTimer(1000);
    c.setMode(1);
    // The single station keeps the control's default Enabled value.
    c.addSatellite(12);
    c.setSatelliteInterface(12, 1);
    // The fields in order are send2PC, timeNotify, timeGoingOn, premierTerminal and
    // dernierTerminal, so this network has terminals 1 to 20.
    e = {true, 1, 10, 1, 20};
}

// The network of sixteen_stations.kvt.
void SeizeStations(ControleKvtMemoire& c, EtatProgrammeKvt& e)
{
    c.setCommPort("COM4");
    c.setBaudRate("115200");
    c.setEnabled(false);
    c.setSynchro(1);
    c.setTimeOut(2000);
    c.setTimer(100);
    c.setMode(4);
    for (int i = 0; i < 16; ++i) {
        // IDs run 0, 127, 254 up to 1778 at i = 14, and the last station takes 2047.
        const auto id = static_cast<std::int16_t>(i == 15 ? 2047 : i * 127);
        c.addSatellite(id);
        // Interface is 1 for i = 0, 3, 6, 9 and 12, since i = 15 is excluded; Enabled is 0 for i =
        // 1, 5, 9 and 13.
        c.setSatelliteInterface(id, i % 3 == 0 && i != 15 ? 1 : 0);
        c.setSatelliteEnabled(id, i % 4 == 1 ? 0 : 1);
    }
    // Terminals 100 to 163 make 64 devices, and timeGoingOn is 0.
    e = {false, 3, 0, 100, 163};
}

void AttendsMemesValeurs(const ControleKvtMemoire& lu, const ControleKvtMemoire& source,
                         const EtatProgrammeKvt& etat)
{
    AttendsMemeControle(lu, source);
    EXPECT_EQ(lu.send2PC, etat.send2PC);
    EXPECT_EQ(lu.timeNotify, etat.timeNotify);
    EXPECT_EQ(lu.timeGoingOn, etat.timeGoingOn);
    // This assumes premierTerminal <= dernierTerminal; for 1 to 20 it gives 20. ASSERT stops the
    // test before front and back are read on a mismatch.
    ASSERT_EQ(lu.deviceCount(), etat.dernierTerminal - etat.premierTerminal + 1);
    EXPECT_EQ(lu.devices.front(), etat.premierTerminal);
    EXPECT_EQ(lu.devices.back(), etat.dernierTerminal);
    // An empty erreurs means the control refused no value during the load.
    EXPECT_TRUE(lu.erreurs.empty());
}

TEST(KvtGolden, WriterGivesTheGoldenBytesAndTheyReadBackWhole)
{
    using Construit = void (*)(ControleKvtMemoire&, EtatProgrammeKvt&);
    const std::pair<const char*, Construit> cas[] = {{"one_station.kvt", UneStation},
                                                     {"sixteen_stations.kvt", SeizeStations}};
    for (const auto& [nom, construit] : cas) {
        SCOPED_TRACE(nom);
        ControleKvtMemoire source;
        EtatProgrammeKvt etat;
        construit(source, etat);
        DossierTemporaire d;
        const std::string f = d / nom;
        // Writing to a fresh temporary folder means no backup is made.
        ASSERT_TRUE(EcritConfiguration(f, source, etat));
        EXPECT_EQ(LitOctets(f), LitOctets(kGolden + "/" + nom));

        ControleKvtMemoire lu;
        PlageTerminaux plage;
        // The golden file is read rather than the copy; the two hold the same bytes once the check
        // above passes.
        ASSERT_TRUE(LitConfiguration(kGolden + "/" + nom, lu, &plage));
        AttendsMemesValeurs(lu, source, etat);
        EXPECT_EQ(plage.premier, etat.premierTerminal);
        EXPECT_EQ(plage.dernier, etat.dernierTerminal);
    }
}

TEST(KvtGolden, OneStationLeavesFifteenFreeSections)
{
    const std::string texte = LitOctets(kGolden + "/one_station.kvt");
    // Each of sections 2 to 16 must appear as the exact bytes of a free section.
    for (int k = 2; k <= 16; ++k)
        EXPECT_NE(texte.find("[Satellite" + std::to_string(k) + "]\r\nSatId=9999\r\nInterface=0\r\n"
                             "Enabled=0\r\n"),
                  std::string::npos)
            << k;
    // With all sixteen sections used, the free-section ID appears nowhere in the file.
    EXPECT_EQ(LitOctets(kGolden + "/sixteen_stations.kvt").find("9999"), std::string::npos);
}

TEST(KvtWriter, SeventeenStationsOrALineBreakInAValueAreRefused)
{
    DossierTemporaire d;
    ControleKvtMemoire c;
    EtatProgrammeKvt e;
    // Seventeen stations, IDs 0 to 16: one more than there are sections.
    for (std::int16_t id = 0; id < 17; ++id) c.addSatellite(id);
    EXPECT_FALSE(EcritConfiguration(d / "n.kvt", c, e));
    // The text is refused before the disk is touched, so no file appears.
    EXPECT_FALSE(fs::exists(d / "n.kvt"));

    // A control of ours never holds such a port; a writer must still not split the line.
    struct PortBizarre : ControleKvtMemoire {
        // A value holding CR LF would start a new line in the file, so it fails the writer's
        // one-line check.
        std::string commPort() const override { return "COM1\r\n[Devices]"; }
    } bizarre;
    EXPECT_FALSE(EcritConfiguration(d / "n.kvt", bizarre, e));
    EXPECT_FALSE(fs::exists(d / "n.kvt"));
}

// A network of four stations 10, 20, 30, 40 and terminals 1 to 5, written by the writer.
std::string TexteDeBase()
{
    ControleKvtMemoire c;
    // Four stations, so Satellite5 to Satellite16 are free sections.
    for (std::int16_t id : {10, 20, 30, 40}) c.addSatellite(id);
    c.setSatelliteInterface(20, 1);
    c.setTimeOut(200);
    std::string texte;
    // State {true, 1, 10, 1, 5}: terminals 1 to 5.
    EXPECT_TRUE(TexteConfiguration(c, {true, 1, 10, 1, 5}, texte));
    return texte;
}

// The first line "key=..." after the header of section gets the new line ("" removes it).
std::string Remplace(std::string texte, const std::string& section, const std::string& cle,
                     const std::string& ligne)
{
    // The key is searched only from this section's header on, so "Enabled" under Satellite3 finds
    // Satellite3's line and not General's.
    const auto s = texte.find("[" + section + "]\r\n");
    // The leading CR LF and trailing '=' match whole key names, so "Timer" does not match
    // "TimeOut".
    const auto k = texte.find("\r\n" + cle + "=", s);
    const auto debut = k + 2;
    // The whole line is replaced, including its CR LF; an empty replacement removes the line.
    const auto fin = texte.find("\r\n", debut) + 2;
    texte.replace(debut, fin - debut, ligne.empty() ? "" : ligne + "\r\n");
    return texte;
}

// Station IDs in the order the control holds them.
std::vector<int> Ids(const ControleKvtMemoire& c)
{
    std::vector<int> ids;
    for (const auto& s : c.stations) ids.push_back(s.satId);
    return ids;
}

// nom names the case in the trace, modifie edits the base text, resultat is the expected return,
// and verifie checks the control after the load.
struct CasChargement {
    const char* nom;
    std::function<std::string(std::string)> modifie;
    bool resultat;
    std::function<void(const ControleKvtMemoire&)> verifie;
};

TEST(KvtLoader, EdgeCases)
{
    const std::vector<int> vide;
    const std::vector<CasChargement> cas = {
        {"as written", [](std::string t) { return t; }, true,
         [](const ControleKvtMemoire& c) {
             // Stations keep section order, and position 1 (ID 20) carries the interface set in
             // TexteDeBase.
             EXPECT_EQ(Ids(c), (std::vector<int>{10, 20, 30, 40}));
             EXPECT_EQ(c.stations[1].interfaceKind, 1);
             EXPECT_EQ(c.devices, (std::vector<std::int16_t>{1, 2, 3, 4, 5}));
             EXPECT_EQ(c.timeOut(), 200);
         }},
        {"Timer missing", [](std::string t) { return Remplace(t, "General", "Timer", ""); }, false,
         [&](const ControleKvtMemoire& c) {
             EXPECT_EQ(Ids(c), vide);
             EXPECT_TRUE(c.devices.empty());
             EXPECT_EQ(c.timeOut(), 200);  // applied before the missing key
             // Timer keeps the fresh control's value, 500.
             EXPECT_EQ(c.timer(), 500);
         }},
        {"Timer empty", [](std::string t) { return Remplace(t, "General", "Timer", "Timer="); },
         false, [&](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), vide); }},
        {"free section between used ones",
         [](std::string t) { return Remplace(t, "Satellite3", "SatId", "SatId=9999"); }, true,
         [](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), (std::vector<int>{10, 20, 40})); }},
        {"same SatId twice: later section's values",
         [](std::string t) {
             // Satellite3 repeats ID 20, so one station 20 remains and takes Satellite3's
             // Interface 0 and Enabled 0 in place of Satellite2's values.
             t = Remplace(t, "Satellite3", "SatId", "SatId=20");
             t = Remplace(t, "Satellite3", "Enabled", "Enabled=0");
             return Remplace(t, "Satellite3", "Interface", "Interface=0");
         },
         true,
         [](const ControleKvtMemoire& c) {
             EXPECT_EQ(Ids(c), (std::vector<int>{10, 20, 40}));
             EXPECT_EQ(c.stations[1].interfaceKind, 0);
             EXPECT_EQ(c.stations[1].enabled, 0);
         }},
        {"SatId 3000 refused",
         [](std::string t) { return Remplace(t, "Satellite2", "SatId", "SatId=3000"); }, false,
         [&](const ControleKvtMemoire& c) {
             EXPECT_EQ(Ids(c), vide);
             EXPECT_TRUE(c.devices.empty());
         }},
        {"SatId -1 refused",
         [](std::string t) { return Remplace(t, "Satellite1", "SatId", "SatId=-1"); }, false,
         [&](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), vide); }},
        {"key of the last section missing",
         [](std::string t) { return Remplace(t, "Satellite16", "Enabled", ""); }, false,
         [&](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), vide); }},
        {"TimeOut 30 refused by the control, load goes on",
         [](std::string t) { return Remplace(t, "General", "TimeOut", "TimeOut=30"); }, true,
         [](const ControleKvtMemoire& c) {
             EXPECT_EQ(c.timeOut(), 100);
             EXPECT_EQ(c.erreurs, (std::vector<int>{6}));
             EXPECT_EQ(c.satelliteCount(), 4);
         }},
        {"TimeOut 40000 does not fit", [](std::string t) {
             // 40000 does not fit in 16 bits, and the load fails.
             return Remplace(t, "General", "TimeOut", "TimeOut=40000"); },
         false, [&](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), vide); }},
        {"Synchro beyond 32 bits", [](std::string t) {
             // 2147483648 is one past the largest 32-bit value; Synchro keeps the fresh control's
             // value, 1.
             return Remplace(t, "General", "Synchro", "Synchro=2147483648"); },
         false, [&](const ControleKvtMemoire& c) { EXPECT_EQ(c.synchro(), 1); }},
        {"numbers as Val reads them",
         [](std::string t) {
             t = Remplace(t, "General", "TimeOut", "TimeOut=5 00");
             t = Remplace(t, "General", "Timer", "Timer=1e3");
             t = Remplace(t, "General", "Synchro", "Synchro=abc");
             return Remplace(t, "General", "mode", "mode=2.5");
         },
         true,
         [](const ControleKvtMemoire& c) {
             // As text::val reads them: "5 00" gives 500, "1e3" gives 1000, "abc" gives 0, and
             // "2.5" gives 2.
             EXPECT_EQ(c.timeOut(), 500);
             EXPECT_EQ(c.timer(), 1000);
             EXPECT_EQ(c.synchro(), 0);
             EXPECT_EQ(c.mode(), 2);
         }},
        {"BaudRate 19200.0 and Enabled 01",
         [](std::string t) {
             t = Remplace(t, "General", "BaudRate", "BaudRate=19200.0");
             return Remplace(t, "General", "Enabled", "Enabled=01");
         },
         true,
         [](const ControleKvtMemoire& c) {
             // "19200.0" reaches the control as "19200" through texteDuNombre, and "01" is not
             // "1", so the control is disabled.
             EXPECT_EQ(c.baudRate(), "19200");
             EXPECT_FALSE(c.enabled());
         }},
        {"BaudRate 19200.5 refused by the control",
         [](std::string t) { return Remplace(t, "General", "BaudRate", "BaudRate=19200.5"); },
         true,
         [](const ControleKvtMemoire& c) {
             // The control refuses the value, records error 7 and keeps "38400", while the load
             // still succeeds.
             EXPECT_EQ(c.baudRate(), "38400");
             EXPECT_EQ(c.erreurs, (std::vector<int>{7}));
         }},
        {"lost-frame values",
         [](std::string t) {
             t = Remplace(t, "General", "SendToPc", "SendToPc=-1");
             t = Remplace(t, "General", "TimeNotify", "TimeNotify=0");
             return Remplace(t, "General", "TimeGoingOn", "TimeGoingOn=7");
         },
         true,
         [](const ControleKvtMemoire& c) {
             // -1 is not "1", so send2PC is false; for TimeNotify 0 the control is expected to
             // keep 1.
             EXPECT_FALSE(c.send2PC);
             EXPECT_EQ(c.timeNotify, 1);
             EXPECT_EQ(c.timeGoingOn, 7);
         }},
        {"FirstDevice 5, LastDevice 3",
         [](std::string t) {
             // First above last gives an empty loop; the load still succeeds, with no terminals.
             t = Remplace(t, "Devices", "FirstDevice", "FirstDevice=5");
             return Remplace(t, "Devices", "LastDevice", "LastDevice=3");
         },
         true, [](const ControleKvtMemoire& c) { EXPECT_TRUE(c.devices.empty()); }},
        {"terminal range over the control's end",
         [](std::string t) {
             t = Remplace(t, "Devices", "FirstDevice", "FirstDevice=1990");
             return Remplace(t, "Devices", "LastDevice", "LastDevice=32767");
         },
         true,
         [](const ControleKvtMemoire& c) {
             // The loop runs to 32767, but the control holds only 1990 to 1999.
             EXPECT_EQ(c.devices.size(), 10u);
             EXPECT_EQ(c.devices.back(), 1999);
         }},
        {"comment-like line is an ordinary key",
         [](std::string t) {
             // The line ";CommPort=COM3" is a key named ";CommPort", so the real CommPort line
             // that follows gives COM4.
             return Remplace(t, "General", "CommPort", ";CommPort=COM3\r\nCommPort=COM4");
         },
         true, [](const ControleKvtMemoire& c) { EXPECT_EQ(c.commPort(), "COM4"); }},
        {"LF line ends", [](std::string t) { return std::regex_replace(t, std::regex("\r\n"), "\n"); },
         true, [](const ControleKvtMemoire& c) { EXPECT_EQ(c.satelliteCount(), 4); }},
        {"empty file", [](std::string) { return std::string(); }, false,
         [&](const ControleKvtMemoire& c) { EXPECT_EQ(Ids(c), vide); }},
    };
    const std::string base = TexteDeBase();
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        DossierTemporaire d;
        const std::string f = d / "net.kvt";
        EcritOctets(f, k.modifie(base));
        ControleKvtMemoire c;
        // What a previous load left must go whatever the outcome.
        c.addSatellite(99);
        c.addDevice(1500);
        EXPECT_EQ(LitConfiguration(f, c), k.resultat);
        EXPECT_EQ(c.hasSatellite(99), false);
        EXPECT_EQ(std::count(c.devices.begin(), c.devices.end(), 1500), 0);
        k.verifie(c);
    }
}

TEST(KvtLoader, MissingFileOrFolderFailsAndEmptiesTheCollections)
{
    DossierTemporaire d;
    // An absent file, a folder and an empty name all fail, and each still empties the collections.
    for (const std::string& f : {d / "absent.kvt", d.chemin().string(), std::string()}) {
        ControleKvtMemoire c;
        c.addSatellite(5);
        c.addDevice(5);
        EXPECT_FALSE(LitConfiguration(f, c));
        EXPECT_EQ(c.satelliteCount(), 0);
        EXPECT_EQ(c.deviceCount(), 0);
    }
}

TEST(KvtLoader, TerminalRangeIsKeptAsReadWhenALaterStepFails)
{
    DossierTemporaire d;
    const std::string f = d / "net.kvt";
    std::string t = Remplace(TexteDeBase(), "Devices", "FirstDevice", "FirstDevice=7");
    t = Remplace(t, "Devices", "LastDevice", "LastDevice=9");
    // Satellite1 fails after the range 7 to 9 has been stored.
    EcritOctets(f, Remplace(t, "Satellite1", "SatId", "SatId=5000"));
    ControleKvtMemoire c;
    PlageTerminaux plage;
    EXPECT_FALSE(LitConfiguration(f, c, &plage));
    EXPECT_EQ(plage.premier, 7);
    EXPECT_EQ(plage.dernier, 9);

    EcritOctets(f, Remplace(t, "Devices", "LastDevice", ""));
    plage = {};
    EXPECT_FALSE(LitConfiguration(f, c, &plage));
    EXPECT_EQ(plage.premier, 7);
    // Without LastDevice, premier is stored as 7 and dernier keeps the 0 it was reset to.
    EXPECT_EQ(plage.dernier, 0);
}

struct CasSauvegarde {
    const char* dossier;
    const char* fichier;
    const char* sauvegarde;
};

TEST(KvtWriter, PreviousFileIsKeptAsStemDotBak)
{
    // A dot in the folder name is kept, only the last extension is dropped, and a name with no
    // extension gets ".bak" appended.
    const CasSauvegarde cas[] = {{"", "net.kvt", "net.bak"},
                                 {"a.b", "net.kvt", "net.bak"},
                                 {"", "site.v1.kvt", "site.v1.bak"},
                                 {"x.y", "net", "net.bak"}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.fichier);
        DossierTemporaire d(k.dossier);
        const std::string f = d / k.fichier;
        EXPECT_EQ(NomSauvegardeKvt(f), d / k.sauvegarde);
        ControleKvtMemoire c;
        EtatProgrammeKvt e{true, 1, 10, 1, 2};
        ASSERT_TRUE(EcritConfiguration(f, c, e));
        // The first write has no previous file, so no backup is made.
        EXPECT_FALSE(fs::exists(d / k.sauvegarde));  // nothing to keep the first time
        const std::string premier = LitOctets(f);
        // A stale backup must be replaced by the previous file's bytes.
        EcritOctets(d / k.sauvegarde, "older backup");
        c.setCommPort("COM3");
        ASSERT_TRUE(EcritConfiguration(f, c, e));
        EXPECT_EQ(LitOctets(d / k.sauvegarde), premier);
        EXPECT_NE(LitOctets(f).find("CommPort=COM3\r\n"), std::string::npos);
        // Exactly two entries, the file and its backup, so no temporary file is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), fs::directory_iterator()), 2);
    }
}

TEST(KvtWriter, WritesThroughLinksKeepsModesAndClearsLeftovers)
{
    DossierTemporaire d;
    ControleKvtMemoire c;
    EtatProgrammeKvt e;
    // The shared safe-write cases receive the writer and its backup namer.
    ravlin::testkit::checkSafeWrites(d.chemin(), {".kvt", [&](const std::string& p) { return EcritConfiguration(p, c, e); },
                                                  [](const std::string& p) { return NomSauvegardeKvt(p); }});
}

TEST(KvtWriter, AFailingStepLeavesThePreviousFileInPlaceAndGivesItsReason)
{
    // A folder with a dot in its name, so a wrong stem would show up in the backup name.
    DossierTemporaire d("site.v1");
    const std::string f = d / "net.kvt";
    EcritOctets(f, "previous");
    ControleKvtMemoire c;
    EtatProgrammeKvt e;
    std::string raison;

    // The backup cannot be written: a folder holds its name.
    fs::create_directory(d / "net.bak");
    // The backup copy fails, so the file is never written and the reason names the backup path.
    EXPECT_FALSE(EcritConfiguration(f, c, e, &raison));
    EXPECT_NE(raison.find("net.bak"), std::string::npos) << raison;
    EXPECT_EQ(LitOctets(f), "previous");
    fs::remove(d / "net.bak");

    // The file itself is a folder.
    fs::create_directory(d / "dir.kvt");
    raison.clear();
    // A folder with the file's name is refused and stays a folder.
    EXPECT_FALSE(EcritConfiguration(d / "dir.kvt", c, e, &raison));
    EXPECT_NE(raison.find("not a regular file"), std::string::npos) << raison;
    EXPECT_TRUE(fs::is_directory(d / "dir.kvt"));

    // The folder does not exist.
    raison.clear();
    // With no folder, the status check finds nothing, no backup is tried, and the atomic write
    // fails with the system's message.
    EXPECT_FALSE(EcritConfiguration(d / "missing/net.kvt", c, e, &raison));
    EXPECT_NE(raison.find("No such file or directory"), std::string::npos) << raison;
    EXPECT_EQ(LitOctets(f), "previous");
    // The two entries are net.kvt and dir.kvt; no backup or temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), fs::directory_iterator()), 2);
}

TEST(KvtWriter, AnEmptyFileIsSavedOverAndKeptAsAnEmptyBackup)
{
    DossierTemporaire d;
    const std::string f = d / "net.kvt";
    EcritOctets(f, "");
    ControleKvtMemoire c;
    EtatProgrammeKvt e{true, 1, 10, 1, 20};
    c.addSatellite(12);
    std::string raison;
    ASSERT_TRUE(EcritConfiguration(f, c, e, &raison)) << raison;
    EXPECT_TRUE(fs::exists(d / "net.bak"));
    // The empty previous file is copied to an empty backup.
    EXPECT_EQ(LitOctets(d / "net.bak"), "");
    ControleKvtMemoire lu;
    ASSERT_TRUE(LitConfiguration(f, lu));
    // satellite takes positions from 1.
    EXPECT_EQ(lu.satellite(1).satId, 12);
}

TEST(KvtWriter, AStationWithTheFreeSectionIdIsRefused)
{
    // The real control holds such an ID after a station reported it; the loader would skip it.
    struct StationLibre : ControleKvtMemoire {
        Station satellite(int position) const override
        {
            Station s = ControleKvtMemoire::satellite(position);
            // Position 2 reports the free-section ID, while position 1 keeps ID 12.
            if (position == 2) s.satId = kSatelliteLibre;
            return s;
        }
    } c;
    c.addSatellite(12);
    c.addSatellite(13);
    DossierTemporaire d;
    EcritOctets(d / "net.kvt", "previous");
    EtatProgrammeKvt e;
    std::string raison;
    EXPECT_FALSE(EcritConfiguration(d / "net.kvt", c, e, &raison));
    EXPECT_NE(raison.find("9999"), std::string::npos) << raison;
    EXPECT_EQ(LitOctets(d / "net.kvt"), "previous");
    // The refusal comes while the text is built, so neither the backup nor the file is touched.
    EXPECT_FALSE(fs::exists(d / "net.bak"));
}

}  // namespace
