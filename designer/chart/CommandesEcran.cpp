/*
 * Commands that act on the screen named by the ecranCourant callback, through the screens held in
 * the generator state. GroupeTouches works in three steps: it pulls the terminal's edits into the
 * screen's data, changes the key flags there, then pushes the data back. The frame window is
 * created on first use and kept afterwards. The frame listing appends to that window and also
 * appends to trame.txt, while the coordinate listing replaces the window's text.
 */
#include "CommandesEcran.h"

#include "EtatGenerateur.h"
#include "FormTrame.h"
#include "QtTexte.h"
#include "UtilitairesTexte.h"
#include "ecran/cAffichage.h"
#include "ecran/cEcran.h"
#include "ecran/cTouches.h"
#include "platform/files/RegularFile.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Dialogs.h"

using ravlin::platform::MsgButtons;
using ravlin::platform::MsgIcon;

CommandesEcran::CommandesEcran(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues, Liens liens)
    : etat_(etat), dialogues_(dialogues), liens_(std::move(liens))
{
}

CommandesEcran::~CommandesEcran() = default;

void CommandesEcran::GroupeTouches(int premier, int dernier, int16_t valeur)
{
    const int n = liens_.ecranCourant();
    // Brings the screen's data up to date with the terminal before its flags change.
    liens_.transfertTerminalVersDonnees(n);
    ravlin::ecran::cTouches& t = *etat_.Ecran(n).MesTouches();
    // The full range 0 to kNbTouches - 1 uses cTouches' group calls instead of one flag per key.
    if (premier == 0 && dernier == ravlin::ecran::cTouches::kNbTouches - 1) {
        if (valeur)
            t.ActiveTouchesFonction();
        else
            t.DesactiveTouchesFonction();
    } else {
        for (int k = premier; k <= dernier; ++k)
            t.setFlag(k, valeur);
    }
    // The flags are saved with the document.
    if (liens_.marqueModifie)
        liens_.marqueModifie();
    liens_.transfertDonneesVersTerminal(n);
}

FormTrame& CommandesEcran::Trame()
{
    // One window is reused, so successive frame listings accumulate in it.
    if (!trame_)
        trame_ = std::make_unique<FormTrame>();
    return *trame_;
}

std::filesystem::path CommandesEcran::FichierTrame() const
{
    return ravlin::platform::writableFile(etat_.DossierProgramme, "trame.txt");
}

std::string CommandesEcran::LignesTrame(const std::string& trame, const std::string& message)
{
    // For example, trame "AB" with message "M" gives "\r\nAB\r\nOLD :M".
    return "\r\n" + trame + "\r\nOLD :" + message;
}

std::string CommandesEcran::ListeCoordonnees(const std::array<int32_t, 20>& rangs)
{
    std::string t;
    for (size_t k = 0; k < rangs.size(); ++k)
        t += "\r\nY" + std::to_string(k + 1) + " " + std::to_string(rangs[k]);
    return t;
}

void CommandesEcran::Menu_trame_ecran_Click()
{
    cEcran& e = etat_.Ecran(liens_.ecranCourant());
    const std::string trame = e.RenvoieTrameEcran();
    const std::string message = e.RenvoieMessage(9, 2, 3, 4);
    FormTrame& f = Trame();
    f.show();
    f.setTexte(f.Texte() + LignesTrame(trame, message));

    const std::filesystem::path chemin = FichierTrame();
    std::string raison;
    // Only the frame goes to the file, not the message. A failed write shows its reason in the
    // interface language, and the window keeps the lines already added.
    if (!ravlin::platform::appendToFile(chemin.string(), trame + "\r\n", &raison)) {
        dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue,
                                                 QU(SelonLangue(etat_.sLangue, "Could not write ", "Impossible d'\u00e9crire ")) +
                                                     QString::fromStdString(raison)),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Trame"));
    }
}

void CommandesEcran::mCoordY_Click()
{
    FormTrame& f = Trame();
    f.show();
    cEcran& e = etat_.Ecran(liens_.ecranCourant());
    std::array<int32_t, 20> rangs{};
    // Display items 1 to 20 fill slots 0 to 19, which the listing labels Y1 to Y20.
    for (int k = 1; k <= 20; ++k)
        rangs[static_cast<size_t>(k - 1)] = e.MonAffichage(k)->GetY();
    f.setTexte(ListeCoordonnees(rangs));
}
