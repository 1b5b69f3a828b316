/*
 * Keeps a code pane's text as one string, plus the byte offset where each line starts and one
 * colour per line, so a line, its colour or a span of text is found without scanning again.
 * AjouteLigne appends text and splits it at line feeds. ColoreCommentaires then recolours every
 * line. The place methods convert between byte places and columns with tabs expanded.
 */
#include "PaneCode.h"

#include <algorithm>

#include "CouleurLigneVB.h"

void PaneCode::Vide()
{
    texte_.clear();
    debuts_.clear();
    couleurs_.clear();
    largeur_ = 0;
}

void PaneCode::AjouteLigne(std::string_view sLigne)
{
    // Scanning starts at the old end, so only the new bytes are read. The find always succeeds
    // because the appended text ends in a line feed. For example, "a\nb" adds "a\nb\r\n" and two
    // line starts, at the old end and two bytes after it.
    const std::size_t debut = texte_.size();
    texte_.append(sLigne);
    texte_.append("\r\n");
    // A text may carry line feeds of its own: each one ends a line of the pane.
    std::size_t p = debut;
    while (p < texte_.size()) {
        const std::size_t fin = texte_.find('\n', p);
        debuts_.push_back(p);
        couleurs_.push_back(kCouleurCode);
        std::string_view ligne = std::string_view(texte_).substr(p, fin - p);
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.remove_suffix(1);
        // Width counts columns, not bytes: "ab\tc" is 5 wide (a 1, b 2, the tab to 4, c 5).
        largeur_ = std::max(largeur_, Colonnes(ligne));
        p = fin + 1;
    }
}

void PaneCode::ColoreCommentaires()
{
    for (std::size_t i = 0; i < debuts_.size(); ++i) {
        std::string_view s = segment(i);
        if (!s.empty() && s.back() == '\n')
            s.remove_suffix(1);
        // Every line is recoloured from its own text, so this pass has to follow the last
        // AjouteLigne.
        couleurs_[i] = CouleurLigneVB(s);
    }
}

std::string_view PaneCode::segment(std::size_t i) const
{
    const std::size_t debut = debuts_.at(i);
    // The last line runs to the end of the text and every other line stops where the next one
    // starts, so a segment keeps its CR LF.
    const std::size_t fin = i + 1 < debuts_.size() ? debuts_[i + 1] : texte_.size();
    return std::string_view(texte_).substr(debut, fin - debut);
}

std::string_view PaneCode::Ligne(std::size_t i) const
{
    std::string_view s = segment(i);
    if (!s.empty() && s.back() == '\n')
        s.remove_suffix(1);
    if (!s.empty() && s.back() == '\r')
        s.remove_suffix(1);
    return s;
}

int PaneCode::Colonnes(std::string_view ligne)
{
    int n = 0;
    for (const char c : ligne)
        n = c == '\t' ? (n / kLargeurTabulation + 1) * kLargeurTabulation : n + 1;
    return n;
}

PaneCode::Place PaneCode::PlaceEnColonne(std::size_t i, int colonne) const
{
    if (i >= NombreLignes())
        return Fin();
    const std::string_view ligne = Ligne(i);
    int n = 0;
    for (std::size_t b = 0; b < ligne.size(); ++b) {
        // With a tab at byte 0, covering columns 0 to 4, column 2 is equally near both edges and
        // gives byte 0, while column 3 gives byte 1.
        const int suivante = ligne[b] == '\t' ? (n / kLargeurTabulation + 1) * kLargeurTabulation : n + 1;
        // The nearer edge of the character under the column.
        if (colonne < suivante)
            return {i, static_cast<int>(colonne - n <= suivante - colonne ? b : b + 1)};
        n = suivante;
    }
    return {i, static_cast<int>(ligne.size())};
}

int PaneCode::ColonneDe(Place p) const
{
    // A place at or past the end of the text stands at column 0.
    if (p.ligne >= NombreLignes())
        return 0;
    return Colonnes(Ligne(p.ligne).substr(0, static_cast<std::size_t>(std::max(p.octet, 0))));
}

std::string PaneCode::TexteEntre(Place a, Place b) const
{
    auto decalage = [this](Place p) {
        if (p.ligne >= NombreLignes())
            return texte_.size();
        // A place's byte is clamped to its line's length, so a line end is never split.
        return debuts_[p.ligne] + std::min(static_cast<std::size_t>(std::max(p.octet, 0)), Ligne(p.ligne).size());
    };
    const std::size_t da = decalage(std::min(a, b)), db = decalage(std::max(a, b));
    return texte_.substr(da, db - da);
}
