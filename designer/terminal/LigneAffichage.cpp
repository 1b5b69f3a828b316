/*
 * Edits one terminal line, kept as a text and a colour vector that always have the same length,
 * plus a selection and an anchor. Every insertion or deletion goes through RemplaceSelection,
 * which applies the colour set by the last FixeCouleurSelection and cuts the line at its maximum
 * length. User edits run inside modifie, which stores the previous state for Annule only when the
 * text or a colour really changed. RenvoieTexte, EcritTexte and RenvoieCaractere read and write a
 * line by colour; these calls are not recorded for undo.
 */
#include "LigneAffichage.h"

#include <algorithm>

#include "ecran/Texte.h"

uint32_t LigneAffichage::Couleur(int position) const
{
    // Outside the line, the answer is the colour that text typed there would take.
    if (position < 0 || position >= Longueur())
        return couleurSaisie_;
    return couleurs_[static_cast<size_t>(position)];
}

void LigneAffichage::Selectionne(int debut, int longueur)
{
    // Example: on a 5-character line, Selectionne(7, 3) gives start 5 and length 0. Each call also
    // moves the anchor to the start.
    debut_ = std::clamp(debut, 0, Longueur());
    longueur_ = std::clamp(longueur, 0, Longueur() - debut_);
    ancre_ = debut_;
}

uint32_t LigneAffichage::CouleurSelection() const
{
    if (longueur_ > 0)
        return couleurs_[static_cast<size_t>(debut_)];
    return couleurSaisie_;
}

void LigneAffichage::FixeCouleurSelection(uint32_t couleur)
{
    // The typing colour changes too, even with a bare caret, so the next inserted text takes this
    // pen.
    for (int p = debut_; p < debut_ + longueur_; ++p)
        couleurs_[static_cast<size_t>(p)] = couleur;
    couleurSaisie_ = couleur;
}

std::string LigneAffichage::TexteSelectionne() const
{
    return texte_.substr(static_cast<size_t>(debut_), static_cast<size_t>(longueur_));
}

void LigneAffichage::RemplaceSelection(const std::string& texte)
{
    const auto d = static_cast<size_t>(debut_);
    // The colours are replaced like the text, so the two stay the same length. New characters take
    // couleurSaisie_.
    texte_.replace(d, static_cast<size_t>(longueur_), texte);
    couleurs_.erase(couleurs_.begin() + debut_, couleurs_.begin() + debut_ + longueur_);
    couleurs_.insert(couleurs_.begin() + debut_, texte.size(), couleurSaisie_);
    // Only EcritTexte can get here with a line that is too long, since Tape and Colle check for
    // room first. The characters past the maximum are dropped.
    if (Longueur() > longueurMax_) {
        texte_.resize(static_cast<size_t>(longueurMax_));
        couleurs_.resize(static_cast<size_t>(longueurMax_));
    }
    // If the insert was cut, Selectionne clamps the caret to the new end.
    Selectionne(debut_ + static_cast<int>(texte.size()), 0);
}

template <typename F>
bool LigneAffichage::modifie(F changement)
{
    // The state is taken before the change, including the selection. A change that only moves the
    // selection records nothing and returns false.
    Etat avant{texte_, couleurs_, debut_, longueur_};
    changement();
    if (texte_ == avant.texte && couleurs_ == avant.couleurs)
        return false;
    // At 100 stored states, the oldest one is dropped.
    if (annulations_.size() == kAnnulations)
        annulations_.erase(annulations_.begin());
    annulations_.push_back(std::move(avant));
    return true;
}

void LigneAffichage::FixeTexte(const std::string& texte, uint32_t couleur)
{
    // The undo history is cleared first, so Annule cannot bring back another screen's content.
    annulations_.clear();
    texte_ = texte.substr(0, static_cast<size_t>(longueurMax_));
    couleurs_.assign(texte_.size(), couleur);
    couleurSaisie_ = couleur;
    Selectionne(0, 0);
}

void LigneAffichage::FixeLongueurMax(int n)
{
    // A negative maximum becomes 0. Text already in the line is not cut here.
    longueurMax_ = std::max(0, n);
}

