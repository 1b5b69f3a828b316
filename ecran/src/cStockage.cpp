#include "ecran/cStockage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/text/BasicNumbers.h"
#include "platform/text/CodePage.h"

namespace ravlin::ecran {
namespace {

constexpr int kAbsent = -1;

// Where each member lies in one version's record (offsets in bytes, kAbsent when the version
// does not carry it).
struct Saisie {
    int laser, clavier, codes, x, y, minimum, maximum, secret, masseStandard;
    int shift, point, typeTexte, font, defautChar, masseRapide, suivant, defaut;
};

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

constexpr Saisie kSaisie5 = {0, 2, 6, 30, 32, 34, 36, 38, 40, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 42, kAbsent, 44};
constexpr Saisie kSaisie7 = {0, 2, 6, 30, 32, 34, 36, 38, 40, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 42, 44, 48};
constexpr Saisie kSaisie9 = {0, 2, 6, 30, 32, 34, 36, 38, 40, 42, 44, kAbsent, kAbsent, kAbsent, 46, 48, 52};
constexpr Saisie kSaisie10 = {0, 2, 6, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 51, 53, 57};

constexpr Disposition kDispositions[] = {
    {5, 483, kAbsent, 11, kSaisie5, 87, 4, 30, 16, 327, 375, 425, false, 475, 2},
    {6, 487, kAbsent, 15, kSaisie5, 91, 4, 30, 16, 331, 379, 429, false, 479, 2},
    {7, 491, kAbsent, 15, kSaisie7, 95, 4, 30, 16, 335, 383, 433, false, 483, 2},
    {8, 507, kAbsent, 15, kSaisie7, 95, 4, 30, 16, 335, 383, 433, false, 483, 6},
    {9, 511, kAbsent, 15, kSaisie9, 99, 4, 30, 16, 339, 387, 437, false, 487, 6},
    {10, 2760, 15, 23, kSaisie10, 112, 25, 94, 80, 2462, 2612, 2674, true, 2736, 6},
};

const Disposition* disposition(int version) {
    for (const auto& d : kDispositions) {
        if (d.version == version) return &d;
    }
    return nullptr;
}

// Key slot of key index 0..24 in a 31-slot record: 0-9, 13-21, 25-30.
int emplacement(int key, bool reserves) {
    if (!reserves) return key;
    if (key < 10) return key;
    if (key < 19) return key + 3;
    return key + 6;
}

class ErreurLecture : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string descriptionErrno(int e) {
    switch (e) {
        case ENOENT: return "File not found";
        case ENOTDIR: return "Path not found";
        case EACCES:
        case EPERM: return "Permission denied";
        default: return std::strerror(e);
    }
}

class Enregistrement {
public:
    explicit Enregistrement(const unsigned char* p) : p_(p) {}
    std::int16_t i16(int off) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p_[off] | (p_[off + 1] << 8)));
    }
    std::int32_t i32(int off) const {
        const std::uint32_t v = static_cast<std::uint32_t>(p_[off]) | (static_cast<std::uint32_t>(p_[off + 1]) << 8) |
                                (static_cast<std::uint32_t>(p_[off + 2]) << 16) |
                                (static_cast<std::uint32_t>(p_[off + 3]) << 24);
        return static_cast<std::int32_t>(v);
    }
    // A stored text less its trailing blanks.
    std::string texte(int off, int largeur) const {
        const char* debut = reinterpret_cast<const char*>(p_ + off);
        std::size_t n = static_cast<std::size_t>(largeur);
        while (n > 0 && debut[n - 1] == ' ') --n;
        return std::string(debut, n);
    }
    std::string brut(int off, int largeur) const {
        return std::string(reinterpret_cast<const char*>(p_ + off), static_cast<std::size_t>(largeur));
    }

private:
    const unsigned char* p_;
};

