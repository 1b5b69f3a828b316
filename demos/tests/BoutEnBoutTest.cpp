// Each demo window offscreen with its real runtime control, against simulated terminals: a
// base station serving the protocol library's COM1 for the radio demo, UDP terminals on loopback
// for the other.
// Every answer a terminal receives is compared with the frame the screen library builds from
// the demo file. With RAVLIN_SCREENSHOT_DIR set, each window is saved there after its run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Adaptateur24.h"
#include "AdaptateurKorvanet.h"
#include "FormDemo.h"
#include "platform/ui/tests/TestApp.h"
#include "JeuEnBoucle.h"
#include "JoueurDemo.h"
#include "basestation/BaseStationSim.h"
#include "kvt/DossierTemporaire.h"
#include "platform/net/UdpEndpoint.h"
#include "platform/paths/Paths.h"
#include "platform/ui/ScriptedDialogs.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtimehost/ScriptedHost.h"
#include "testkit/ecr/EcrBuilder.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::testkit;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The program's folder of a test: the demo files the build made, copied into a temporary folder,
// which also holds the settings and data folders.
struct Dossier {
    DossierTemporaire d{"demo"};
    // testApp() comes first so that a Qt application exists. Both variables point into the
    // temporary folder, so the control reads the ini written here.
    Dossier()
    {
        testApp();
        fs::create_directories(d.chemin() / "config" / "ravlin");
        ::setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        ::setenv("RAVLIN_DATA_DIR", (d / "config").c_str(), 1);
        // Each simulated 2.4 GHz terminal takes the control's port on its own loopback address.
        std::ofstream(d.chemin() / "config" / "ravlin" / "ravlin24rf.ini") << "[Network]\nBindAddress=127.0.0.1\n";
    }
    // d / "" gives the folder itself, which Banc uses as the program folder.
    std::string operator/(const std::string& nom) const { return d / nom; }
    // Copies a file from beside the program, under its own name or under nom. Overwriting lets a
    // case put a different file in a demo's place, as with DemoK54_eng.ecr copied as
    // DemoK43_eng.ecr.
    void copie(const std::string& source, const std::string& nom = {}) const
    {
        fs::copy_file(platform::programFile(source), d.chemin() / (nom.empty() ? source : nom),
                      fs::copy_options::overwrite_existing);
    }
    // Writes raw bytes, which the failure cases use for broken or old-version screen files.
    void ecrit(const std::string& nom, const std::string& octets) const { ecr::writeBytes(d / nom, octets); }
};

// The wait runs Qt's event loop, so the window and its control keep serving while a player waits.
void servir(std::chrono::milliseconds duree) { QTest::qWait(static_cast<int>(duree.count())); }

// Builds the free-text frame expected from screen 0 answers, with lines numbered from 1; value()
// requires the build to succeed.
std::string texteLibre(const std::vector<std::string>& lignes, int nLignes, int16_t modele)
{
    runtime::AnswerLines l;
    for (std::size_t k = 0; k < lignes.size(); ++k)
        l.SetLine(static_cast<int16_t>(k + 1), lignes[k]);
    return runtime::BuildFreeTextScreen(l, nLignes, modele).value();
}

