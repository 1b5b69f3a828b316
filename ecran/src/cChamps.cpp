/*
 * Setters for a field's position and length; each narrows its value to 16 bits through
 * text::toInt16, which throws when the value does not fit.
 */
#include "ecran/cChamps.h"

#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {

void cChamps::SetX(std::int32_t lValeur) { x_ = text::toInt16(lValeur); }
void cChamps::SetY(std::int32_t lValeur) { y_ = text::toInt16(lValeur); }
void cChamps::SetLongueur(std::int32_t lValeur) { longueur_ = text::toInt16(lValeur); }

}  // namespace ravlin::ecran
