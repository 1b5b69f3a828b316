// The golden files through a real radio link control (the protocol library loaded, no line).
#include <gtest/gtest.h>

#include <cstdlib>

#include "kvt/ControleKvtMemoire.h"
#include "kvt/DossierTemporaire.h"
#include "MemesValeurs.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/kvt/ControleKvtQdx.h"

using namespace ravlin::kvt;
using ravlin::linkcontrol::QDXCCTL;
using ravlin::testkit::ControleKvtMemoire;
using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::LitOctets;

namespace {

// The folder of golden .kvt files, given by the build.
const std::string kGolden = RAVLIN_KVT_GOLDEN_DIR;

class KvtControle : public ::testing::Test {
protected:
    // dossier_ is built before this body runs, so RAVLIN_DATA_DIR points at the test's own
    // temporary folder, overwriting any earlier value, before any control is created.
    KvtControle() { ::setenv("RAVLIN_DATA_DIR", dossier_.chemin().c_str(), 1); }
    ravlin::linkcontrol::QDXCCTLOptions options() const
    {
        ravlin::linkcontrol::QDXCCTLOptions o;
        // Each control loads the protocol library from the path the build gives.
        o.libraryPath = RAVLIN_QDXCLI32_PATH;
        return o;
    }
    DossierTemporaire dossier_;
    ravlin::platform::StandaloneEventLoop boucle_;
};

TEST_F(KvtControle, GoldenFilesReadIntoAFreshControlAndWriteBackByteForByte)
{
    for (const char* nom : {"one_station.kvt", "sixteen_stations.kvt"}) {
        SCOPED_TRACE(nom);
        // A fresh control for each file, so the second file is not read over the first file's
        // state.
        QDXCCTL rf(boucle_, options());
        // An empty libraryError means the library loaded.
        ASSERT_EQ(rf.libraryError(), "");
        PlageTerminaux plage;
        ASSERT_TRUE(LitConfiguration(kGolden + "/" + nom, rf, &plage));

        // The same file read by the control held in memory gives the expected values.
        ControleKvtMemoire attendu;
        // The in-memory control reads the same file and is the reference for the values the real
        // control should hold.
        ASSERT_TRUE(LitConfiguration(kGolden + "/" + nom, attendu));
        // ControleKvtQdx gives the real control the interface that AttendsMemeControle compares.
        ControleKvtQdx vue(rf);
        AttendsMemeControle(vue, attendu);
        std::int16_t send2pc = 0, notify = 0, goingOn = 0;
        rf.GetLostFrameBehaviour(send2pc, notify, goingOn);
        // The real control reports the send flag as -1 when it is true.
        EXPECT_EQ(send2pc == -1, attendu.send2PC);
        EXPECT_EQ(notify, attendu.timeNotify);
        EXPECT_EQ(goingOn, attendu.timeGoingOn);
        ASSERT_EQ(vue.deviceCount(), attendu.deviceCount());
        // Item is indexed from 1 to deviceCount.
        EXPECT_EQ(rf.Devices()->Item(1)->DevID(), attendu.devices.front());
        EXPECT_EQ(rf.Devices()->Item(vue.deviceCount())->DevID(), attendu.devices.back());
        const std::string copie = dossier_ / nom;
        // The program state is rebuilt from what the real control and the range hold. Writing it
        // back then checks that nothing was lost in the round trip.
        EtatProgrammeKvt etat{send2pc == -1, notify, goingOn, plage.premier, plage.dernier};
        ASSERT_TRUE(EcritConfiguration(copie, rf, etat));
        EXPECT_EQ(LitOctets(copie), LitOctets(kGolden + "/" + nom));
    }
}

TEST_F(KvtControle, AFailedLoadEmptiesTheControlsCollectionsAndKeepsTheRange)
{
    QDXCCTL rf(boucle_, options());
    std::string texte = LitOctets(kGolden + "/one_station.kvt");
    // Replaces the 8 characters of "SatId=12" with an ID the control does not take. The load then
    // fails in Satellite1, after General and Devices have been applied.
    texte.replace(texte.find("SatId=12"), 8, "SatId=2048");
    ravlin::testkit::EcritOctets(dossier_ / "bad.kvt", texte);
    // A station from before the load; the failure must remove it too.
    rf.Satellites()->Add(ravlin::platform::Variant::i2(3));
    PlageTerminaux plage;
    EXPECT_FALSE(LitConfiguration(dossier_ / "bad.kvt", rf, &plage));
    EXPECT_EQ(rf.Satellites()->Count(), 0);
    EXPECT_EQ(rf.Devices()->Count(), 0);
    EXPECT_EQ(rf.CommPort(), "COM2");  // applied before the failure
    // The range 1 to 20 stays as read even though the load failed.
    EXPECT_EQ(plage.premier, 1);
    EXPECT_EQ(plage.dernier, 20);
}

}  // namespace
