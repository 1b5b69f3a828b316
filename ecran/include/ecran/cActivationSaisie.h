#pragma once
#include <cstdint>
#include <string>

namespace ravlin::ecran {

// The input zone of a screen and how input is taken.
class cActivationSaisie {
public:
    std::int16_t iLaser = 1;
    std::int32_t lClavier = 1;
    std::uint8_t lCodesBarresPossible1 = 32, lCodesBarresPossible2 = 32, lCodesBarresPossible3 = 32;
    std::uint8_t lCodesBarresPossible4 = 32, lCodesBarresPossible5 = 32, lCodesBarresPossible6 = 32;
    std::int16_t iMinimum = 0;
    std::int16_t iMaximum = 0;       // the frame carries the input part only when above 0
    std::int16_t iSecret = 0;
    std::int16_t iSaisieMasseStandard = 0;
    std::int16_t iSaisieMasseRapide = 0;
    std::string sDefaut;             // Windows-1252

    void SetX(std::int32_t lValeur);  // text::OverflowError outside the 16-bit range
    std::int32_t GetX() const { return x_; }
    void SetY(std::int32_t lValeur);
    std::int32_t GetY() const { return y_; }

    // iLaser, iShift, iPoint and the space flag to 1 (resp. 0); nothing else changes.
    void ActiveTouchesSaisie();
    void DesactiveTouchesSaisie();

    // The input part of the frame, whatever iMaximum is. A fill character "@" becomes a blank
    // for good. Out-of-range codes raise text::OverflowError or text::InvalidCallError.
    std::string RenvoieMessage();

    std::int32_t lEcranSuivantSaisieInterne = 0;
    std::int16_t iShift = 0;
    std::int16_t iPoint = 0;
    std::int16_t lTypeTexte = 1;
    std::int16_t lFont = 0;
    std::string sDefautChar = "_";

    void SetSpace(std::int16_t ivaleur) { space_ = ivaleur; }
    std::int16_t GetSpace() const { return space_; }

    // Bar-code setting n (1..6); std::out_of_range outside.
    std::uint8_t& codesBarresPossible(int n);
    std::uint8_t codesBarresPossible(int n) const;

private:
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t space_ = 1;
};

}  // namespace ravlin::ecran
