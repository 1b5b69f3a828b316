#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of a code pane (Windows-1252, every appended line closed by CR LF) with one colour per
// line. Lines are cut at each line feed, as the colouring pass cuts them, so a text holding a
// lone line feed makes two lines. Appending costs time in proportion to the appended line.
class PaneCode {
public:
    static constexpr int kLargeurTabulation = 4;

    void Vide();
    // The line followed by CR LF; its lines stay black until the next colouring pass.
    void AjouteLigne(std::string_view sLigne);
    // Gives every line the colour of CouleurLigneVB.
    void ColoreCommentaires();

    const std::string& Texte() const { return texte_; }
    bool EstVide() const { return texte_.empty(); }
    std::size_t NombreLignes() const { return debuts_.size(); }
    // Line i (from 0) without its closing CR LF or LF.
    std::string_view Ligne(std::size_t i) const;
    std::uint32_t Couleur(std::size_t i) const { return couleurs_.at(i); }
    // Width of the longest line in columns, tabs taken to the next multiple of kLargeurTabulation.
    int LargeurColonnes() const { return largeur_; }
    static int Colonnes(std::string_view ligne);

    // A place in the text: a line and a byte of it (0 to its length); the line after the last
    // one, byte 0, is the end of the text.
    struct Place {
        std::size_t ligne = 0;
        int octet = 0;
        auto operator<=>(const Place&) const = default;
    };
    // The place at a column of line i, tabs counted to their stops: the nearest boundary between
    // characters, the end of the line past it.
    Place PlaceEnColonne(std::size_t i, int colonne) const;
    // The column at which a place stands.
    int ColonneDe(Place p) const;
    // The text between two places, in either order, line ends as the pane holds them.
    std::string TexteEntre(Place a, Place b) const;
    Place Fin() const { return {NombreLignes(), 0}; }

private:
    // The part of line i up to and including its line feed.
    std::string_view segment(std::size_t i) const;

    std::string texte_;
    std::vector<std::size_t> debuts_;
    std::vector<std::uint32_t> couleurs_;
    int largeur_ = 0;
};
