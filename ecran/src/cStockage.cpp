/*
 * Reads a screen file into an array of screens and a chart array. LireFichier opens the file once
 * and checks that it is a non-empty regular file whose first byte is '#' or '@'. It takes the
 * version and the screen count from the header and picks the record layout for versions 5 to 10;
 * version 4 is only reported back. litVersion then walks the fixed-size records, filling each
 * screen through remplitEcran and packing the chart values in order. Failures go to the message
 * sink, or to stderr when none is set, and return kEchec.
 */
#include "ecran/cStockage.h"

#include <endian.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "PartiesEcran.h"
#include "Erreurs.h"
#include "platform/text/BasicNumbers.h"
#include "platform/text/CodePage.h"

namespace ravlin::ecran {
namespace {

// Marks a member that a version's record does not carry; each optional member is tested against it
// before it is read.
constexpr int kAbsent = -1;

// Where each member lies in one version's record (offsets in bytes, kAbsent when the version
// does not carry it).
struct Saisie {
    // Offsets are relative to the input block at Disposition::saisie; codes is the first of six
    // 4-byte values.
    int laser, clavier, codes, x, y, minimum, maximum, secret, masseStandard;
    int shift, point, typeTexte, font, defautChar, masseRapide, suivant, defaut;
};

// One version's record: its size, where each section starts, and how many display lines, key slots
// and chart values it holds.
struct Disposition {
    int version;
    std::size_t longueur;
    int typeLecteur;          // model code, screen font, line and column counts follow it
    int saisie;
    Saisie champsSaisie;
    int affichages;
    int nbAffichages;         // display lines (and fields) read
    int tailleAffichage;
    int largeurTexte;
    int champs;
    int drapeaux;
    int cibles;
    bool emplacementsReserves;  // 31 key slots with reserved ones, else 25
    int graphique;
    int nbGraphique;
};

// Versions 5 and 6 use this layout and 7 and 8 the next one. Version 7 adds the next-screen
// number, 9 adds the shift and point switches, and 10 adds type, font and a one-byte default
// character; each addition shifts the offsets after it.
constexpr Saisie kSaisie5 = {0, 2, 6, 30, 32, 34, 36, 38, 40, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 42, kAbsent, 44};
constexpr Saisie kSaisie7 = {0, 2, 6, 30, 32, 34, 36, 38, 40, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 42, 44, 48};
constexpr Saisie kSaisie9 = {0, 2, 6, 30, 32, 34, 36, 38, 40, 42, 44, kAbsent, kAbsent, kAbsent, 46, 48, 52};
constexpr Saisie kSaisie10 = {0, 2, 6, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 51, 53, 57};

// Only version 10 carries the model code and screen size, 25 display lines of 80 characters and
// the 31-slot key blocks; versions 8 and up hold six chart values per record instead of two.
constexpr Disposition kDispositions[] = {
    {5, 483, kAbsent, 11, kSaisie5, 87, 4, 30, 16, 327, 375, 425, false, 475, 2},
    {6, 487, kAbsent, 15, kSaisie5, 91, 4, 30, 16, 331, 379, 429, false, 479, 2},
    {7, 491, kAbsent, 15, kSaisie7, 95, 4, 30, 16, 335, 383, 433, false, 483, 2},
    {8, 507, kAbsent, 15, kSaisie7, 95, 4, 30, 16, 335, 383, 433, false, 483, 6},
    {9, 511, kAbsent, 15, kSaisie9, 99, 4, 30, 16, 339, 387, 437, false, 487, 6},
    {10, 2760, 15, 23, kSaisie10, 112, 25, 94, 80, 2462, 2612, 2674, true, 2736, 6},
};

// Searches the six entries in turn; an unknown version gives nullptr.
const Disposition* disposition(int version) {
    for (const auto& d : kDispositions) {
        if (d.version == version) return &d;
    }
    return nullptr;
}

// Byte offset of each key's slot within a block: 25 slots in key order, or 31 slots where
// 10-12 and 22-24 are reserved (version 10).
constexpr int kEmplacements25[25] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                                     26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48};
// Example: key 10 sits at byte 26 in the 31-slot block but at byte 20 in the 25-slot block,
// because bytes 20 to 25 are reserved slots there.
constexpr int kEmplacements31[25] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 26, 28, 30,
                                     32, 34, 36, 38, 40, 42, 50, 52, 54, 56, 58, 60};