// The frames the terminal must receive, step by step, in English, for the article counted as 999.
std::vector<std::pair<std::string, std::string>> attendus(ReferenceScreens& r, int champs, int lignesTexte,
                                                          int16_t modele, const std::string& requete8)
{
    const std::string b16(16, ' ');
    // Each pair holds the step name that JoueurDemo reports and its frame. Screen 10's default
    // input "5" is 111's stored quantity, and screen 6 shows step "1", total "1" and default input
    // "999" for the new code.
    std::vector<std::pair<std::string, std::string>> a = {
        {"connects", r.frame(1, champs)},
        {"browses (3)", r.frame(7, champs, {"001", "111", "Carte Mere A9V", " 5"})},
        {"next article (DWN)", r.frame(7, champs, {"002", "222", "Microprocesseur", " 9"})},
        {"back to the menu (ESC)", r.frame(1, champs)},
        {"looks up (1)", r.frame(5, champs)},
        {"scans 111", r.frame(10, champs, {"", "111", "Carte Mere A9V"}, "5")},
        {"types quantity 12", r.frame(5, champs)},
        {"back to the menu (ESC)", r.frame(1, champs)},
        {"counts (2)", r.frame(6, champs)},
        {"scans 999", r.frame(6, champs, {"", "", "1", "1"}, "999")},
        {"back to the menu (ESC)", r.frame(1, champs)},
        {"query (4)", r.frame(8, champs)},
        {"starts the query (ENT)", texteLibre({b16, requete8, "     0 %        ", b16}, lignesTexte, modele)},
    };
    for (const char* pourcent : {"25", "50", "75"})
        a.emplace_back("query progress", texteLibre({b16, "   QUERY ...    ", std::string("     ") + pourcent + " %", b16},
                                                    lignesTexte, modele));
    a.emplace_back("query progress", r.frame(9, champs));
    a.emplace_back("back to the menu (ENT)", r.frame(1, champs));
    return a;
}

struct Banc {
    platform::ScriptedDialogs dialogues;
    std::unique_ptr<FormDemo> f;
    Banc(const TextesDemo& t, ControleDemo& c, const Dossier& d)
    {
        testApp();
        f = std::make_unique<FormDemo>(t, c, dialogues);
        f->sDossierProgramme = d / "";
        f->show();
    }
    QString cellule(int ligne, int c) const
    {
        auto* i = f->MSFlexGrid1->item(ligne - 1, c);
        return i ? i->text() : QString();
    }
    bool trace(const QString& ligne) const
    {
        // Pending log lines are written out before the text is searched.
        f->ecritJournalEnAttente();
        return f->RichTextBox1->toPlainText().contains(ligne);
    }
    // Plays the scenario on one terminal, the window's timer ticked before each repeat of the query.
    // The test is the query's only clock: a tick of the window's own timer in between (its period
    // passes unnoticed on a busy machine) would skip a progress step.
    void joue(demos::TerminalDemo& t, const std::vector<std::pair<std::string, std::string>>& attendu)
    {
        f->Timer1->stop();
        demos::JoueurDemo j(t, servir);
        // The four repeats, each preceded by one tick, carry the query through 25, 50 and 75 % to
        // screen 9.
        j.avantRelance = [this] { f->Timer1_Timer(); };
        j.relancesRequete = 4;
        std::vector<demos::JoueurDemo::Etape> etapes;
        EXPECT_TRUE(j.joue("999", etapes));
        ASSERT_EQ(etapes.size(), attendu.size());
        for (std::size_t i = 0; i < etapes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(etapes[i].quoi, attendu[i].first);
            EXPECT_EQ(etapes[i].reponse.sContent, attendu[i].second);
        }
        for (const std::string& faute : t.faults())
            ADD_FAILURE() << faute;
    }
    void verifieGrilleEtTrace()
    {
        // After the scenario 111 holds 12, and 999 is the seventh article at quantity 1. The
        // disconnection line can arrive later, so it is awaited for up to 10 s.
        EXPECT_EQ(cellule(1, 2), "12");
        EXPECT_EQ(cellule(7, 0), "999");
        EXPECT_EQ(cellule(7, 1), "Ref. Article 7");
        EXPECT_EQ(cellule(7, 2), "1");
        EXPECT_EQ(f->Articles().ArticleCount(), 7);
        // The two spaces come from the signed address, which keeps its sign place.
        EXPECT_TRUE(trace("Reader #  5 is connected."));
        EXPECT_TRUE(QTest::qWaitFor([&] { return trace("Reader #  5 is not connected."); }, 10000));
    }
    void capture(const char* nom)
    {
        if (const char* dossier = std::getenv("RAVLIN_SCREENSHOT_DIR")) {
            EXPECT_TRUE(f->grab().save(QString::fromStdString((fs::path(dossier) / nom).string())));
        }
    }
};

