/*
 * Holds a 16-bit on/off flag and a 16-bit menu target for each of 25 keys, and reaches them by
 * member, by table index or by case-insensitive name. The kTouches table pairs each key's two
 * names with pointers to its two members, so the name lookups, the index accessors and the
 * all-on/all-off switches all walk one list. RenvoieMessage names the flag members directly
 * instead and packs six flags into each character.
 */
#include "ecran/cTouches.h"

#include <array>
#include <stdexcept>

#include "Trame.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {
namespace {

using Membre = std::int16_t cTouches::*;

struct Touche {
    std::string_view drapeau;
    std::string_view cible;
    Membre membreDrapeau;
    Membre membreCible;
};

// An entry's position is the key index used by flag, target, flagName and targetName, so
// reordering entries renumbers keys for every caller.
constexpr std::array<Touche, cTouches::kNbTouches> kTouches = {{
    {"i0", "iMenuSi0", &cTouches::i0, &cTouches::iMenuSi0},
    {"i1", "iMenuSi1", &cTouches::i1, &cTouches::iMenuSi1},
    {"i2", "iMenuSi2", &cTouches::i2, &cTouches::iMenuSi2},
    {"i3", "iMenuSi3", &cTouches::i3, &cTouches::iMenuSi3},
    {"i4", "iMenuSi4", &cTouches::i4, &cTouches::iMenuSi4},
    {"i5", "iMenuSi5", &cTouches::i5, &cTouches::iMenuSi5},
    {"i6", "iMenuSi6", &cTouches::i6, &cTouches::iMenuSi6},
    {"i7", "iMenuSi7", &cTouches::i7, &cTouches::iMenuSi7},
    {"i8", "iMenuSi8", &cTouches::i8, &cTouches::iMenuSi8},
    {"i9", "iMenuSi9", &cTouches::i9, &cTouches::iMenuSi9},
    {"iF1", "iMenuSiF1", &cTouches::iF1, &cTouches::iMenuSiF1},
    {"iF2", "iMenuSiF2", &cTouches::iF2, &cTouches::iMenuSiF2},
    {"iF3", "iMenuSiF3", &cTouches::iF3, &cTouches::iMenuSiF3},
    {"iF4", "iMenuSiF4", &cTouches::iF4, &cTouches::iMenuSiF4},
    {"iF5", "iMenuSiF5", &cTouches::iF5, &cTouches::iMenuSiF5},
    {"iF6", "iMenuSiF6", &cTouches::iF6, &cTouches::iMenuSiF6},
    {"iF7", "iMenuSiF7", &cTouches::iF7, &cTouches::iMenuSiF7},
    {"iF8", "iMenuSiF8", &cTouches::iF8, &cTouches::iMenuSiF8},
    {"iF9", "iMenuSiF9", &cTouches::iF9, &cTouches::iMenuSiF9},
    {"iFlecheGauche", "iMenuSiFlecheGauche", &cTouches::iFlecheGauche, &cTouches::iMenuSiFlecheGauche},
    {"iFlecheDroite", "iMenuSiFlecheDroite", &cTouches::iFlecheDroite, &cTouches::iMenuSiFlecheDroite},
    {"iFlecheHaut", "iMenuSiFlecheHaut", &cTouches::iFlecheHaut, &cTouches::iMenuSiFlecheHaut},
    {"iFlecheBas", "iMenuSiFlecheBas", &cTouches::iFlecheBas, &cTouches::iMenuSiFlecheBas},
    {"iEsc", "iMenuSiESC", &cTouches::iEsc, &cTouches::iMenuSiESC},
    {"iEntree", "iMenuSiEntree", &cTouches::iEntree, &cTouches::iMenuSiEntree},
}};

// Only A to Z are folded, so "IESC" matches "iEsc"; other bytes must match exactly, and names of
// different lengths fail at once.
bool memeNom(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A null result means no entry has that flag or target name; each caller turns it into its own
// answer.
Membre trouve(std::string_view name) {
    for (const auto& t : kTouches) {
        if (memeNom(name, t.drapeau)) return t.membreDrapeau;
        if (memeNom(name, t.cible)) return t.membreCible;
    }
    return nullptr;
}

// Rejects any index outside 0 to kNbTouches-1 with std::out_of_range.
const Touche& touche(int key) {
    if (key < 0 || key >= cTouches::kNbTouches) throw std::out_of_range("key index out of range");
    return kTouches[static_cast<std::size_t>(key)];
}

// 32 + the weighted flags, in the 16-bit arithmetic of the original.
std::string octet(std::int16_t p1, std::int16_t p2, std::int16_t p4, std::int16_t p8, std::int16_t p16,
                  std::int16_t p64) {
    using trame::add16;
    using trame::mul16;
    // Every step uses trame's 16-bit helpers instead of int arithmetic. With p1=1, p4=1 and the
    // others 0, v is 32+1+4 = 37 before text::chr.
    std::int16_t v = add16(32, p1);
    v = add16(v, mul16(p2, 2));
    v = add16(v, mul16(p4, 4));
    v = add16(v, mul16(p8, 8));
    v = add16(v, mul16(p16, 16));
    v = add16(v, mul16(p64, 64));
    return text::chr(v);
}

}  // namespace

std::string cTouches::RenvoieMessage() const {
    // The message is a leading "2", five flag characters, then a space. The fifth character
    // carries only iEntree, so its other five weights are passed as 0.
    std::string out = "2";
    out += octet(i0, i1, i2, i3, i4, i5);
    out += octet(i6, i7, i8, i9, iF1, iF2);
    out += octet(iF3, iF4, iF5, iF6, iF7, iF8);
    out += octet(iF9, iFlecheGauche, iFlecheDroite, iFlecheHaut, iFlecheBas, iEsc);
    out += octet(iEntree, 0, 0, 0, 0, 0);
    out += ' ';
    return out;
}

// Sets only the flags; the menu targets keep their values.
void cTouches::ActiveTouchesFonction() {
    for (const auto& t : kTouches) this->*(t.membreDrapeau) = 1;
}

void cTouches::DesactiveTouchesFonction() {
    for (const auto& t : kTouches) this->*(t.membreDrapeau) = 0;
}

std::int16_t cTouches::getProperty(std::string_view name) const {
    const Membre m = trouve(name);
    if (m == nullptr) throw UnknownPropertyError(name);
    return this->*m;
}

// The name is checked before the value, so an unknown name throws UnknownPropertyError whatever
// the value; an out-of-range value throws from text::toInt16 before the member is touched.
void cTouches::setProperty(std::string_view name, std::int32_t value) {
    const Membre m = trouve(name);
    if (m == nullptr) throw UnknownPropertyError(name);
    this->*m = text::toInt16(value);
}

// Static: it consults only the name table.
bool cTouches::isProperty(std::string_view name) { return trouve(name) != nullptr; }

std::int16_t cTouches::flag(int key) const { return this->*(touche(key).membreDrapeau); }
void cTouches::setFlag(int key, std::int16_t value) { this->*(touche(key).membreDrapeau) = value; }
std::int16_t cTouches::target(int key) const { return this->*(touche(key).membreCible); }
void cTouches::setTarget(int key, std::int16_t value) { this->*(touche(key).membreCible) = value; }
std::string_view cTouches::flagName(int key) { return touche(key).drapeau; }
std::string_view cTouches::targetName(int key) { return touche(key).cible; }

}  // namespace ravlin::ecran