// Key members in key order, as the records hold them.
using Membre = std::int16_t cTouches::*;
// Pointers to members let one loop fill all 25 keys; this table, kCibles and the slot tables must
// keep the same key order, index for index.
constexpr Membre kDrapeaux[cTouches::kNbTouches] = {
    &cTouches::i0, &cTouches::i1, &cTouches::i2, &cTouches::i3, &cTouches::i4, &cTouches::i5, &cTouches::i6,
    &cTouches::i7, &cTouches::i8, &cTouches::i9, &cTouches::iF1, &cTouches::iF2, &cTouches::iF3, &cTouches::iF4,
    &cTouches::iF5, &cTouches::iF6, &cTouches::iF7, &cTouches::iF8, &cTouches::iF9, &cTouches::iFlecheGauche,
    &cTouches::iFlecheDroite, &cTouches::iFlecheHaut, &cTouches::iFlecheBas, &cTouches::iEsc, &cTouches::iEntree};
constexpr Membre kCibles[cTouches::kNbTouches] = {
    &cTouches::iMenuSi0, &cTouches::iMenuSi1, &cTouches::iMenuSi2, &cTouches::iMenuSi3, &cTouches::iMenuSi4,
    &cTouches::iMenuSi5, &cTouches::iMenuSi6, &cTouches::iMenuSi7, &cTouches::iMenuSi8, &cTouches::iMenuSi9,
    &cTouches::iMenuSiF1, &cTouches::iMenuSiF2, &cTouches::iMenuSiF3, &cTouches::iMenuSiF4, &cTouches::iMenuSiF5,
    &cTouches::iMenuSiF6, &cTouches::iMenuSiF7, &cTouches::iMenuSiF8, &cTouches::iMenuSiF9,
    &cTouches::iMenuSiFlecheGauche, &cTouches::iMenuSiFlecheDroite, &cTouches::iMenuSiFlecheHaut,
    &cTouches::iMenuSiFlecheBas, &cTouches::iMenuSiESC, &cTouches::iMenuSiEntree};

// Caught as std::exception in LireFichier, which puts the routine name before its message.
class ErreurLecture : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Most of a stored text is padding, so the blanks at its end are skipped 16 at a time.
std::size_t longueurSansBlancsFinaux(const char* debut, std::size_t n) {
#if defined(__SSE2__)
    const __m128i blancs = _mm_set1_epi8(' ');
    while (n >= 16) {
        const __m128i seize = _mm_loadu_si128(reinterpret_cast<const __m128i*>(debut + n - 16));
        // movemask gives one bit per byte equal to a blank; inverting it and keeping 16 bits
        // leaves one bit per non-blank byte.
        const unsigned nonBlancs = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(seize, blancs))) & 0xFFFFu;
        // The highest set bit is the last non-blank byte. For example, if only the first 3 of the
        // 16 bytes are non-blank, nonBlancs is 0x0007, clz gives 29, and the length is n - 16 + 3.
        if (nonBlancs != 0) return n - 16 + static_cast<std::size_t>(32 - __builtin_clz(nonBlancs));
        n -= 16;
    }
#endif
    while (n > 0 && debut[n - 1] == ' ') --n;
    return n;
}

