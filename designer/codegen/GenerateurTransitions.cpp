/*
 * Writes the Visual Basic Transition event procedure of the control named ctl_ into a PaneCode.
 * GenereTransitionsVB writes the header, then the prologue, then one block per screen 1 to
 * kEcrans, and colours comments once at the end; between steps it reports to the optional
 * IProgression and calls the optional passe_ callback. A screen gets a block only if it exists and
 * has an open key or an input activation. The block holds one branch per open key under iMode 1
 * and input branches under iMode 2 or 3, each ending in the same body, whose arguments are written
 * as question marks.
 */
#include "GenerateurTransitions.h"

#include "EtatGenerateur.h"
#include "IProgression.h"
#include "PaneCode.h"
#include "SnippetsMembres.h"
#include "ecran/Texte.h"
#include "ecran/cEcran.h"
#include "platform/text/BasicNumbers.h"

using ravlin::ecran::SupprimeEspaces;

namespace {
// Numbers in the Str form: one blank before the digits.
std::string str(int n)
{
    return ravlin::text::str(static_cast<std::int64_t>(n));
}

// An apostrophe and 64 stars, so the bar is itself a Visual Basic comment.
const std::string kBarre = "'" + std::string(64, '*');
const std::string kHuitBlancs(8, ' ');
// Ten digits, nine function keys and the six keys of kAutresTouches.
constexpr int kTouches = 25;

// The six keys after the ten digits and nine function keys: the text of their comment and the
// name they bear in terminal messages.
struct Touche {
    int texteCommentaire;
    const char* nom;
};
constexpr Touche kAutresTouches[] = {{73, "LFT"}, {74, "RGT"}, {75, "UP"}, {76, "DWN"}, {77, "ESC"}, {78, "ENT"}};

std::string tabs(int n)
{
    return std::string(static_cast<size_t>(n), '\t');
}

// Flag and target of key k (key order 0..9, F1..F9, left, right, up, down, ESC, Enter). Digits
// and function keys go through the library's access by name, with names built as the library's
// clients build them.
std::pair<int16_t, int16_t> etatTouche(const ravlin::ecran::cTouches& t, int k)
{
    // Names are built with str, then SupprimeEspaces is applied to the name before the lookup by
    // name.
    if (k < 10)
        return {t.getProperty(SupprimeEspaces("i" + str(k))), t.getProperty(SupprimeEspaces("iMenuSi" + str(k)))};
    // Indices 10 to 18 are F1 to F9.
    if (k < 19) {
        const int f = k - 9;
        return {t.getProperty(SupprimeEspaces("iF" + str(f))), t.getProperty(SupprimeEspaces("iMenuSiF" + str(f)))};
    }
    switch (k) {
    case 19: return {t.iFlecheGauche, t.iMenuSiFlecheGauche};
    case 20: return {t.iFlecheDroite, t.iMenuSiFlecheDroite};
    case 21: return {t.iFlecheHaut, t.iMenuSiFlecheHaut};
    case 22: return {t.iFlecheBas, t.iMenuSiFlecheBas};
    case 23: return {t.iEsc, t.iMenuSiESC};
    // Index 24 and beyond give the Enter key.
    default: return {t.iEntree, t.iMenuSiEntree};
    }
}

bool ouverte(const std::pair<int16_t, int16_t>& touche)
{
    // A key gets a branch only when its flag is 1 and its menu flag is 0.
    return touche.first == 1 && touche.second == 0;
}
}  // namespace

GenerateurTransitions::GenerateurTransitions(EtatGenerateur& etat, const std::string& sNomControle)
    : etat_(etat), ctl_(sNomControle)
{
}

void GenerateurTransitions::valeur(int n) const
{
    if (progression_)
        progression_->Valeur(n);
}

void GenerateurTransitions::passe() const
{
    if (passe_)
        passe_();
}

std::vector<std::string> GenerateurTransitions::LignesAttente() const
{
    // Shown in the pane while the procedure is being built.
    return {kBarre, "'" + etat_.Texte(326), kBarre};
}

void GenerateurTransitions::GenereTransitionsVB(PaneCode& rtf2)
{
    // The store is emptied first, so only the new procedure is left in it.
    rtf2.Vide();
    if (progression_)
        progression_->Affiche(100);
    passe();
    EcritEnteteTransition(rtf2);
    prologue(rtf2);
    valeur(1);
    passe();
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i) {
        blocEcran(rtf2, i);
        // Progress is 1 for screens 1 and 2, then the screen number capped at 90: screen 50 gives
        // 50, screen 95 gives 90; 100 comes after colouring.
        valeur(i < 3 ? 1 : i <= 90 ? i : 90);
        passe();
    }
    // Colouring runs once over the whole store, after every block is written.
    rtf2.ColoreCommentaires();
    valeur(100);
    if (progression_)
        progression_->Masque();
    passe();
}