TEST(BoutEnBout, RadioDemoPlaysTheScenarioThroughASimulatedBaseStation)
{
    Dossier d;
    d.copie("DemoK43_eng.ecr");
    d.copie("DemoK43.kvt");
    // The control loads the library beside the program: the one whose line the station serves.
    ASSERT_TRUE(ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH));
    BaseStationSim sim(SimLine::Served);
    sim.serve(1);
    sim.addStation(1);
    ReferenceScreens r;
    // The reference frames come from the same file the control opens.
    ASSERT_TRUE(r.load(d / "DemoK43_eng.ecr", 100));

    AdaptateurKorvanet controle;
    Banc b(TextesDemo::kKorvanet, controle, d);
    b.f->cmdStartEnglish_Click();
    // Status 1 means the control started; on failure the log text explains why.
    ASSERT_EQ(controle.Status(), 1) << b.f->RichTextBox1->toPlainText().toStdString();
    // No dialog box means OpenRF reported no failure.
    EXPECT_EQ(b.dialogues.questionCount(), 0u);
    // Terminals play only once the simulated station's radio is on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.radioOn(1); }, 10000));

    auto t = demos::terminalKvt(sim, 1, 5, 5);
    // The radio demo's frames use 8 fields, 4 text lines and model 0; the UDP demo below uses 25,
    // 25 and model 4.
    b.joue(*t, attendus(r, 8, 4, 0, "    QUERY ...   "));
    b.verifieGrilleEtTrace();
    EXPECT_TRUE(b.trace("Korvanet COM1 Open Pooling is running"));
    b.capture("DemoRavlinKorvanet.png");
    b.f->cmdStop_Click();
    EXPECT_EQ(controle.Status(), 0);
}

TEST(BoutEnBout, UdpDemoPlaysTheScenarioWithTwoTerminals)
{
    Dossier d;
    d.copie("DemoK54_eng.ecr");
    ReferenceScreens r;
    ASSERT_TRUE(r.load(d / "DemoK54_eng.ecr", 100));

    Adaptateur24 controle;
    Banc b(TextesDemo::k24, controle, d);
    // Port 0 lets the control end on a free port, which PortOuvert then reports.
    b.f->lPortLocal = 0;
    b.f->cmdStartEnglish_Click();
    ASSERT_EQ(controle.Status(), 1) << b.f->RichTextBox1->toPlainText().toStdString();
    const auto port = static_cast<std::uint16_t>(controle.PortOuvert());
    ASSERT_NE(port, 0);

    // Terminal 1, whose stored answer the old timer kept replacing, plays beside terminal 5.
    std::string erreur;
    // Each terminal sends from its own loopback address, as the ini's BindAddress allows.
    auto t5 = demos::terminal24("127.0.0.2", port, 5, erreur);
    auto t1 = demos::terminal24("127.0.0.3", port, 1, erreur);
    ASSERT_TRUE(t5 && t1) << erreur;
    demos::JoueurDemo j1(*t1, servir);
    // Mode 0 connects terminal 1, which then stays on the menu while terminal 5 plays.
    ASSERT_TRUE(j1.echange(0, ""));
    b.joue(*t5, attendus(r, 25, 25, 4, "   QUERY ...    "));
    b.verifieGrilleEtTrace();
    // Terminal 1 ran no query: every tick left its answer alone.
    t1->repeat();
    // The repeat asks again for the stored answer, and the wait lets it arrive before it is read.
    servir(200ms);
    const auto recu = t1->answers();
    ASSERT_FALSE(recu.empty());
    EXPECT_EQ(recu.back().sContent, r.frame(1, 25));
    b.capture("DemoRavlin24.png");
    b.f->cmdStop_Click();
    EXPECT_EQ(controle.Status(), 0);
}