class Enregistrement {
public:
    // A read-only view of one record; offsets are not checked, so callers stay within the record
    // length that Source.octets guaranteed.
    explicit Enregistrement(const unsigned char* p) : p_(p) {}
    // Little-endian fields at any offset: no alignment in the records.
    std::int16_t i16(int off) const {
        std::uint16_t v;
        std::memcpy(&v, p_ + off, sizeof v);
        // le16toh gives the same value on any host byte order.
        return static_cast<std::int16_t>(le16toh(v));
    }
    std::int32_t i32(int off) const {
        std::uint32_t v;
        std::memcpy(&v, p_ + off, sizeof v);
        return static_cast<std::int32_t>(le32toh(v));
    }
    // A stored text less its trailing blanks, into the member's own buffer.
    void texte(int off, int largeur, std::string& dest) const {
        const char* debut = reinterpret_cast<const char*>(p_ + off);
        // A text made only of blanks becomes empty.
        dest.assign(debut, longueurSansBlancsFinaux(debut, static_cast<std::size_t>(largeur)));
    }
    unsigned char octet(int off) const { return p_[off]; }

private:
    const unsigned char* p_;
};

// The file's bytes, read in as few calls as possible: one for any file up to kBloc bytes, so a
// 100-screen file costs one read. Larger files are read a block at a time, records in order.
class Source {
public:
    static constexpr std::size_t kBloc = std::size_t{1} << 20;

    Source(int fd, std::uint64_t taille) : fd_(fd), taille_(taille) {}

    // Fills the buffer from byte `debut` of the file with up to kBloc bytes (fewer at its end).
    // Returns the bytes now held; a read error throws.
    std::size_t charge(std::uint64_t debut) {
        // A start at or past the end leaves nothing to read.
        const std::uint64_t reste = taille_ > debut ? taille_ - debut : 0;
        const auto voulu = static_cast<std::size_t>(std::min<std::uint64_t>(reste, kBloc));
        // The buffer only grows, so one allocation serves every later load of the same size or
        // smaller.
        if (voulu > capacite_) {
            tampon_.reset(new unsigned char[voulu]);
            capacite_ = voulu;
        }
        std::size_t lus = 0;
        while (lus < voulu) {
            const ssize_t r = ::pread(fd_, tampon_.get() + lus, voulu - lus, static_cast<off_t>(debut + lus));
            if (r < 0) {
                if (errno == EINTR) continue;
                throw ErreurLecture(descriptionErrno(errno));
            }
            // A short read ends the loop; octets then reports the missing bytes as an early end of
            // file.
            if (r == 0) break;  // the file shrank since it was measured
            lus += static_cast<std::size_t>(r);
        }
        // debut_ and tenus_ describe the window now held, which octets checks before it reloads.
        debut_ = debut;
        tenus_ = lus;
        return lus;
    }

    // The `longueur` bytes at `position`, or an end-of-file failure.
    const unsigned char* octets(std::uint64_t position, std::size_t longueur, std::uint64_t attendus) {
        // A record outside the held window is reloaded from its own start, so no record straddles
        // two loads. Example: with 2760-byte records, record 379 starts at 1046040 and would end
        // at 1048800, past the first 1048576-byte window, so a load starts at 1046040.
        if (position < debut_ || position + longueur > debut_ + tenus_) {
            if (charge(position) < longueur) {
                throw ErreurLecture("Input past end of file: the file ended after " +
                                    text::dec(static_cast<std::int64_t>(position + tenus_)) + " of the " +
                                    text::dec(static_cast<std::int64_t>(attendus)) + " bytes its header announces");
            }
        }
        return tampon_.get() + (position - debut_);
    }

    std::uint64_t taille() const { return taille_; }
    const unsigned char* donnees() const { return tampon_.get(); }

private:
    int fd_;
    std::uint64_t taille_;
    std::unique_ptr<unsigned char[]> tampon_;
    std::size_t capacite_ = 0;
    std::uint64_t debut_ = 0;
    std::size_t tenus_ = 0;
};

