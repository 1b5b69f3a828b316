#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravlin::ecran {

// The 25 keys of a screen: an enable flag and a target screen (0 = none) for each.
// Key order (index 0..24): 0..9, F1..F9, left, right, up, down, ESC, Enter.
class cTouches {
public:
    static constexpr int kNbTouches = 25;

    std::int16_t i0 = 0, i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0, i8 = 0, i9 = 0;
    std::int16_t iF1 = 0, iF2 = 0, iF3 = 0, iF4 = 0, iF5 = 0, iF6 = 0, iF7 = 0, iF8 = 0, iF9 = 0;
    std::int16_t iFlecheGauche = 0, iFlecheDroite = 0, iFlecheHaut = 0, iFlecheBas = 0;
    std::int16_t iEsc = 0, iEntree = 0;

    std::int16_t iMenuSi0 = 0, iMenuSi1 = 0, iMenuSi2 = 0, iMenuSi3 = 0, iMenuSi4 = 0;
    std::int16_t iMenuSi5 = 0, iMenuSi6 = 0, iMenuSi7 = 0, iMenuSi8 = 0, iMenuSi9 = 0;
    std::int16_t iMenuSiF1 = 0, iMenuSiF2 = 0, iMenuSiF3 = 0, iMenuSiF4 = 0, iMenuSiF5 = 0;
    std::int16_t iMenuSiF6 = 0, iMenuSiF7 = 0, iMenuSiF8 = 0, iMenuSiF9 = 0;
    std::int16_t iMenuSiFlecheGauche = 0, iMenuSiFlecheDroite = 0, iMenuSiFlecheHaut = 0;
    std::int16_t iMenuSiFlecheBas = 0, iMenuSiESC = 0, iMenuSiEntree = 0;

    // The key part of the frame: "2", five packed key bytes, a blank. Flags other than 0 and 1
    // can raise text::OverflowError or text::InvalidCallError.
    std::string RenvoieMessage() const;
    void ActiveTouchesFonction();     // all 25 flags to 1, targets untouched
    void DesactiveTouchesFonction();  // all 25 flags to 0

    // Access by a name built at run time ("i7", "iF3", "iMenuSiF3", "iMenuSiESC" ...), for the
    // 50 names above; names are matched without regard to case, as automation clients did.
    // An unknown name raises UnknownPropertyError; setProperty raises text::OverflowError
    // outside the 16-bit range.
    std::int16_t getProperty(std::string_view name) const;
    void setProperty(std::string_view name, std::int32_t value);
    static bool isProperty(std::string_view name);

    // Access by key index 0..24 (key order above); std::out_of_range outside.
    std::int16_t flag(int key) const;
    void setFlag(int key, std::int16_t value);
    std::int16_t target(int key) const;
    void setTarget(int key, std::int16_t value);
    static std::string_view flagName(int key);    // "i0" ... "iEntree"
    static std::string_view targetName(int key);  // "iMenuSi0" ... "iMenuSiEntree"
};

class UnknownPropertyError : public std::invalid_argument {
public:
    explicit UnknownPropertyError(std::string_view name)
        : std::invalid_argument("Object doesn't support this property or method: " + std::string(name)) {}
};

}  // namespace ravlin::ecran
