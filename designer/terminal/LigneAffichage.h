#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One display line of the simulated terminal: a Windows-1252 text with a colour per character,
// a selection (start and length; length 0 is the caret), a maximum length, a back colour and
// a mark. Colours are 0x00BBGGRR values: black for fixed text, blue for a field, red for the
// input zone.
class LigneAffichage {
public:
    static constexpr uint32_t kNoir = 0;
    static constexpr uint32_t kBleu = 0xFF0000;
    static constexpr uint32_t kRouge = 0x0000FF;
    // The blanks a shown screen's line starts from: drawn as black, but neither text, field
    // nor zone, so a text keeps its own column when it is read back.
    static constexpr uint32_t kVide = 0xFFFFFFFF;
    static constexpr uint32_t kFond = 0xE0E0E0;
    static constexpr uint32_t kFondMarque = 0xC0C0C0;

    const std::string& Texte() const { return texte_; }
    int Longueur() const { return static_cast<int>(texte_.size()); }
    uint32_t Couleur(int position) const;

    // The selection; a start beyond the end comes back to the end, a length stops at the end.
    int SelStart() const { return debut_; }
    int SelLength() const { return longueur_; }
    void Selectionne(int debut, int longueur);
    void FixeSelStart(int debut) { Selectionne(debut, 0); }
    void FixeSelLength(int longueur) { Selectionne(debut_, longueur); }

    // Colour of the selection (of its first character), or of the next typed text at a caret.
    uint32_t CouleurSelection() const;
    // Recolours the selection; the next text typed or inserted takes this colour.
    void FixeCouleurSelection(uint32_t couleur);
    std::string TexteSelectionne() const;
    // Replaces the selection with `texte` in the current colour; the caret goes after it. The
    // line is cut at its maximum length.
    void RemplaceSelection(const std::string& texte);
    // The whole content, in one colour; caret at 0.
    void FixeTexte(const std::string& texte, uint32_t couleur = kNoir);

    int LongueurMax() const { return longueurMax_; }
    void FixeLongueurMax(int n);

    // The mark: Tag "1" and the darker back colour.
    const std::string& Tag() const { return tag_; }
    uint32_t BackColor() const { return fond_; }
    void FixeMarque(bool marquee);
    bool Marquee() const { return tag_ == "1"; }

    // A key that produces a character code, typed with the pen colour: a blank becomes "@"
    // with the red pen and "#" with the blue one, accented letters are folded, Backspace (8)
    // deletes, and a character that would make the line longer than its maximum is refused.
    void Tape(int code, uint32_t stylo);
    // Keys without a character code.
    void Supprime();
    void DeplaceCurseur(int position, bool etendre);

    // Editing as in an edit box. Typing, Delete, cut, paste and the pen painting can be undone;
    // a new content (FixeTexte) forgets what could be.
    void SelectionneTout();
    // The run of blanks, or of other characters, at a position.
    void SelectionneMot(int position);
    // Removes the selection and gives its text; "" with nothing selected.
    std::string Coupe();
    // Pastes the first line of a text as if it were typed with the pen, cut to the room that the
    // maximum length leaves; control codes are left out. True when the line changed.
    bool Colle(const std::string& texte, uint32_t stylo);
    // Back to the line before its last change; false when there is none.
    bool Annule();

    // First run of a colour (any colour but black) or the stretch from the first to the last
    // black character, other colours read as blanks; start -1 and "" without one. Caret to 0.
    std::string RenvoieTexte(uint32_t couleur, int& debut);
    // Writes `texte` in `couleur` over the line from `colonne` (at the end when beyond it);
    // nothing for an empty text or a negative column. Caret to 0 in every case.
    void EcritTexte(uint32_t couleur, int colonne, const std::string& texte);
    // Removes the trailing blanks (code 32 only); the selection is kept.
    void SupprimeEspacesFin();
    // Paints the selection with the pen: blue fills it with "#", red with "-"; a caret or a
    // selection at the last column gets exactly one fill character. Caret back to the start.
    void AppliquerCouleur(uint32_t stylo, int derniereColonne);
    // The character at `colonne` when it has `couleur`, else ""; the selection is kept.
    std::string RenvoieCaractere(uint32_t couleur, int colonne) const;

private:
    struct Etat {
        std::string texte;
        std::vector<uint32_t> couleurs;
        int debut = 0;
        int longueur = 0;
    };
    static constexpr size_t kAnnulations = 100;
    // What the pen makes of a typed character code.
    static int CodeTape(int code, uint32_t stylo);
    // Runs a change; keeps the line as it was before for Annule when the text or a colour changed.
    template <typename F>
    bool modifie(F changement);

    std::vector<Etat> annulations_;
    std::string texte_;
    std::vector<uint32_t> couleurs_;
    int debut_ = 0;
    int longueur_ = 0;
    int ancre_ = 0;  // the end of the selection the caret does not move
    uint32_t couleurSaisie_ = kNoir;
    int longueurMax_ = 16;
    std::string tag_ = "0";
    uint32_t fond_ = kFond;
};
