// The window with its real RF1 against simulated base stations, which serve the protocol
// library's COM1 in the library's own thread.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "FixtureMain.h"
#include "LiaisonQdx.h"
#include "basestation/BaseStationSim.h"

using ravlin::testkit::BaseStationSim;
using ravlin::testkit::Bytes;

namespace {

class BoutEnBout : public FixtureMain {
protected:
    BoutEnBout()
    {
        sim.serve(1);
        ::setenv("RAVLIN_COM2", (dossier_.chemin() / "no-such-port").c_str(), 1);
        for (std::uint16_t id : {12, 20, 30}) {
            sim.addStation(id);
            sim.setAliveText(id, "QV 1.21 KORVANET");
            Bytes statut{static_cast<std::uint8_t>(id), 0, 7, 0, 0x30, 0x01, 0x40, 0x02};
            sim.setStatus(id, statut);
        }
    }

    // RF1 loads the library by its path: the one whose line the stations serve.
    void SetUp() override { ASSERT_TRUE(ravlin::testkit::ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH)); }

    Main& demarreReel()
    {
        ravlin::linkcontrol::QDXCCTLOptions o;
        o.libraryPath = RAVLIN_QDXCLI32_PATH;
        auto rf = std::make_unique<LiaisonQdx>(o);
        reel = rf.get();
        etat = std::make_unique<EtatSetup>();
        main = std::make_unique<Main>(*etat, dialogues, reglages_, std::move(rf));
        main->Form_Load();
        main->show();
        return *main;
    }
    // Serves the window's events until pred holds, for at most the given time.
    bool attends(const std::function<bool()>& pred, int ms = 8000)
    {
        QElapsedTimer t;
        t.start();
        while (!pred() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return pred();
    }
    std::size_t demandes(std::uint16_t id) const
    {
        const auto c = sim.commands(id);
        return static_cast<std::size_t>(std::count_if(c.begin(), c.end(), [](const auto& x) {
            return x.code == 2 || x.code == 3;
        }));
    }
    void capture(const QString& nom)
    {
        if (const char* dossier = std::getenv("RAVLIN_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            main->grab().save(QString::fromUtf8(dossier) + "/" + nom + ".png");
        }
    }

    BaseStationSim sim{ravlin::testkit::SimLine::Served};
    LiaisonQdx* reel = nullptr;
};

TEST_F(BoutEnBout, DetectConfigureTestAndClose)
{
    Main& m = demarreReel();
    ASSERT_EQ(reel->qdx().libraryError(), "");
    capture("page0-en");

    // Page 1 opens the line.
    m.Onglet1->setCurrentIndex(1);
    EXPECT_EQ(reel->networkStatus(), 1);
    EXPECT_EQ(panneau(1), "COM1 Open ");

    // Detect station 12: the chain fills MFG1 and offers Configure.
    m.Text3->setText("12");
    m.Text3_LostFocus();
    m.b_Alive_Click();
    ASSERT_TRUE(attends([&] { return m.b_Config->isEnabled(); })) << panneau(2).toStdString();
    EXPECT_EQ(m.MFG1->item(0, 1)->text(), "12");
    EXPECT_EQ(m.MFG1->item(4, 1)->text(), "12 Ko");
    EXPECT_EQ(m.MFG1->item(5, 1)->text(), "7 Ko");
    EXPECT_EQ(etat->iSatIDReponse, 12);
    capture("page1-en");

    // Configure to 15: the station gets a block carrying 15 and is detected again under it.
    sim.setTakesWrittenId(12, true);
    m.Text3->setText("15");
    m.b_Config_Click();
    ASSERT_TRUE(attends([&] { return sim.hasStation(15); }));
    const Bytes bloc = sim.config(15);
    ASSERT_GE(bloc.size(), 2u);
    EXPECT_EQ(bloc[0] | (bloc[1] << 8), 15 + 2048);
    ASSERT_TRUE(attends([&] { return m.MFG1->item(0, 1)->text() == "15"; }));
    EXPECT_EQ(reel->satId(1), 15);

    // Page 2 with three stations: polling, then the test fills MFG2.
    reel->addSatellite(20);
    reel->addSatellite(30);
    m.Onglet1->setCurrentIndex(2);
    EXPECT_EQ(reel->networkStatus(), 2);
    EXPECT_EQ(panneau(1), "COM1 Open Polling active");
    EXPECT_EQ(m.MFG2->item(2, 0)->text(), "30");
    m.b_Debut_test_Click();
    ASSERT_TRUE(attends([&] {
        for (int r = 0; r < 3; ++r)
            if (m.MFG2->item(r, 1)->text() != "     OK") return false;
        return true;
    }, 15000));
    // The simulated block holds 28 and 29 at the two version bytes.
    EXPECT_EQ(m.MFG2->item(1, 2)->text().toStdString(), "Version RF:29.28 Mem Free:20 Ko");
    capture("page2-en");

    // End Test: once what was in flight has come back, nothing more is asked.
    m.b_Fin_Test_Click();
    attends([] { return false; }, 1500);
    const std::size_t avant = demandes(15) + demandes(20) + demandes(30);
    attends([] { return false; }, 2000);
    EXPECT_EQ(demandes(15) + demandes(20) + demandes(30), avant);

    // Page 0 closes network and line.
    m.Onglet1->setCurrentIndex(0);
    EXPECT_EQ(reel->networkStatus(), 0);
    EXPECT_EQ(panneau(1), "Com port inactive");

    // The French pages, page 2 with answers again.
    m.m_French_Click();
    capture("page0-fr");
    m.Onglet1->setCurrentIndex(1);
    capture("page1-fr");
    m.Onglet1->setCurrentIndex(2);
    m.b_Debut_test_Click();
    attends([&] { return m.MFG2->item(0, 1)->text() == "     OK"; }, 8000);
    capture("page2-fr");
    m.b_Fin_Test_Click();
    m.Onglet1->setCurrentIndex(0);
    EXPECT_EQ(reel->networkStatus(), 0);
}

// Station ID 0 is an ordinary ID and the one the window offers first: a network holding it (as the
// simulated network of scripts/demo setup does) answers a detection with the default ID.
TEST_F(BoutEnBout, TheDefaultStationIdZeroIsDetected)
{
    sim.addStation(0);
    Main& m = demarreReel();
    m.Onglet1->setCurrentIndex(1);
    EXPECT_EQ(m.Text3->text(), "0");
    m.b_Alive_Click();
    ASSERT_TRUE(attends([&] { return m.b_Config->isEnabled(); })) << panneau(2).toStdString();
    EXPECT_EQ(m.MFG1->item(0, 1)->text(), "0");
    EXPECT_EQ(etat->iSatIDReponse, 0);
}

TEST_F(BoutEnBout, EachLoadGivesTheStationTheStateItsFileSays)
{
    Main& m = demarreReel();
    const std::string modele = ravlin::testkit::LitOctets(std::string(RAVLIN_KVT_GOLDEN_DIR) + "/one_station.kvt");
    const auto variante = [&](const std::string& nom, const std::string& enabled, const std::string& satId2) {
        std::string t = modele;
        t.replace(t.find("Enabled=1\r\n[Satellite2]"), 9, "Enabled=" + enabled);
        t.replace(t.find("SatId=9999"), 10, "SatId=" + satId2);
        ravlin::testkit::EcritOctets(chemin(nom), t);
        return chemin(nom);
    };
    const std::string eteinte = variante("off.kvt", "0", "9999");
    const std::string allumee = variante("on.kvt", "1", "9999");
    // Station 12 off, then a station the control refuses: the load fails after switching it off.
    const std::string rate = variante("bad.kvt", "0", "3000");
    const auto ouvre = [&](const std::string& f) {
        dialogues.answerFile(QString::fromStdString(f));
        m.mOuvrir_Click();
    };
    const auto sauveSous = [&](const std::string& nom) {
        dialogues.answerFile(QString::fromStdString(chemin(nom)));
        m.m_enregistersous_Click();
        return ravlin::testkit::LitOctets(chemin(nom)).find("SatId=12\r\nInterface=1\r\nEnabled=1\r\n") !=
               std::string::npos;
    };

    ouvre(eteinte);
    EXPECT_FALSE(m.Check1->isChecked());
    ouvre(allumee);
    EXPECT_EQ(panneau(2), "File opened");
    EXPECT_EQ(reel->satEnabled(1), 1);
    EXPECT_TRUE(m.Check1->isChecked());
    EXPECT_TRUE(sauveSous("second.kvt"));

    // A failed load puts back what the window shows: station 12 on.
    ouvre(rate);
    EXPECT_EQ(panneau(2), "Error when opening");
    EXPECT_EQ(reel->satEnabled(1), 1);
    EXPECT_TRUE(m.Check1->isChecked());
    EXPECT_TRUE(sauveSous("undone.kvt"));
}

TEST_F(BoutEnBout, EveryOfferedTimeOutIsAcceptedByTheControl)
{
    Main& m = demarreReel();
    ASSERT_GT(m.C_timeout->count(), 0);
    for (int i = 0; i < m.C_timeout->count(); ++i) {
        m.C_timeout->setCurrentIndex(i);
        m.C_timeout_LostFocus();
        EXPECT_EQ(QString::number(reel->timeOut()), m.C_timeout->itemText(i));
    }
    EXPECT_EQ(etat->iDerniereErreur, 0);
}

TEST_F(BoutEnBout, AMissingPortShowsTheErrorsAndOpensNothing)
{
    Main& m = demarreReel();
    m.C_port->setCurrentText("COM2");
    m.C_port_LostFocus();
    m.Onglet1->setCurrentIndex(1);
    EXPECT_EQ(reel->networkStatus(), 0);
    EXPECT_EQ(panneau(2), "Error on opening serial line Error n.2");
    EXPECT_EQ(panneau(1), "Com port inactive");
    EXPECT_EQ(etat->iDerniereErreur, 2);
    m.Onglet1->setCurrentIndex(2);
    EXPECT_EQ(reel->networkStatus(), 0);
    EXPECT_TRUE(panneau(2).endsWith("Error n.2")) << panneau(2).toStdString();
    EXPECT_TRUE(sim.exchanges().empty());
}

}  // namespace
