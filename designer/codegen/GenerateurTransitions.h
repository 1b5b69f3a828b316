#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IProgression.h"

class EtatGenerateur;
class PaneCode;

// Writes the Visual Basic Transition event procedure of the document: a header, the branch for
// connections, then one block per screen that the host has to answer (an enabled key leading to
// no screen, or an input zone not in fast mass entry alone). The document is only read.
class GenerateurTransitions {
public:
    GenerateurTransitions(EtatGenerateur& etat, const std::string& sNomControle);

    // Told of the run's progress (0, then 1, then per screen up to 90, then 100).
    void setProgression(IProgression* progression) { progression_ = progression; }
    // Called where the window system may process pending events.
    void setPasseEvenements(std::function<void()> passe) { passe_ = std::move(passe); }

    // What the code pane shows while the procedure is built.
    std::vector<std::string> LignesAttente() const;
    // Empties the store and writes the whole procedure into it, coloured.
    void GenereTransitionsVB(PaneCode& rtf2);

    void EcritEnteteTransition(PaneCode& rtf2) const;
    // 1 when the screen has a key enabled with no target screen, else 0.
    std::int32_t TouchesActivesEcran(int ecran) const;
    void GenereTouchesEcranVB(PaneCode& rtf2, int ecran) const;
    // The answer template, every line after the given number of tabs; alike for every screen.
    void GenereCorpsTransitionVB(PaneCode& rtf2, int ecran, int indentation) const;

private:
    void prologue(PaneCode& rtf2) const;
    void blocEcran(PaneCode& rtf2, int ecran) const;
    // The branch of an input zone: its comment, its test of iMode, the answer template.
    void brancheSaisie(PaneCode& rtf2, int ecran, int texteAvant, const char* test, int texteDedans) const;
    void valeur(int n) const;
    void passe() const;

    EtatGenerateur& etat_;
    const std::string& ctl_;
    IProgression* progression_ = nullptr;
    std::function<void()> passe_;
};