void LigneAffichage::FixeMarque(bool marquee)
{
    tag_.assign(1, marquee ? '1' : '0');
    fond_ = marquee ? kFondMarque : kFond;
}

int LigneAffichage::CodeTape(int code, uint32_t stylo)
{
    // A blank typed with the red pen becomes '@' and one typed with the blue pen becomes '#'. The
    // code is then folded through EnleveAccents and read back as an unsigned byte, so codes 128 to
    // 255 stay positive.
    if (code == ' ' && stylo == kRouge)
        code = '@';
    else if (code == ' ' && stylo == kBleu)
        code = '#';
    const std::string un(1, static_cast<char>(code));
    return static_cast<unsigned char>(ravlin::ecran::EnleveAccents(un)[0]);
}

void LigneAffichage::Tape(int code, uint32_t stylo)
{
    modifie([&] {
        // The selection is recoloured even when the key is then refused. modifie still records
        // that, because a colour changed.
        FixeCouleurSelection(stylo);
        code = CodeTape(code, stylo);
        if (code == 8) {
            // With a caret at 3, Backspace selects and removes character 2. At column 0 nothing is
            // removed.
            if (longueur_ == 0 && debut_ > 0)
                Selectionne(debut_ - 1, 1);
            RemplaceSelection("");
            return;
        }
        // Other control codes insert nothing, as in an edit box.
        if (code < 32)
            return;
        // Room counts the selection as freed. Example: maximum 16, length 16, selection 2 gives
        // 15, so the key replaces the selection.
        if (Longueur() - longueur_ + 1 > longueurMax_)
            return;
        RemplaceSelection(std::string(1, static_cast<char>(code)));
    });
}

void LigneAffichage::Supprime()
{
    modifie([&] {
        // At a caret, the next character is selected. At the end of the line the length clamps to
        // 0, nothing changes, and no undo state is kept.
        if (longueur_ == 0)
            Selectionne(debut_, 1);
        RemplaceSelection("");
    });
}

void LigneAffichage::SelectionneTout()
{
    Selectionne(0, Longueur());
}

void LigneAffichage::SelectionneMot(int position)
{
    position = std::clamp(position, 0, Longueur());
    // A position at the end moves back one, so a double-click past the last character picks the
    // last run. Example: on "AB  CD", position 3 gives selection (2, 2).
    if (position == Longueur() && position > 0)
        --position;
    int debut = position, fin = position;
    if (position < Longueur()) {
        const bool blanc = texte_[static_cast<size_t>(position)] == ' ';
        auto meme = [&](int p) { return (texte_[static_cast<size_t>(p)] == ' ') == blanc; };
        while (debut > 0 && meme(debut - 1))
            --debut;
        while (fin < Longueur() && meme(fin))
            ++fin;
    }
    Selectionne(debut, fin - debut);
}

std::string LigneAffichage::Coupe()
{
    // The text is copied before it is removed. With nothing selected, the result is "" and no undo
    // state is kept.
    std::string coupe = TexteSelectionne();
    modifie([&] { RemplaceSelection(""); });
    return coupe;
}

bool LigneAffichage::Colle(const std::string& texte, uint32_t stylo)
{
    std::string colle;
    for (const char c : texte) {
        // Only the first line is pasted, and codes that fold below 32 are dropped.
        if (c == '\r' || c == '\n')
            break;
        const int code = CodeTape(static_cast<unsigned char>(c), stylo);
        if (code >= 32)
            colle.push_back(static_cast<char>(code));
    }
    // Room = maximum − (length − selection). Example: 16 − (10 − 2) = 8 characters. If nothing is
    // left to paste, the selection keeps its colour.
    colle.resize(std::min(colle.size(), static_cast<size_t>(std::max(0, longueurMax_ - (Longueur() - longueur_)))));
    if (colle.empty())
        return false;
    return modifie([&] {
        FixeCouleurSelection(stylo);
        RemplaceSelection(colle);
    });
}

