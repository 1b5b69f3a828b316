#pragma once
#include <cstdint>
#include <string>

#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {

// One display line of a screen: a fixed text placed at a column and row.
class cAffichage {
public:
    std::string sTexte;        // Windows-1252
    std::int16_t lTypeTexte = 0;
    std::int16_t lFont = 0;

    // Positions are 16-bit; a value outside -32768..32767 raises text::OverflowError and
    // leaves the stored value unchanged.
    void SetX(std::int32_t lValeur) { x_ = text::toInt16(lValeur); }
    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }
    void SetY(std::int32_t lValeur) { y_ = text::toInt16(lValeur); }

private:
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
};

}  // namespace ravlin::ecran
