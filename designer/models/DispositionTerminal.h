#pragma once
#include <array>

// A control's place in pixels of the terminal window's client area.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Rect&) const = default;
};

enum class FormeCadre { Cercle = 3, RectangleArrondi = 4 };

// Where one key's image and frame go; a layout may leave either where it was.
struct PlaceTouche {
    bool image = false;
    Rect rImage;
    bool cadre = false;
    Rect rCadre;
    FormeCadre forme = FormeCadre::RectangleArrondi;
};

// How the terminal window is laid out around one picture.
struct DispositionTerminal {
    int code = 0;                // model code; 0 for the scanner picture
    int largeurTwips = 0;        // outer size of the window
    int hauteurTwips = 0;
    Rect image;
    int nbLignes = 0;            // display lines placed: 1 to nbLignes
    std::array<Rect, 21> lignes{};  // index 1 to 20
    const char* police = "Courier New";
    double taillePoints = 0;
    bool gras = false;
    int longueurMax = 16;
    std::array<PlaceTouche, 28> touches{};
};

// Where a parked display line goes: wholly left of the window.
inline constexpr Rect kLigneRangee{-200, 0, 104, 13};

// The layout of a model code 1 to 8, or nullptr.
const DispositionTerminal* DispositionParCode(int code);
const DispositionTerminal& DispositionScanner();
