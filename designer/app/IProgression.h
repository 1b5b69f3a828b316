#pragma once

// What a long task tells the designer's progress window: shown with its bar's maximum (value 0),
// then values, then hidden.
class IProgression {
public:
    virtual ~IProgression() = default;
    virtual void Affiche(int maximum) = 0;
    virtual void Valeur(int n) = 0;
    virtual void Masque() = 0;
};
