/*
 * Position setters for a display line; each narrows its value to 16 bits through toInt16, which
 * throws on overflow.
 */
#include "ecran/cAffichage.h"

#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {

void cAffichage::SetX(std::int32_t lValeur) { x_ = text::toInt16(lValeur); }
void cAffichage::SetY(std::int32_t lValeur) { y_ = text::toInt16(lValeur); }

}  // namespace ravlin::ecran