void remplitEcran(cEcran& ecran, const Enregistrement& r, const Disposition& d) {
    // These screen members sit at the same offsets in every version: the erase flag at 5 and the
    // beep at 7.
    ecran.iEffacement = r.i16(5);
    ecran.lBeep = r.i32(7);
    // Only version 10 records carry the model code, font and line and column counts; older
    // versions leave these members as they were.
    if (d.typeLecteur != kAbsent) {
        ecran.iTypelecteur = r.i16(d.typeLecteur);
        ecran.lFont = r.i16(d.typeLecteur + 2);
        ecran.iNbLigne = r.i16(d.typeLecteur + 4);
        ecran.iNbColonne = r.i16(d.typeLecteur + 6);
    }

    // Plain references: nothing else runs while one record is handed over.
    cActivationSaisie* const saisie = &AccesParties::saisie(ecran);
    const Saisie& s = d.champsSaisie;
    const int b = d.saisie;
    saisie->iLaser = r.i16(b + s.laser);
    saisie->lClavier = r.i32(b + s.clavier);
    for (int n = 1; n <= 6; ++n) {
        const std::uint8_t code = text::toByte(r.i32(b + s.codes + 4 * (n - 1)));
        // Codes below 32 read from the file are raised to 32.
        saisie->codesBarresPossible(n) = code < 32 ? 32 : code;
    }
    saisie->SetX(r.i16(b + s.x));
    saisie->SetY(r.i16(b + s.y));
    saisie->iMaximum = r.i16(b + s.maximum);
    saisie->iMinimum = r.i16(b + s.minimum);
    saisie->iSaisieMasseStandard = r.i16(b + s.masseStandard);
    if (s.shift != kAbsent) saisie->iShift = r.i16(b + s.shift);
    if (s.point != kAbsent) saisie->iPoint = r.i16(b + s.point);
    saisie->iSaisieMasseRapide = r.i16(b + s.masseRapide);
    if (s.suivant != kAbsent) saisie->lEcranSuivantSaisieInterne = r.i32(b + s.suivant);
    saisie->iSecret = r.i16(b + s.secret);
    if (s.typeTexte != kAbsent) saisie->lTypeTexte = r.i16(b + s.typeTexte);
    if (s.font != kAbsent) saisie->lFont = r.i16(b + s.font);
    if (s.defautChar != kAbsent) saisie->sDefautChar.assign(1, static_cast<char>(r.octet(b + s.defautChar)));
    // The default text takes 32 bytes in every version.
    r.texte(b + s.defaut, 32, saisie->sDefaut);

    for (int k = 1; k <= d.nbAffichages; ++k) {
        const int o = d.affichages + d.tailleAffichage * (k - 1);
        cAffichage* const a = &AccesParties::affichage(ecran, k);
        a->SetX(r.i16(o));
        a->SetY(r.i16(o + 2));
        r.texte(o + 14, d.largeurTexte, a->sTexte);
        // Type and font are stored as 32-bit values but kept in 16 bits; a value out of range
        // throws and ends the whole read.
        a->lTypeTexte = text::toInt16(r.i32(o + 6));
        a->lFont = text::toInt16(r.i32(o + 10));
    }
    for (int k = 1; k <= d.nbAffichages; ++k) {
        // Each field takes 6 bytes: column, row and length. Example: field 3 of a version 5 record
        // starts at 327 + 12 = 339.
        const int o = d.champs + 6 * (k - 1);
        cChamps* const c = &AccesParties::champs(ecran, k);
        c->SetLongueur(r.i16(o + 4));
        c->SetX(r.i16(o));
        c->SetY(r.i16(o + 2));
    }
    cTouches* const touches = &AccesParties::touches(ecran);
    const int* const emplacements = d.emplacementsReserves ? kEmplacements31 : kEmplacements25;
    for (std::size_t key = 0; key < cTouches::kNbTouches; ++key) {
        // Example: key F1, index 10, reads its flag at 2612 + 26 in a version 10 record.
        touches->*kDrapeaux[key] = r.i16(d.drapeaux + emplacements[key]);
    }
    for (std::size_t key = 0; key < cTouches::kNbTouches; ++key) {
        touches->*kCibles[key] = r.i16(d.cibles + emplacements[key]);
    }
}

