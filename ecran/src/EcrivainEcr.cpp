/*
 * Builds fixed-length .ecr records, one per screen, and writes them through an atomic file. ecrit
 * drives both versions: it checks the count, sets nombre_ for the record headers, then for each
 * screen n from 1 calls the chosen Enregistrement member and appends the result. Each
 * Enregistrement member fills a zeroed Tampon with little-endian integers and blank-filled texts
 * at fixed offsets. Progress calls and the event pass run before each record, and the file takes
 * its final name only after the last record.
 */
#include "ecran/EcrivainEcr.h"

#include "platform/files/AtomicFile.h"

#include <exception>

namespace ravlin::ecran {
namespace {
// Every write goes through at(), so an offset past the record's end throws std::out_of_range,
// which ecrit turns into its error text.
class Tampon {
public:
    explicit Tampon(size_t longueur) : octets_(longueur, '\0') {}
    void i16(size_t offset, int32_t v)
    {
        // Keeps the low 16 bits: 70000 is stored as 4464 (0x1170), as bytes 0x70 0x11.
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        octets_.at(offset) = static_cast<char>(u & 0xFF);
        octets_.at(offset + 1) = static_cast<char>(u >> 8);
    }
    void i32(size_t offset, int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (size_t k = 0; k < 4; ++k)
            octets_.at(offset + k) = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    // Left-aligned, blank-filled, cut at the width.
    void texte(size_t offset, size_t largeur, const std::string& t)
    {
        // A short text leaves blanks and a long one is cut: "ABCDEF" in width 4 gives "ABCD".
        for (size_t k = 0; k < largeur; ++k)
            octets_.at(offset + k) = k < t.size() ? t[k] : ' ';
    }
    void entete(char marqueur, int version, int count)
    {
        octets_.at(0) = marqueur;
        i16(1, version);
        i16(3, count);
    }
    std::string& octets() { return octets_; }

private:
    std::string octets_;
};

// Slots of the version-10 key tables for the 25 keys in key order.
constexpr int kCasesV10[cTouches::kNbTouches] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  13, 14, 15,
                                                 16, 17, 18, 19, 20, 21, 25, 26, 27, 28, 29, 30};

// 46 bytes shared by both versions; the six bar-code settings take four bytes each, at base + 6 to
// base + 29.
void saisieCommune(Tampon& t, size_t base, cActivationSaisie& a)
{
    t.i16(base + 0, a.iLaser);
    t.i32(base + 2, a.lClavier);
    for (int n = 1; n <= 6; ++n)
        t.i32(base + 6 + 4 * static_cast<size_t>(n - 1), a.codesBarresPossible(n));
    t.i16(base + 30, a.GetX());
    t.i16(base + 32, a.GetY());
    t.i16(base + 34, a.iMinimum);
    t.i16(base + 36, a.iMaximum);
    t.i16(base + 38, a.iSecret);
    t.i16(base + 40, a.iSaisieMasseStandard);
    t.i16(base + 42, a.iShift);
    t.i16(base + 44, a.iPoint);
}

// Each line takes 94 bytes in version 10 (14 + 80) and 30 in version 9 (14 + 16); bytes base + 4
// and base + 5 stay zero.
void affichage(Tampon& t, size_t base, cAffichage& a, size_t largeurTexte)
{
    t.i16(base + 0, a.GetX());
    t.i16(base + 2, a.GetY());
    t.i32(base + 6, a.lTypeTexte);
    t.i32(base + 10, a.lFont);
    t.texte(base + 14, largeurTexte, a.sTexte);
}

void champ(Tampon& t, size_t base, cChamps& c)
{
    t.i16(base + 0, c.GetX());
    t.i16(base + 2, c.GetY());
    t.i16(base + 4, c.GetLongueur());
}

void graphe(Tampon& t, size_t base, PointEcr p, const std::array<std::int32_t, 4>& etendue)
{
    t.i32(base, p.X);
    t.i32(base + 4, p.Y);
    for (size_t k = 0; k < 4; ++k)
        t.i32(base + 8 + 4 * k, etendue[k]);
}
}  // namespace

EcrivainEcr::EcrivainEcr(std::span<const std::shared_ptr<cEcran>> ecrans, const GrapheEcr& graphe)
    : ecrans_(ecrans), graphe_(graphe)
{
}

// An index outside the span or an empty slot gets a fresh screen that replaces vide_, so the
// returned reference lasts only until the next call; n = 0 wraps to a huge index and takes this
// path.
cEcran& EcrivainEcr::ecran(int n)
{
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < ecrans_.size() && ecrans_[i])
        return *ecrans_[i];
    // An empty slot holds a screen that was never made: written as a new one.
    vide_ = std::make_shared<cEcran>();
    return *vide_;
}

PointEcr EcrivainEcr::position(int n) const
{
    const auto i = static_cast<std::size_t>(n - 1);
    return i < graphe_.positions.size() ? graphe_.positions[i] : PointEcr{};
}