// Reads exactly n bytes or says why not.
void litTout(int fd, unsigned char* dest, std::size_t n, std::size_t dejaLus, std::size_t attendus) {
    std::size_t lus = 0;
    while (lus < n) {
        const ssize_t r = ::read(fd, dest + lus, n - lus);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw ErreurLecture(descriptionErrno(errno));
        }
        if (r == 0) {
            throw ErreurLecture("Input past end of file: the file ended after " + text::dec(static_cast<std::int64_t>(dejaLus + lus)) +
                                " of the " + text::dec(static_cast<std::int64_t>(attendus)) + " bytes its header announces");
        }
        lus += static_cast<std::size_t>(r);
    }
}

void remplitEcran(cEcran& ecran, const Enregistrement& r, const Disposition& d) {
    ecran.iEffacement = r.i16(5);
    ecran.lBeep = r.i32(7);
    if (d.typeLecteur != kAbsent) {
        ecran.iTypelecteur = r.i16(d.typeLecteur);
        ecran.lFont = r.i16(d.typeLecteur + 2);
        ecran.iNbLigne = r.i16(d.typeLecteur + 4);
        ecran.iNbColonne = r.i16(d.typeLecteur + 6);
    }

    const std::shared_ptr<cActivationSaisie> saisie = ecran.MonActivationSaisie();
    const Saisie& s = d.champsSaisie;
    const int b = d.saisie;
    saisie->iLaser = r.i16(b + s.laser);
    saisie->lClavier = r.i32(b + s.clavier);
    for (int n = 1; n <= 6; ++n) {
        const std::uint8_t code = text::toByte(r.i32(b + s.codes + 4 * (n - 1)));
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
    if (s.defautChar != kAbsent) saisie->sDefautChar = r.brut(b + s.defautChar, 1);
    saisie->sDefaut = r.texte(b + s.defaut, 32);

    for (int k = 1; k <= d.nbAffichages; ++k) {
        const int o = d.affichages + d.tailleAffichage * (k - 1);
        const std::shared_ptr<cAffichage> a = ecran.MonAffichage(k);
        a->SetX(r.i16(o));
        a->SetY(r.i16(o + 2));
        a->sTexte = r.texte(o + 14, d.largeurTexte);
        a->lTypeTexte = text::toInt16(r.i32(o + 6));
        a->lFont = text::toInt16(r.i32(o + 10));
    }
    for (int k = 1; k <= d.nbAffichages; ++k) {
        const int o = d.champs + 6 * (k - 1);
        const std::shared_ptr<cChamps> c = ecran.MonChamps(k);
        c->SetLongueur(r.i16(o + 4));
        c->SetX(r.i16(o));
        c->SetY(r.i16(o + 2));
    }
    const std::shared_ptr<cTouches> touches = ecran.MesTouches();
    for (int key = 0; key < cTouches::kNbTouches; ++key) {
        touches->setFlag(key, r.i16(d.drapeaux + 2 * emplacement(key, d.emplacementsReserves)));
    }
    for (int key = 0; key < cTouches::kNbTouches; ++key) {
        touches->setTarget(key, r.i16(d.cibles + 2 * emplacement(key, d.emplacementsReserves)));
    }
}

// One version's reader over the already open file; throws ErreurLecture / text::BasicError.
void litVersion(int fd, std::uint64_t tailleFichier, const Disposition& d, std::int32_t nbEcrans,
                std::span<std::shared_ptr<cEcran>> tabEcrans, std::span<std::int32_t> tabGraphique,
                const EventPass& eventPass) {
    if (nbEcrans <= 0) return;
    const std::uint64_t attendus = static_cast<std::uint64_t>(nbEcrans) * d.longueur;
    if (tailleFichier < attendus) {
        throw ErreurLecture("Input past end of file: the header announces " + text::dec(nbEcrans) + " screens of " +
                            text::dec(static_cast<std::int64_t>(d.longueur)) + " bytes but the file holds " +
                            text::dec(static_cast<std::int64_t>(tailleFichier / d.longueur)) + " complete records (" +
                            text::dec(static_cast<std::int64_t>(tailleFichier)) + " bytes)");
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) throw ErreurLecture(descriptionErrno(errno));

    constexpr std::size_t kParBloc = 64;
    const auto total = static_cast<std::size_t>(nbEcrans);
    std::vector<unsigned char> tampon(std::min(total, kParBloc) * d.longueur);
    std::size_t premierDuBloc = 0;
    std::size_t finDuBloc = 0;
    std::size_t c = 0;  // next chart element, 0-based
    for (std::size_t i = 0; i < total; ++i) {
        if (i >= tabEcrans.size()) {
            throw ErreurLecture("Subscript out of range: screen " + text::dec(static_cast<std::int64_t>(i + 1)) +
                                " is beyond the " + text::dec(static_cast<std::int64_t>(tabEcrans.size())) +
                                " screens of the array");
        }
        if (!tabEcrans[i]) tabEcrans[i] = std::make_shared<cEcran>();
        if (eventPass) eventPass();
        if (i == finDuBloc) {
            const std::size_t n = std::min(kParBloc, total - i);
            litTout(fd, tampon.data(), n * d.longueur, i * d.longueur, static_cast<std::size_t>(attendus));
            premierDuBloc = i;
            finDuBloc = i + n;
        }
        const Enregistrement r(tampon.data() + (i - premierDuBloc) * d.longueur);
        // Hold the screen: an event pass may not take it away while it is filled.
        const std::shared_ptr<cEcran> ecran = tabEcrans[i];
        remplitEcran(*ecran, r, d);
        const auto n = static_cast<std::size_t>(d.nbGraphique);
        if (c + n > tabGraphique.size()) {
            throw ErreurLecture("Subscript out of range: chart data of screen " + text::dec(static_cast<std::int64_t>(i + 1)) +
                                " go beyond the " + text::dec(static_cast<std::int64_t>(tabGraphique.size())) +
                                " elements of the chart array");
        }
        for (std::size_t v = 0; v < n; ++v) tabGraphique[c + v] = r.i32(d.graphique + 4 * static_cast<int>(v));
        c += n;
    }
}

class Descripteur {
public:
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

bool fichierOrdinaire(const std::string& chemin) {
    struct stat st {};
    return !chemin.empty() && ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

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
    if (sink_) {
        sink_(message);
    } else {
        writeMessageToStderr(message);
    }
}

std::int32_t cStockage::LireFichier(const std::string& sNomFichier, std::span<std::shared_ptr<cEcran>> TabEcrans,
                                    std::span<std::int32_t> TabGraphique) {
    if (reading_) {
        report("Erreur dans LireFichier A screen file is already being read", MessageIcon::None);
        return kEchec;
    }
    reading_ = true;
    struct Fin {
        bool& flag;
        ~Fin() { flag = false; }
    } fin{reading_};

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
    unsigned char entete[5] = {};
    std::size_t lus = 0;
    while (lus < sizeof entete) {
        const ssize_t r = ::read(fd, entete + lus, sizeof entete - lus);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            report("Probl\xE8me LireVersionFichier " + descriptionErrno(errno), MessageIcon::None);
            return kEchec;
        }
        if (r == 0) break;
        lus += static_cast<std::size_t>(r);
    }
    if (lus == 0 || (entete[0] != '#' && entete[0] != '@')) {
        report("Le fichier " + nom + " n'est pas un fichier .ecr valide ", MessageIcon::None);
        return kEchec;
    }
    if (lus < sizeof entete) {
        report("Probl\xE8me LireVersionFichier Input past end of file: the header holds " +
                   text::dec(static_cast<std::int64_t>(lus)) + " of its 5 bytes",
               MessageIcon::None);
        return kEchec;
    }
    const Enregistrement e(entete);
    const std::int32_t version = e.i16(1);
    const std::int32_t nbEcrans = e.i16(3);

    if (version == 4) return kVersion4;
    const Disposition* d = version >= 5 && version <= 10 ? disposition(version) : nullptr;
    if (d == nullptr) {
        report("The file " + nom + " could not be recognised", MessageIcon::Information);
        return kEchec;
    }
    if (version == 5 && !fichierOrdinaire(version5MarkerPath())) return kLu;

    const std::string routine = "Erreur dans LireFichier" + text::dec(version) + " ";
    try {
        litVersion(fd, static_cast<std::uint64_t>(st.st_size), *d, nbEcrans, TabEcrans, TabGraphique, eventPass_);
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
