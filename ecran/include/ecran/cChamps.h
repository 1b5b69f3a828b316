#pragma once
#include <cstdint>
#include <string>

#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {

// An application field inside a display line: the designer stores its place and length, the
// runtime controls put the value into sTexte. Building a frame cuts sTexte to the length.
class cChamps {
public:
    std::string sTexte;        // Windows-1252

    std::int32_t GetY() const { return y_; }
    void SetX(std::int32_t lValeur) { x_ = text::toInt16(lValeur); }  // OverflowError outside 16 bits
    std::int32_t GetX() const { return x_; }
    void SetLongueur(std::int32_t lValeur) { longueur_ = text::toInt16(lValeur); }
    std::int32_t GetLongueur() const { return longueur_; }
    void SetY(std::int32_t lValeur) { y_ = text::toInt16(lValeur); }

private:
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t longueur_ = 0;
};

}  // namespace ravlin::ecran