// What the simulator programs run: terminals on their own threads playing a round each, while
// the window serves its control (its timer quickened so the query ends within a repeat).
void joueEnBoucle(Banc& b, std::vector<std::unique_ptr<demos::TerminalDemo>>& terminaux,
                  const std::function<bool()>& pret)
{
    // A 100 ms period lets the query's five ticks pass within one repeat.
    b.f->Timer1->setInterval(100);
    // -1 means the round is still running; the thread stores its failure count there.
    std::atomic<int> echecs{-1};
    std::thread jeu([&] { echecs = demos::JoueEnBoucle(terminaux, pret, 1); });
    // Waiting through Qt keeps the window serving while the thread plays, for up to two minutes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return echecs >= 0; }, 120000));
    jeu.join();
    EXPECT_EQ(echecs, 0);
    for (const auto& t : terminaux) {
        // Each terminal counts code 9100 plus its address (terminal 2 counts 9102), which must
        // appear on exactly one grid row with quantity 1.
        const QString code = QString::number(9100 + t->address());
        const auto trouve = b.f->MSFlexGrid1->findItems(code, Qt::MatchExactly);
        ASSERT_EQ(trouve.size(), 1) << code.toStdString();
        EXPECT_EQ(b.cellule(trouve[0]->row() + 1, 2), "1");
    }
}

TEST(BoutEnBout, SimulatorLoopsPlayARoundOnEachDemo)
{
    {
        Dossier d;
        d.copie("DemoK43.ecr");
        d.copie("DemoK43.kvt");
        BaseStationSim sim(SimLine::Served);
        sim.serve(1);
        sim.addStation(1);
        AdaptateurKorvanet controle;
        Banc b(TextesDemo::kKorvanet, controle, d);
        b.f->cmdStartFrench_Click();
        ASSERT_EQ(controle.Status(), 1);
        std::vector<std::unique_ptr<demos::TerminalDemo>> terminaux;
        for (int16_t a : {1, 2})
            terminaux.push_back(demos::terminalKvt(sim, 1, a, a));
        joueEnBoucle(b, terminaux, [&] { return sim.radioOn(1); });
        EXPECT_TRUE(b.trace(QString::fromUtf8("Connection du lecteur :  2")));
    }
    Dossier d;
    d.copie("DemoK54.ecr");
    Adaptateur24 controle;
    Banc b(TextesDemo::k24, controle, d);
    b.f->lPortLocal = 0;
    b.f->cmdStartFrench_Click();
    ASSERT_EQ(controle.Status(), 1);
    std::vector<std::unique_ptr<demos::TerminalDemo>> terminaux;
    std::string erreur;
    for (int16_t a : {1, 2})
        terminaux.push_back(
            demos::terminal24("127.0.0." + std::to_string(1 + a), static_cast<uint16_t>(controle.PortOuvert()), a, erreur));
    ASSERT_TRUE(terminaux[0] && terminaux[1]) << erreur;
    joueEnBoucle(b, terminaux, [] { return true; });
    EXPECT_TRUE(b.trace(QString::fromUtf8("Déconnexion du lecteur :  1")));
}

// A terminal whose host never answers, as after the demo closed under a running simulator.
class TerminalMuet : public demos::TerminalDemo {
public:
    std::int16_t address() const override { return 1; }
    void send(int, const std::string&) override {}
    void repeat() override {}
    std::vector<runtime::tMessage> answers() override { return {}; }
    std::int16_t synchro() const override { return 1; }
    void setScreen(std::int16_t) override {}
};

TEST(BoutEnBout, StoppedPlayerGivesUpWithoutWaiting)
{
    TerminalMuet t;
    int attentes = 0;
    demos::JoueurDemo j(t, [&](std::chrono::milliseconds) { ++attentes; });
    // arrete says stop at once, so joue must fail before any wait, and the counted waits stay at
    // 0.
    j.arrete = [] { return true; };
    std::vector<demos::JoueurDemo::Etape> etapes;
    EXPECT_FALSE(j.joue("9101", etapes));
    EXPECT_EQ(attentes, 0);
}

struct Echec {
    bool francais;
    std::function<void(const Dossier&)> prepare;
    const char* texte;
};