void GenerateurTransitions::EcritEnteteTransition(PaneCode& p) const
{
    const auto& t = etat_.Texte;
    const std::string q = "\"";
    p.AjouteLigne("Private Sub " + ctl_ +
                  "_Transition(ByVal sData As String, ByVal iTerAdress As Integer, ByVal iMode As Integer, "
                  "ByVal iScreen As Integer, ByVal iSynchro As Integer)");
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'sData: " + t(281));
    p.AjouteLigne("'iTerAdress: " + t(45));
    p.AjouteLigne("'");
    p.AjouteLigne("'iMode:");
    p.AjouteLigne("'       0 -> " + t(323));
    p.AjouteLigne("'       1 -> " + t(51));
    p.AjouteLigne("'       2 -> " + t(282));
    p.AjouteLigne("'       3 -> " + t(283));
    p.AjouteLigne("'       9 -> " + t(284));
    p.AjouteLigne("'");
    p.AjouteLigne("'iScreen: " + t(46));
    p.AjouteLigne("'iSynchro: " + t(50));
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'" + t(55));
    p.AjouteLigne("'   " + t(56) + "  sData");
    // 0 stands alone; 1 to 9 each share a line with the function key of the same digit.
    p.AjouteLigne("'   0:" + kHuitBlancs + q + "0" + q);
    for (char d = '1'; d <= '9'; ++d) {
        const std::string c(1, d);
        p.AjouteLigne("'   " + c + ":" + kHuitBlancs + q + c + q + kHuitBlancs + "F" + c + ":" + kHuitBlancs + q + "F" +
                      c + q);
    }
    p.AjouteLigne("'   " + t(57) + "\t\t" + q + "LFT" + q);
    p.AjouteLigne("'   " + t(58) + "\t\t" + q + "RGT" + q);
    p.AjouteLigne("'   " + t(59) + "\t\t" + q + "UP" + q);
    p.AjouteLigne("'   " + t(60) + "\t\t" + q + "DWN" + q);
    // ESC and ENT take one more tab than the other keys.
    p.AjouteLigne("'   " + t(61) + "\t\t\t" + q + "ESC" + q);
    p.AjouteLigne("'   " + t(62) + "\t\t\t" + q + "ENT" + q);
    p.AjouteLigne(kBarre);
}

void GenerateurTransitions::prologue(PaneCode& p) const
{
    const auto& t = etat_.Texte;
    p.AjouteLigne("'");
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'" + t(330));
    p.AjouteLigne(kBarre);
    p.AjouteLigne("Dim iSetLineError as iSetLineStatus");
    p.AjouteLigne("Dim iSetNextScreenError as iSetNextScreenStatus");
    p.AjouteLigne("'");
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'" + t(63));
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'" + t(64));
    p.AjouteLigne("'" + t(65));
    p.AjouteLigne(kBarre);
    // Mode 0 leaves the procedure before any screen block is reached.
    p.AjouteLigne("If iMode = 0 Then");
    p.AjouteLigne("\t'" + t(66));
    p.AjouteLigne("\tCall " + ctl_ + ".SetNextScreen(?)");
    p.AjouteLigne("\tExit Sub");
    p.AjouteLigne("End If");
    p.AjouteLigne("");
}

std::int32_t GenerateurTransitions::TouchesActivesEcran(int ecran) const
{
    // Returns 1 at the first open key; a missing screen, a screen without keys or a screen with no
    // open key gives 0.
    if (!etat_.EcranExiste(ecran))
        return 0;
    cEcran& e = etat_.Ecran(ecran);
    if (!e.hasMesTouches())
        return 0;
    const auto& touches = *e.MesTouches();
    for (int k = 0; k < kTouches; ++k)
        if (ouverte(etatTouche(touches, k)))
            return 1;
    return 0;
}

void GenerateurTransitions::GenereTouchesEcranVB(PaneCode& p, int ecran) const
{
    const auto& t = etat_.Texte;
    // Reached only after TouchesActivesEcran returned 1, so the screen and its keys exist.
    const auto& touches = *etat_.Ecran(ecran).MesTouches();
    p.AjouteLigne("\t'" + t(71));
    p.AjouteLigne("\tIf iMode = 1 Then");
    for (int k = 0; k < kTouches; ++k) {
        if (!ouverte(etatTouche(touches, k)))
            continue;
        std::string commentaire, nom;
        if (k < 10) {
            // The comment takes str's blank before the number, while the sData name uses to_string
            // without one: k 12 gives "F3" in the test, matching the list in the header.
            commentaire = "'" + t(72) + str(k);
            nom = std::to_string(k);
        } else if (k < 19) {
            commentaire = "'" + t(72) + "F" + str(k - 9);
            nom = "F" + std::to_string(k - 9);
        } else {
            // k 19 to 24 index entries 0 to 5.
            const Touche& autre = kAutresTouches[k - 19];
            commentaire = "'" + t(autre.texteCommentaire);
            nom = autre.nom;
        }
        p.AjouteLigne("\t\t" + commentaire);
        p.AjouteLigne("\t\tif sData=\"" + nom + "\" then");
        // The body is indented three tabs, inside the key's if.
        GenereCorpsTransitionVB(p, ecran, 3);
        p.AjouteLigne("\t\tEnd If");
        p.AjouteLigne("\t\t");
    }
    p.AjouteLigne("\tEnd If");
}

