/*
 * Tests the screen-file writer by filling 100 screens so that every member holds a value of its
 * own, writing them as version 10 or 9, then reading the file back through cStockage or probing
 * its bytes. Each screen takes one record, 2760 bytes in version 10 and 511 in version 9, and each
 * record opens with a marker, the version and the screen count. The writer reads the fixture's
 * screens and chart when it writes, so changes a test makes after SetUp reach the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ecran/EcrivainEcr.h"
#include "ecran/cEcran.h"
#include "ecran/cStockage.h"
#include "files/SafeWriteCases.h"
#include "kvt/DossierTemporaire.h"

using namespace ravlin::ecran;
using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::LitOctets;

namespace {
// A signed little-endian 16-bit read, so bytes 0xFE 0xFF give -2; at() throws if the file is
// shorter than expected.
int LitI16(const std::string& o, size_t offset)
{
    return static_cast<int16_t>(static_cast<uint8_t>(o.at(offset)) | (static_cast<uint8_t>(o.at(offset + 1)) << 8));
}

int32_t LitI32(const std::string& o, size_t offset)
{
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(o.at(offset + k))) << (8 * k);
    return static_cast<int32_t>(v);
}

// The screens and chart values of a document, as the designer hands them to the writer.
struct Document {
    // 100 empty slots; a screen exists only once Ecran asks for it, with screens numbered from 1.
    std::vector<std::shared_ptr<cEcran>> ecrans = std::vector<std::shared_ptr<cEcran>>(100);
    cEcran& Ecran(int n)
    {
        auto& e = ecrans.at(static_cast<size_t>(n - 1));
        if (!e)
            e = std::make_shared<cEcran>();
        return *e;
    }
};

// A document where every member of every screen holds a value of its own.
void remplit(Document& etat, GrapheEcr& g)
{
    // The box extent is repeated after each screen's position in the file, as slots 2 to 5 of its
    // six chart values.
    g.etendueBoite = {50, 51, 25, 20};
    g.positions.resize(100);
    for (int n = 1; n <= 100; ++n) {
        cEcran& e = etat.Ecran(n);
        e.iEffacement = static_cast<int16_t>(n % 2);
        // Values above 65535 fail if stored in 16 bits; lClavier below gets the same treatment.
        e.lBeep = 100000 + n;
        e.iTypelecteur = static_cast<int16_t>(1 + n % 8);
        e.lFont = static_cast<int16_t>(n % 3);
        e.iNbLigne = 20;
        e.iNbColonne = 24;
        auto& a = *e.MonActivationSaisie();
        a.iLaser = static_cast<int16_t>(n % 2);
        a.lClavier = 70000 + n;
        for (int k = 1; k <= 6; ++k)
            a.codesBarresPossible(k) = static_cast<uint8_t>(k == 6 ? 255 : 32 + n + k);
        a.SetX(n % 16);
        a.SetY(n % 4);
        a.iMinimum = 1;
        a.iMaximum = static_cast<int16_t>(n % 12);
        a.iSecret = 1;
        a.iSaisieMasseStandard = 2;
        a.iSaisieMasseRapide = 1;
        a.iShift = 1;
        a.iPoint = 0;
        a.lTypeTexte = 3;
        a.lFont = 2;
        a.sDefautChar = "*";
        a.lEcranSuivantSaisieInterne = 100 - n;
        a.sDefaut = "def" + std::to_string(n);
        for (int k = 1; k <= 25; ++k) {
            auto& l = *e.MonAffichage(k);
            // Texts longer than 16 bytes, with non-ASCII bytes, check both the version 9 cut to 16
            // and byte-exact storage.
            l.sTexte = "E" + std::to_string(n) + "-L" + std::to_string(k) + "-\xE9t\xE9-texte-long";
            l.SetX(k % 5);
            // Negative values check that the sign survives.
            l.lTypeTexte = static_cast<int16_t>(-k);
            l.lFont = static_cast<int16_t>(k);
            auto& c = *e.MonChamps(k);
            c.SetX(k % 7);
            c.SetLongueur(k);
            // Field text is not part of the file, so it must read back empty.
            c.sTexte = "valeur jamais ecrite";
        }
        auto& t = *e.MesTouches();
        for (int k = 0; k < cTouches::kNbTouches; ++k) {
            t.setFlag(k, static_cast<int16_t>((n + k) % 2));
            // Targets span 0 to 100, and flags alternate across screens and keys.
            t.setTarget(k, static_cast<int16_t>((n + k) % 101));
        }
        g.positions[static_cast<size_t>(n - 1)] = {1000 + n, -n};
    }
}

// Reads a file into 100 screen slots and 600 chart values, six per screen, and keeps each library
// message for checking.
struct Relu {
    std::array<std::shared_ptr<cEcran>, 100> ecrans{};
    std::array<int32_t, 600> graphe{};
    std::vector<std::string> messages;
    int32_t resultat = 0;

    explicit Relu(const std::string& chemin)
    {
        cStockage lecteur([this](const LibraryMessage& m) { messages.push_back(m.text); });
        resultat = lecteur.LireFichier(chemin, ecrans, graphe);
    }
};

struct Ecrivain : ::testing::Test {
    DossierTemporaire dossier;
    Document etat;
    GrapheEcr graphe;
    // Declared after etat and graphe because it is built from them, and members are constructed in
    // declaration order.
    EcrivainEcr ecrivain{etat.ecrans, graphe};
    void SetUp() override { remplit(etat, graphe); }
};
}

TEST_F(Ecrivain, Version10RoundTripMemberByMember)
{
    const auto chemin = dossier / "doc.ecr";
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(chemin, 100, true)) << ecrivain.Erreur();
    // 100 records of 2760 bytes.
    EXPECT_EQ(std::filesystem::file_size(chemin), 276000u);
    Relu r(chemin);
    ASSERT_EQ(r.resultat, 1);
    EXPECT_TRUE(r.messages.empty());
    for (int n = 1; n <= 100; ++n) {
        cEcran& e = etat.Ecran(n);
        cEcran& l = *r.ecrans[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(n);
        EXPECT_EQ(l.iEffacement, e.iEffacement);
        EXPECT_EQ(l.lBeep, e.lBeep);
        EXPECT_EQ(l.iTypelecteur, e.iTypelecteur);
        EXPECT_EQ(l.lFont, e.lFont);
        EXPECT_EQ(l.iNbLigne, e.iNbLigne);
        EXPECT_EQ(l.iNbColonne, e.iNbColonne);
        auto& a = *e.MonActivationSaisie();
        auto& b = *l.MonActivationSaisie();
        EXPECT_EQ(b.iLaser, a.iLaser);
        EXPECT_EQ(b.lClavier, a.lClavier);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(b.codesBarresPossible(k), a.codesBarresPossible(k));
        EXPECT_EQ(b.GetX(), a.GetX());
        EXPECT_EQ(b.GetY(), a.GetY());
        EXPECT_EQ(b.iMinimum, a.iMinimum);
        EXPECT_EQ(b.iMaximum, a.iMaximum);
        EXPECT_EQ(b.iSecret, a.iSecret);
        EXPECT_EQ(b.iSaisieMasseStandard, a.iSaisieMasseStandard);
        EXPECT_EQ(b.iSaisieMasseRapide, a.iSaisieMasseRapide);
        EXPECT_EQ(b.iShift, a.iShift);
        EXPECT_EQ(b.iPoint, a.iPoint);
        EXPECT_EQ(b.lTypeTexte, a.lTypeTexte);
        EXPECT_EQ(b.lFont, a.lFont);
        EXPECT_EQ(b.sDefautChar, a.sDefautChar);
        EXPECT_EQ(b.lEcranSuivantSaisieInterne, a.lEcranSuivantSaisieInterne);
        EXPECT_EQ(b.sDefaut, a.sDefaut);
        for (int k = 1; k <= 25; ++k) {
            EXPECT_EQ(l.MonAffichage(k)->sTexte, e.MonAffichage(k)->sTexte);
            EXPECT_EQ(l.MonAffichage(k)->GetX(), e.MonAffichage(k)->GetX());
            EXPECT_EQ(l.MonAffichage(k)->GetY(), e.MonAffichage(k)->GetY());
            EXPECT_EQ(l.MonAffichage(k)->lTypeTexte, e.MonAffichage(k)->lTypeTexte);
            EXPECT_EQ(l.MonAffichage(k)->lFont, e.MonAffichage(k)->lFont);
            EXPECT_EQ(l.MonChamps(k)->GetX(), e.MonChamps(k)->GetX());
            EXPECT_EQ(l.MonChamps(k)->GetY(), e.MonChamps(k)->GetY());
            EXPECT_EQ(l.MonChamps(k)->GetLongueur(), e.MonChamps(k)->GetLongueur());
            EXPECT_EQ(l.MonChamps(k)->sTexte, "");
        }
        for (int k = 0; k < cTouches::kNbTouches; ++k) {
            EXPECT_EQ(l.MesTouches()->flag(k), e.MesTouches()->flag(k));
            EXPECT_EQ(l.MesTouches()->target(k), e.MesTouches()->target(k));
        }
        // Six chart values per screen: the x and y of its position, then the four box values.
        const size_t i = 6 * static_cast<size_t>(n - 1);
        EXPECT_EQ(r.graphe[i], 1000 + n);
        EXPECT_EQ(r.graphe[i + 1], -n);
        EXPECT_EQ((std::array<int32_t, 4>{r.graphe[i + 2], r.graphe[i + 3], r.graphe[i + 4], r.graphe[i + 5]}),
                  graphe.etendueBoite);
    }
}

TEST_F(Ecrivain, Version10ByteOffsets)
{
    const auto chemin = dossier / "doc.ecr";
    etat.Ecran(2).MonAffichage(1)->sTexte = std::string(90, 'x');
    etat.Ecran(2).MonActivationSaisie()->sDefaut = "";
    etat.Ecran(2).MonActivationSaisie()->sDefautChar = "";
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(chemin, 100, true));
    const std::string o = LitOctets(chemin);
    const size_t r = 2760;  // record 2
    EXPECT_EQ(o[r], '#');
    EXPECT_EQ(LitI16(o, r + 1), 10);
    // Every record repeats the version at +1 and the screen count at +3; the last record, at
    // 2760*99, carries 100 too.
    EXPECT_EQ(LitI16(o, r + 3), 100);
    EXPECT_EQ(LitI16(o, 2760 * 99 + 3), 100);
    EXPECT_EQ(LitI32(o, r + 7), 100002);
    EXPECT_EQ(LitI32(o, r + 11), 0);                 // reserved
    EXPECT_EQ(LitI16(o, r + 15), 3);                 // model code
    EXPECT_EQ(LitI32(o, r + 23 + 2), 70002);         // keyboard
    EXPECT_EQ(LitI32(o, r + 23 + 6 + 20), 255);      // bar-code 6 never -1
    EXPECT_EQ(o.substr(r + 23 + 50, 1), " ");        // empty fill character
    // The empty default text becomes 32 blanks, just as the empty fill character became one blank.
    EXPECT_EQ(o.substr(r + 23 + 57, 32), std::string(32, ' '));
    EXPECT_EQ(o.substr(r + 112 + 14, 80), std::string(80, 'x'));  // cut at 80
    EXPECT_EQ(LitI16(o, r + 112 + 4), 0);                         // reserved of line 1
    EXPECT_EQ(LitI32(o, r + 112 + 94 + 6), -2);                   // line 2 text type, sign kept
    // Fields start at +2462, six bytes each, with the length at +4.
    EXPECT_EQ(LitI16(o, r + 2462 + 6 * 24 + 4), 25);              // field 25 length
    // Two arrays of 31 16-bit slots sit at +2612 and +2674. Slots 10 to 12 and 22 to 24 stay zero,
    // so F1 lands at slot 13 and iMenuSiEntree at slot 30 of the second array.
    for (int s : {10, 11, 12, 22, 23, 24}) {
        EXPECT_EQ(LitI16(o, r + 2612 + 2 * static_cast<size_t>(s)), 0) << s;
        EXPECT_EQ(LitI16(o, r + 2674 + 2 * static_cast<size_t>(s)), 0) << s;
    }
    EXPECT_EQ(LitI16(o, r + 2674 + 2 * 30), etat.Ecran(2).MesTouches()->iMenuSiEntree);
    EXPECT_EQ(LitI16(o, r + 2674 + 2 * 13), etat.Ecran(2).MesTouches()->iMenuSiF1);
    // +2736 holds screen 2's x of 1002, and +2756 holds the last box value, 20; the record ends
    // four bytes later, at 2760.
    EXPECT_EQ(LitI32(o, r + 2736), 1002);
    EXPECT_EQ(LitI32(o, r + 2756), 20);
    // A shorter text is followed by blanks.
    const std::string ligne2 = etat.Ecran(2).MonAffichage(2)->sTexte;
    EXPECT_EQ(o.substr(r + 112 + 94 + 14, 80), ligne2 + std::string(80 - ligne2.size(), ' '));
}

TEST_F(Ecrivain, Version9RoundTripAndItsLosses)
{
    const auto chemin = dossier / "doc9.ecr";
    ASSERT_TRUE(ecrivain.EnregistrerEcrV9(chemin, 100, true));
    EXPECT_EQ(std::filesystem::file_size(chemin), 51100u);
    const std::string o = LitOctets(chemin);
    EXPECT_EQ(o[511], '@');
    EXPECT_EQ(LitI16(o, 511 + 1), 9);
    // Lines and fields 5 to 8 are zero bytes, whatever the screen holds there.
    EXPECT_EQ(o.substr(511 + 99 + 4 * 30, 4 * 30), std::string(120, '\0'));
    // Fields start at +339, six bytes each.
    EXPECT_EQ(o.substr(511 + 339 + 4 * 6, 4 * 6), std::string(24, '\0'));
    // +487 holds the position x and +495 the first box value, 50; these six chart values end the
    // 511-byte record.
    EXPECT_EQ(LitI32(o, 511 + 487), 1002);
    EXPECT_EQ(LitI32(o, 511 + 495), 50);

    Relu r(chemin);
    ASSERT_EQ(r.resultat, 1);
    for (int n = 1; n <= 100; ++n) {
        cEcran& e = etat.Ecran(n);
        cEcran& l = *r.ecrans[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(n);
        EXPECT_EQ(l.lBeep, e.lBeep);
        EXPECT_EQ(l.iTypelecteur, 0);  // no model code in version 9
        auto& a = *e.MonActivationSaisie();
        auto& b = *l.MonActivationSaisie();
        EXPECT_EQ(b.lClavier, a.lClavier);
        EXPECT_EQ(b.iShift, a.iShift);
        EXPECT_EQ(b.lEcranSuivantSaisieInterne, a.lEcranSuivantSaisieInterne);
        EXPECT_EQ(b.sDefaut, a.sDefaut);
        // Where version 9 stores nothing, the cActivationSaisie defaults come back, for both the
        // fill character and the text type.
        EXPECT_EQ(b.sDefautChar, "_");  // not stored
        EXPECT_EQ(b.lTypeTexte, 1);
        for (int k = 1; k <= 4; ++k) {
            // Line texts keep only their first 16 characters.
            EXPECT_EQ(l.MonAffichage(k)->sTexte, e.MonAffichage(k)->sTexte.substr(0, 16));
            EXPECT_EQ(l.MonAffichage(k)->lTypeTexte, e.MonAffichage(k)->lTypeTexte);
            EXPECT_EQ(l.MonChamps(k)->GetLongueur(), e.MonChamps(k)->GetLongueur());
        }
        EXPECT_EQ(l.MonAffichage(5)->sTexte, "");
        for (int k = 0; k < cTouches::kNbTouches; ++k)
            EXPECT_EQ(l.MesTouches()->target(k), e.MesTouches()->target(k));
        EXPECT_EQ(r.graphe[6 * static_cast<size_t>(n - 1)], 1000 + n);
    }
}

namespace {
struct ProgressionEspion : IProgression {
    int maximum = -1, dernier = 0, masques = 0;
    void Affiche(int m) override { maximum = m; }
    void Valeur(int n) override { dernier = n; }
    void Masque() override { ++masques; }
};
}

// A write that is not quiet shows progress with the record count as its maximum, ends on 100 and
// hides once. The event pass runs once per record in both modes, hence 200 after two writes.
TEST_F(Ecrivain, ProgressAndEventPassPerRecord)
{
    ProgressionEspion p;
    int passes = 0;
    ecrivain.setProgression(&p);
    ecrivain.setPasseEvenements([&] { ++passes; });
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(dossier / "a.ecr", 100, false));
    EXPECT_EQ(p.maximum, 100);
    EXPECT_EQ(p.dernier, 100);
    EXPECT_EQ(p.masques, 1);
    EXPECT_EQ(passes, 100);
    ProgressionEspion q;
    ecrivain.setProgression(&q);
    ASSERT_TRUE(ecrivain.EnregistrerEcrV9(dossier / "b.ecr", 100, true));
    EXPECT_EQ(q.maximum, -1);  // a quiet write shows nothing
    EXPECT_EQ(passes, 200);
}

// The event pass throws on the 50th record. The write must then return false with the exception
// text, hide progress, keep the earlier version 10 file byte for byte and leave no other file in
// the folder.
TEST_F(Ecrivain, FailedWriteKeepsThePreviousFile)
{
    const auto chemin = dossier / "garde.ecr";
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(chemin, 100, true));
    const std::string avant = LitOctets(chemin);
    // The event pass fails in the middle of the write.
    ProgressionEspion p;
    ecrivain.setProgression(&p);
    int n = 0;
    ecrivain.setPasseEvenements([&] {
        if (++n == 50)
            throw std::runtime_error("interrompu");
    });
    etat.Ecran(1).lBeep = 9;
    EXPECT_FALSE(ecrivain.EnregistrerEcrV9(chemin, 100, false));
    EXPECT_EQ(ecrivain.Erreur(), "interrompu");
    EXPECT_EQ(p.masques, 1);  // the progress window goes away on failure too
    EXPECT_EQ(LitOctets(chemin), avant);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()), {}), 1);  // no temporary left

    // A folder that does not exist.
    ecrivain.setPasseEvenements({});
    EXPECT_FALSE(ecrivain.EnregistrerEcrV10(dossier / "absent/x.ecr", 100, true));
    EXPECT_FALSE(ecrivain.Erreur().empty());
}

TEST_F(Ecrivain, WritesThroughLinksKeepsModesAndClearsLeftovers)
{
    // Both writers run the same safe-write checks, each in a fresh folder, called through a member
    // pointer.
    for (const auto version : {&EcrivainEcr::EnregistrerEcrV10, &EcrivainEcr::EnregistrerEcrV9}) {
        SCOPED_TRACE(version == &EcrivainEcr::EnregistrerEcrV10 ? "version 10" : "version 9");
        DossierTemporaire d;
        ravlin::testkit::checkSafeWrites(
            d.chemin(), {".ecr", [&](const std::string& p) { return (ecrivain.*version)(p, 100, true); }, {}});
    }
}

TEST_F(Ecrivain, SavingOverALongerFileLeavesNothingOfIt)
{
    const auto chemin = dossier / "long.ecr";
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(chemin, 100, true));
    // A version 9 write over a version 10 file leaves exactly 51100 bytes.
    ASSERT_TRUE(ecrivain.EnregistrerEcrV9(chemin, 100, true));
    EXPECT_EQ(std::filesystem::file_size(chemin), 51100u);
}

TEST_F(Ecrivain, AShorterDocumentReadsBackWhole)
{
    const auto chemin = dossier / "cinq.ecr";
    // With 5 screens, each record's count field says 5, including record 5 at 2760*4.
    ASSERT_TRUE(ecrivain.EnregistrerEcrV10(chemin, 5, true));
    EXPECT_EQ(LitI16(LitOctets(chemin), 2760 * 4 + 3), 5);
    std::vector<std::shared_ptr<cEcran>> ecrans(5);
    std::vector<int32_t> points(30);
    EXPECT_EQ(cStockage().LireFichier(chemin, ecrans, points), cStockage::kLu);
    EXPECT_EQ(ecrans[4]->lBeep, etat.Ecran(5).lBeep);
    // Never more screens than the document holds.
    Document petit;
    petit.ecrans.resize(3);
    EcrivainEcr court{petit.ecrans, graphe};
    // Asking for 4 screens from a list of 3 fails instead of reading past the list.
    EXPECT_FALSE(court.EnregistrerEcrV10(dossier / "x.ecr", 4, true));
}