std::string EcrivainEcr::EnregistrementV10(int n)
{
    Tampon t(kLongueurV10);
    cEcran& e = ecran(n);
    t.entete('#', 10, nombre_);
    t.i16(5, e.iEffacement);
    t.i32(7, e.lBeep);
    t.i16(15, e.iTypelecteur);
    t.i16(17, e.lFont);
    t.i16(19, e.iNbLigne);
    t.i16(21, e.iNbColonne);
    // Reading a part through the accessor creates it in the caller's screen when it is empty.
    cActivationSaisie& a = *e.MonActivationSaisie();
    saisieCommune(t, 23, a);
    t.i16(23 + 46, a.lTypeTexte);
    t.i16(23 + 48, a.lFont);
    t.texte(23 + 50, 1, a.sDefautChar);
    t.i16(23 + 51, a.iSaisieMasseRapide);
    t.i32(23 + 53, a.lEcranSuivantSaisieInterne);
    t.texte(23 + 57, 32, a.sDefaut);
    for (int k = 1; k <= 25; ++k)
        affichage(t, 112 + 94 * static_cast<size_t>(k - 1), *e.MonAffichage(k), 80);
    for (int k = 1; k <= 25; ++k)
        champ(t, 2462 + 6 * static_cast<size_t>(k - 1), *e.MonChamps(k));
    cTouches& touches = *e.MesTouches();
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        t.i16(2612 + 2 * static_cast<size_t>(kCasesV10[k]), touches.flag(k));
        t.i16(2674 + 2 * static_cast<size_t>(kCasesV10[k]), touches.target(k));
    }
    graphe(t, 2736, position(n), graphe_.etendueBoite);
    return std::move(t.octets());
}

// Layout: header and screen fields 0..14, input 15..98, eight line slots 99..338, eight field
// slots 339..386, flags 387..436 and targets 437..486 in key order, chart 487..510.
std::string EcrivainEcr::EnregistrementV9(int n)
{
    Tampon t(kLongueurV9);
    cEcran& e = ecran(n);
    t.entete('@', 9, nombre_);
    t.i16(5, e.iEffacement);
    t.i32(7, e.lBeep);
    cActivationSaisie& a = *e.MonActivationSaisie();
    saisieCommune(t, 15, a);
    t.i16(15 + 46, a.iSaisieMasseRapide);
    t.i32(15 + 48, a.lEcranSuivantSaisieInterne);
    t.texte(15 + 52, 32, a.sDefaut);
    // Lines and fields 5 to 8 have room in the record but stay zero.
    for (int k = 1; k <= 4; ++k)
        affichage(t, 99 + 30 * static_cast<size_t>(k - 1), *e.MonAffichage(k), 16);
    for (int k = 1; k <= 4; ++k)
        champ(t, 339 + 6 * static_cast<size_t>(k - 1), *e.MonChamps(k));
    cTouches& touches = *e.MesTouches();
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        t.i16(387 + 2 * static_cast<size_t>(k), touches.flag(k));
        t.i16(437 + 2 * static_cast<size_t>(k), touches.target(k));
    }
    graphe(t, 487, position(n), graphe_.etendueBoite);
    return std::move(t.octets());
}

bool EcrivainEcr::EnregistrerEcrV10(const std::string& chemin, int count, bool quiet)
{
    return ecrit(chemin, count, quiet, kLongueurV10, &EcrivainEcr::EnregistrementV10);
}

bool EcrivainEcr::EnregistrerEcrV9(const std::string& chemin, int count, bool quiet)
{
    return ecrit(chemin, count, quiet, kLongueurV9, &EcrivainEcr::EnregistrementV9);
}

bool EcrivainEcr::ecrit(const std::string& chemin, int count, bool quiet, int longueur,
                        std::string (EcrivainEcr::*enregistrement)(int))
{
    erreur_.clear();
    // A count of 0 passes this check and commits a file with no records.
    if (count < 0 || count > kEcransMax || static_cast<std::size_t>(count) > ecrans_.size()) {
        erreur_ = "screen count out of range";
        return false;
    }
    // Every record's header gives the number of records the file holds.
    nombre_ = count;
    IProgression* progression = quiet ? nullptr : progression_;
    // Hides the window on every return and on an exception, including the early return when open
    // fails before Affiche was called.
    struct Masque {
        IProgression* p;
        ~Masque()
        {
            if (p)
                p->Masque();
        }
    } masque{progression};
    platform::AtomicFile fichier;
    if (!fichier.open(chemin)) {
        erreur_ = fichier.error();
        return false;
    }
    if (progression)
        progression->Affiche(count);
    try {
        for (int n = 1; n <= count; ++n) {
            if (progression)
                progression->Valeur(n);
            if (passe_)
                passe_();
            const std::string record = (this->*enregistrement)(n);
            // A record whose size differs from the version's length is never written.
            if (static_cast<int>(record.size()) != longueur || !fichier.write(record)) {
                erreur_ = fichier.error().empty() ? "record length" : fichier.error();
                return false;
            }
        }
    } catch (const std::exception& ex) {
        // Any std::exception, such as Tampon's std::out_of_range, ends the write with its message,
        // and the file is not committed.
        erreur_ = ex.what();
        return false;
    }
    // Only here does the new file take its final name.
    if (!fichier.commit()) {
        erreur_ = fichier.error();
        return false;
    }
    return true;
}

}  // namespace ravlin::ecran