// The screen number is not used: every body is the same.
void GenerateurTransitions::GenereCorpsTransitionVB(PaneCode& p, int /*ecran*/, int indentation) const
{
    const auto& t = etat_.Texte;
    const std::string i = tabs(indentation);
    p.AjouteLigne(i + "'" + t(79));
    p.AjouteLigne(i + "'");
    p.AjouteLigne(i + " ");
    p.AjouteLigne(i + t(303));
    p.AjouteLigne(i + t(301));
    p.AjouteLigne(i + "' Type : iSetLineStatus");
    p.AjouteLigne(i + "'         slOk = 0");
    p.AjouteLigne(i + "'         slLineNotValid = 1");
    const int lignes = SnippetsMembres::LignesAffichage(etat_.iModele);
    // One SetLine call per display line of the model.
    for (int n = 1; n <= lignes; ++n)
        p.AjouteLigne(i + "iSetLineError= " + ctl_ + ".SetLine(" + str(n) + ",\"?\")");
    p.AjouteLigne(i + "'" + t(80));
    p.AjouteLigne(i + "Call " + ctl_ + ".SetDefaultInput ( \"?\" )");
    p.AjouteLigne(i + " ");
    p.AjouteLigne(i + t(304));
    p.AjouteLigne(i + t(301));
    p.AjouteLigne(i + "' Type : iSetNextScreenStatus");
    p.AjouteLigne(i + "'         snsOk = 0");
    p.AjouteLigne(i + "'         snsScreenNotValid = 1");
    p.AjouteLigne(i + "iSetNextScreenError=" + ctl_ + ".SetNextScreen(?)");
    p.AjouteLigne(i + "Exit Sub");
}

void GenerateurTransitions::brancheSaisie(PaneCode& p, int ecran, int texteAvant, const char* test,
                                          int texteDedans) const
{
    const auto& t = etat_.Texte;
    p.AjouteLigne("\t'" + t(texteAvant));
    p.AjouteLigne(std::string("\t") + test);
    p.AjouteLigne("\t\t'" + t(texteDedans));
    p.AjouteLigne("");
    // Input branches put the body two tabs in, one level shallower than key branches.
    GenereCorpsTransitionVB(p, ecran, 2);
    p.AjouteLigne("\tEnd If");
}

void GenerateurTransitions::blocEcran(PaneCode& p, int ecran) const
{
    // A screen never created has no key and no input zone.
    if (!etat_.EcranExiste(ecran))
        return;
    cEcran& e = etat_.Ecran(ecran);
    const bool touches = TouchesActivesEcran(ecran) == 1;
    bool simple = false, masse = false;
    if (e.hasMonActivationSaisie()) {
        const auto& s = *e.MonActivationSaisie();
        // Simple input needs a maximum above 0 and neither mass flag; mass input needs a maximum
        // and the standard flag. With only the fast flag set, neither branch is written.
        simple = s.iMaximum > 0 && s.iSaisieMasseStandard == 0 && s.iSaisieMasseRapide == 0;
        masse = s.iMaximum > 0 && s.iSaisieMasseStandard > 0;
    }
    // A screen with no open key and no input branch gets no block.
    if (!touches && !simple && !masse)
        return;
    const auto& t = etat_.Texte;
    const std::string n = str(ecran);
    p.AjouteLigne("");
    p.AjouteLigne(kBarre);
    p.AjouteLigne("'" + t(67) + n);
    p.AjouteLigne(kBarre);
    p.AjouteLigne("If iScreen = " + n + " Then");
    if (touches)
        GenereTouchesEcranVB(p, ecran);
    // simple and masse cannot both hold, since one needs the standard flag at 0 and the other
    // above 0.
    if (simple)
        brancheSaisie(p, ecran, 69, "If iMode = 2 or iMode = 3 Then", 68);
    if (masse)
        brancheSaisie(p, ecran, 70, "If iMode = 3 Then", 70);
    p.AjouteLigne("End If");
}