void verifieEchecs(const TextesDemo& textes, const std::function<std::unique_ptr<ControleDemo>()>& fabrique,
                   const std::vector<Echec>& cas, int32_t port = 0)
{
    // Each case prepares a fresh folder, starts in its language and answers OK. It expects exactly
    // one box with the given text and the control left at status 0.
    for (const Echec& c : cas) {
        SCOPED_TRACE(c.texte);
        Dossier d;
        c.prepare(d);
        auto controle = fabrique();
        Banc b(textes, *controle, d);
        b.f->lPortLocal = port;
        b.dialogues.answer(platform::MsgAnswer::Ok);
        c.francais ? b.f->cmdStartFrench_Click() : b.f->cmdStartEnglish_Click();
        ASSERT_EQ(b.dialogues.questionCount(), 1u);
        EXPECT_EQ(b.dialogues.lastQuestion().text, QString::fromUtf8(c.texte));
        EXPECT_EQ(controle->Status(), 0);
    }
}

// A valid screen file of the model at file version 6, which the tests expect the controls to
// refuse with result 2.
std::string version6(int modele) { return ecr::buildFile(ecr::runtimeScreens(modele, 1), 6); }

TEST(BoutEnBout, RadioDemoFailureBoxesFromRealFilesAndLines)
{
    ::setenv("RAVLIN_COM1", "/nonexistent/ravlin-line", 1);
    auto kvt = [](const Dossier& d) { d.copie("DemoK43.kvt"); };
    verifieEchecs(TextesDemo::kKorvanet, [] { return std::make_unique<AdaptateurKorvanet>(); },
                  {
                      {false, kvt, "Error OpenRF No 1: Can't open the file !!"},
                      {true, [&](const Dossier& d) { kvt(d); d.ecrit("DemoK43.ecr", version6(3)); },
                       "Erreur OpenRF No 2: Le fichier ECR n'est pas compatible avec cet ActiveX !!!"},
                      {false, [&](const Dossier& d) { kvt(d); d.ecrit("DemoK43_eng.ecr", "not a screen file\r\n"); },
                       "Error OpenRF No 5: This is not an ECR file !!!"},
                      {false, [&](const Dossier& d) { kvt(d); d.copie("DemoK54_eng.ecr", "DemoK43_eng.ecr"); },
                       "Error OpenRF No 9: The reader configured in the ECR file is not compatible with this "
                       "ActiveX !!!"},
                      {true, [](const Dossier& d) { d.copie("DemoK43.ecr"); d.ecrit("DemoK43.kvt", "[General]\r\nx=1\r\n"); },
                       "Erreur OpenRF No 7: "},
                      {true, [&](const Dossier& d) { kvt(d); d.copie("DemoK43.ecr"); }, "Erreur OpenRF No 3: "},
                  });
}

TEST(BoutEnBout, UdpDemoFailureBoxesFromRealFilesAndAPortInUse)
{
    // Holding a port makes the control's socket setup fail with result 3 when it is given that
    // port.
    platform::UdpEndpoint occupe;
    ASSERT_TRUE(occupe.open("127.0.0.1", 0).ok());
    verifieEchecs(TextesDemo::k24, [] { return std::make_unique<Adaptateur24>(); },
                  {
                      {true, [](const Dossier&) {}, "Erreur OpenRF No 1: Impossible d'ouvrir le fichier !!"},
                      {false, [](const Dossier& d) { d.ecrit("DemoK54_eng.ecr", version6(4)); },
                       "Error OpenRF # 2: The ECR file is not compatible with this ActiveX !!!"},
                      {false, [](const Dossier& d) { d.ecrit("DemoK54_eng.ecr", "not a screen file\r\n"); },
                       "Error OpenRF # 5: This is not a ECR file !!!"},
                      {true, [](const Dossier& d) { d.copie("DemoK43.ecr", "DemoK54.ecr"); },
                       "Erreur OpenRF No 9: Le Terminal configuré dans le fichier ECR n'est pas compatible avec "
                       "cette ActiveX !!!"},
                      {false, [](const Dossier& d) { d.copie("DemoK54_eng.ecr"); },
                       "Error OpenRF # 3: Error while setting up the Socket !!!"},
                  },
                  occupe.localPort());
}

}  // namespace