// One version's reader over the already open file; throws ErreurLecture / text::BasicError.
void litVersion(Source& source, const Disposition& d, std::int32_t nbEcrans,
                std::span<std::shared_ptr<cEcran>> tabEcrans, std::span<std::int32_t> tabGraphique,
                const EventPass& eventPass) {
    // A zero or negative count reads nothing and counts as success.
    if (nbEcrans <= 0) return;
    // The size is checked before any screen is touched, so a file too short for the announced
    // count fails untouched. Example: ten version 5 screens need 4830 bytes.
    const std::uint64_t attendus = static_cast<std::uint64_t>(nbEcrans) * d.longueur;
    if (source.taille() < attendus) {
        throw ErreurLecture("Input past end of file: the header announces " + text::dec(nbEcrans) + " screens of " +
                            text::dec(static_cast<std::int64_t>(d.longueur)) + " bytes but the file holds " +
                            text::dec(static_cast<std::int64_t>(source.taille() / d.longueur)) + " complete records (" +
                            text::dec(static_cast<std::int64_t>(source.taille())) + " bytes)");
    }
    const auto total = static_cast<std::size_t>(nbEcrans);
    // Chart values of all screens are packed one after another: with two per record, screen 3
    // starts at element 4.
    std::size_t c = 0;  // next chart element, 0-based
    for (std::size_t i = 0; i < total; ++i) {
        // Screens read before a failure stay filled.
        if (i >= tabEcrans.size()) {
            throw ErreurLecture("Subscript out of range: screen " + text::dec(static_cast<std::int64_t>(i + 1)) +
                                " is beyond the " + text::dec(static_cast<std::int64_t>(tabEcrans.size())) +
                                " screens of the array");
        }
        // An empty slot gets a new screen; an existing screen is filled in place, so parts already
        // held elsewhere see the new values.
        if (!tabEcrans[i]) tabEcrans[i] = std::make_shared<cEcran>();
        // The event pass runs once per screen, before that screen's bytes are fetched.
        if (eventPass) eventPass();
        const Enregistrement r(source.octets(static_cast<std::uint64_t>(i) * d.longueur, d.longueur, attendus));
        // Hold the screen: an event pass may not take it away while it is filled.
        const std::shared_ptr<cEcran> ecran = tabEcrans[i];
        if (!ecran) {
            throw ErreurLecture("Object variable or With block variable not set: screen " +
                                text::dec(static_cast<std::int64_t>(i + 1)) + " was emptied while the file was read");
        }
        remplitEcran(*ecran, r, d);
        const auto n = static_cast<std::size_t>(d.nbGraphique);
        if (c + n > tabGraphique.size()) {
            throw ErreurLecture("Subscript out of range: chart data of screen " + text::dec(static_cast<std::int64_t>(i + 1)) +
                                " go beyond the " + text::dec(static_cast<std::int64_t>(tabGraphique.size())) +
                                " elements of the chart array");
        }
        // Chart values are checked only after the screen is filled, so a screen can be filled even
        // when its values do not fit in the chart array.
        for (std::size_t v = 0; v < n; ++v) tabGraphique[c + v] = r.i32(d.graphique + 4 * static_cast<int>(v));
        c += n;
    }
}