bool LigneAffichage::Annule()
{
    if (annulations_.empty())
        return false;
    Etat& e = annulations_.back();
    // The stored selection comes back with the text and colours.
    texte_ = std::move(e.texte);
    couleurs_ = std::move(e.couleurs);
    Selectionne(e.debut, e.longueur);
    annulations_.pop_back();
    return true;
}

void LigneAffichage::DeplaceCurseur(int position, bool etendre)
{
    position = std::clamp(position, 0, Longueur());
    // Without extend, or with no selection yet, the anchor becomes the caret: the new position, or
    // the current start when extending. Example: caret 5, extend to 3 gives (3, 2); extend to 7
    // then gives (5, 2).
    if (!etendre || longueur_ == 0)
        ancre_ = etendre ? debut_ : position;
    const int ancre = ancre_;
    Selectionne(std::min(ancre, position), std::abs(position - ancre));
    // Selectionne reset the anchor to the start, so it is put back to keep the fixed end.
    ancre_ = ancre;
}

std::string LigneAffichage::RenvoieTexte(uint32_t couleur, int& debut)
{
    debut = -1;
    std::string resultat;
    for (int p = 0; p < Longueur(); ++p)
        if (couleurs_[static_cast<size_t>(p)] == couleur) {
            debut = p;
            break;
        }
    if (debut >= 0) {
        int dernier = debut;
        // Black text is read from the first to the last black character; anything else in between
        // becomes a blank. Example: colours black, black, red, black on "AB-C" give "AB C" and
        // start 0. kVide is not black, so it is never read back as text.
        if (couleur != kNoir) {
            while (dernier + 1 < Longueur() && couleurs_[static_cast<size_t>(dernier + 1)] == couleur)
                ++dernier;
        } else {
            for (int p = debut; p < Longueur(); ++p)
                if (couleurs_[static_cast<size_t>(p)] == couleur)
                    dernier = p;
        }
        for (int p = debut; p <= dernier; ++p)
            resultat += couleurs_[static_cast<size_t>(p)] == couleur ? texte_[static_cast<size_t>(p)] : ' ';
    }
    Selectionne(0, 0);
    return resultat;
}

void LigneAffichage::EcritTexte(uint32_t couleur, int colonne, const std::string& texte)
{
    if (!texte.empty() && colonne >= 0) {
        // The text overwrites as many characters as it has, in the given colour. A column past the
        // end clamps to the end, so the text is appended there.
        Selectionne(colonne, static_cast<int>(texte.size()));
        FixeCouleurSelection(couleur);
        RemplaceSelection(texte);
    }
    Selectionne(0, 0);
}

void LigneAffichage::SupprimeEspacesFin()
{
    const int debut = debut_, longueur = longueur_;
    while (!texte_.empty() && texte_.back() == ' ') {
        texte_.pop_back();
        couleurs_.pop_back();
    }
    // The saved selection is clamped if the line became shorter.
    Selectionne(debut, longueur);
}

void LigneAffichage::AppliquerCouleur(uint32_t stylo, int derniereColonne)
{
    const int debut = debut_;
    modifie([&] {
        FixeCouleurSelection(stylo);
        const char remplissage = stylo == kBleu ? '#' : stylo == kRouge ? '-' : 0;
        if (remplissage) {
            // At the last column, one fill character replaces the selection whatever its length.
            // Any pen other than blue or red only recolours.
            if (debut == derniereColonne)
                RemplaceSelection(std::string(1, remplissage));
            else if (longueur_ > 0)
                RemplaceSelection(std::string(static_cast<size_t>(longueur_), remplissage));
        }
    });
    // The caret returns to the old start, clamped to the line's new length.
    Selectionne(0, 0);
    Selectionne(debut, 0);
}

std::string LigneAffichage::RenvoieCaractere(uint32_t couleur, int colonne) const
{
    if (colonne < 0 || colonne >= Longueur() || couleurs_[static_cast<size_t>(colonne)] != couleur)
        return {};
    return texte_.substr(static_cast<size_t>(colonne), 1);
}
