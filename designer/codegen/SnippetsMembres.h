#pragma once
#include <string>
#include <vector>

class EtatGenerateur;

// The Visual Basic snippets of the code window's member tabs, one writer per tab, and the
// notice shown for the other languages. Each writer gives its lines (Windows-1252, without their
// CR LF) for the model code of the moment and the control instance the window addresses.
class SnippetsMembres {
public:
    using Lignes = std::vector<std::string>;

    SnippetsMembres(const EtatGenerateur& etat, const std::string& sNomControle);

    Lignes GenereSetupVB() const;
    Lignes GenereOpenRFVB() const;
    Lignes GenereCloseRFVB() const;
    Lignes GenereTraceVB() const;
    Lignes GenereErrorEventVB() const;
    Lignes GenereSendScreenVB() const;
    Lignes GenereStatusVB() const;
    Lignes GenereGetIDVB() const;
    Lignes GenereReleaseTerminalAddressVB() const;
    Lignes GenereGetVersionVB() const;
    // The writer of tab 1 to 11 but 4; no line for any other tab.
    Lignes GenereOnglet(int onglet) const;

    Lignes Avis() const;

    // Model codes 4 and up address the 2.4 GHz control.
    static bool Famille24GHz(int iModele) { return iModele >= 4; }
    // The control instance the snippets of a model's family address.
    static std::string NomControle(int iModele) { return Famille24GHz(iModele) ? "Ravlin24RF1" : "RavlinKvtRF1"; }
    // Display lines of a model: 4 below code 4, 8 for codes 4 and 5, 20 from code 6.
    static int LignesAffichage(int iModele);

private:
    bool famille24() const;
    const std::string& texte(int n) const;

    const EtatGenerateur& etat_;
    const std::string& ctl_;
};