class Descripteur {
public:
    // Closes the descriptor on every return from LireFichier, including returns made by
    // exceptions.
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// An empty path, or anything that is not a regular file, counts as absent.
bool fichierOrdinaire(const std::string& chemin) {
    struct stat st {};
    return !chemin.empty() && ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The environment variable takes precedence. Otherwise the marker lies under XDG_CONFIG_HOME when
// that path is absolute, or else under HOME/.config; with neither, the empty path makes
// fichierOrdinaire report the marker absent. Example: HOME=/home/u gives
// /home/u/.config/ravlin/ecr-version5.
std::string version5MarkerPath() {
    if (const char* v = std::getenv("RAVLIN_ECR_V5_MARKER"); v != nullptr && *v != '\0') return v;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && x[0] == '/') {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        base = std::string(h) + "/.config";
    } else {
        return {};
    }
    return base + "/ravlin/ecr-version5";
}

cStockage::cStockage() = default;

cStockage::cStockage(MessageSink sink, EventPass eventPass)
    : sink_(std::move(sink)), eventPass_(std::move(eventPass)) {}

void cStockage::setMessageSink(MessageSink sink) { sink_ = std::move(sink); }
void cStockage::setEventPass(EventPass eventPass) { eventPass_ = std::move(eventPass); }

void cStockage::report(const std::string& text, MessageIcon icon) const {
    const LibraryMessage message{text, icon, {}};
    // Without a sink, the message goes to stderr.
    if (sink_) {
        sink_(message);
    } else {
        writeMessageToStderr(message);
    }
}

std::int32_t cStockage::LireFichier(const std::string& sNomFichier, std::span<std::shared_ptr<cEcran>> TabEcrans,
                                    std::span<std::int32_t> TabGraphique) {
    // reading_ refuses re-entry, such as a call made from the event pass during a read.
    if (reading_) {
        report("Erreur dans LireFichier A screen file is already being read", MessageIcon::None);
        return kEchec;
    }
    reading_ = true;
    // Fin clears the flag on every return and on exceptions.
    struct Fin {
        bool& flag;
        ~Fin() { flag = false; }
    } fin{reading_};

    // The converted name is used only in messages; the open uses the path as given.
    const std::string nom = text::utf8ToCp1252(sNomFichier);

    // Header check: one open for the whole read, so the file cannot change kind in between.
    const int fd = ::open(sNomFichier.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        report("Probl\xE8me LireVersionFichier " + descriptionErrno(errno), MessageIcon::None);
        return kEchec;
    }
    Descripteur fichier(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        report("Probl\xE8me LireVersionFichier " + descriptionErrno(errno), MessageIcon::None);
        return kEchec;
    }
    if (!S_ISREG(st.st_mode)) {
        report("Le fichier n'existe pas", MessageIcon::None);
        return kEchec;
    }
    if (st.st_size == 0) {
        report("Le fichier est vide", MessageIcon::Exclamation);
        return kEchec;
    }
    Source source(fd, static_cast<std::uint64_t>(st.st_size));
    std::size_t lus = 0;
    try {
        // The header comes from the same load that litVersion's first records use, so those bytes
        // are not read twice.
        lus = source.charge(0);
    } catch (const std::exception& ex) {
        report("Probl\xE8me LireVersionFichier " + std::string(ex.what()), MessageIcon::None);
        return kEchec;
    }
    const unsigned char* entete = source.donnees();
    // Zero bytes here mean the file shrank after fstat.
    if (lus == 0 || (entete[0] != '#' && entete[0] != '@')) {
        report("Le fichier " + nom + " n'est pas un fichier .ecr valide ", MessageIcon::None);
        return kEchec;
    }
    // A header shorter than 5 bytes gets its own message, but only after its first byte has passed
    // the check above.
    if (lus < 5) {
        report("Probl\xE8me LireVersionFichier Input past end of file: the header holds " +
                   text::dec(static_cast<std::int64_t>(lus)) + " of its 5 bytes",
               MessageIcon::None);
        return kEchec;
    }
    const Enregistrement e(entete);
    // Version and count are 16-bit values at bytes 1 and 3, after the marker byte.
    const std::int32_t version = e.i16(1);
    const std::int32_t nbEcrans = e.i16(3);

    // Version 4 is not read here; the caller gets kVersion4 and handles it.
    if (version == 4) return kVersion4;
    const Disposition* d = version >= 5 && version <= 10 ? disposition(version) : nullptr;
    if (d == nullptr) {
        report("The file " + nom + " could not be recognised", MessageIcon::Information);
        return kEchec;
    }
    // Version 5 is read only when the marker path names a regular file; otherwise kLu comes back
    // with both arrays untouched.
    if (version == 5 && !fichierOrdinaire(version5MarkerPath())) return kLu;

    // Example: version 7 failures are reported as "Erreur dans LireFichier7 " followed by the
    // reason.
    const std::string routine = "Erreur dans LireFichier" + text::dec(version) + " ";
    try {
        litVersion(source, *d, nbEcrans, TabEcrans, TabGraphique, eventPass_);
    } catch (const std::exception& ex) {
        report(routine + ex.what(), MessageIcon::None);
        return kEchec;
    } catch (...) {
        report(routine + "Unexpected error", MessageIcon::None);
        return kEchec;
    }
    return kLu;
}

}  // namespace ravlin::ecran
