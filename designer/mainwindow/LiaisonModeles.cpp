/*
 * Connects the model change to the main window. Changement builds the ChangementModele on its
 * first call. It gives the object callbacks for asking, for messages, for the terminal window's
 * picture and data, for the zoom, and for marking the document modified. It then plugs Convertit
 * in as the conversion. Convertit wraps the chart surface and the terminal window in a HoteFenetre
 * and runs ConversionModele on the window's state and chart.
 */
#include "LiaisonModeles.h"

#include <QLabel>
#include <QAction>
#include <functional>

#include "ConversionModele.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "QtTexte.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;

namespace {
// The chart surface and the terminal window, as a model conversion sees them.
class HoteFenetre : public HoteConversion {
public:
    HoteFenetre(QWidget& out, std::function<void(int)> apresZoom, std::function<void()> rafraichit)
        : out_(out), apresZoom_(std::move(apresZoom)), rafraichit_(std::move(rafraichit))
    {
    }
    void RedessinGraphe(bool visible) override
    {
        // Hiding the surface is enough; a repaint is requested only when it becomes visible.
        out_.setVisible(visible);
        if (visible)
            out_.update();
    }
    int LargeurSurface() const override { return out_.width(); }
    int HauteurSurface() const override { return out_.height(); }
    void ApresZoom(int ancre) override { apresZoom_(ancre); }
    void RafraichissementFinal() override { rafraichit_(); }

private:
    QWidget& out_;
    std::function<void(int)> apresZoom_;
    std::function<void()> rafraichit_;
};
}

LiaisonModeles::LiaisonModeles(Generateur& fenetre) : f_(fenetre) {}

LiaisonModeles::~LiaisonModeles() = default;

ChangementModele& LiaisonModeles::Changement()
{
    // Built once. Later calls return the same object, whose callbacks capture this, so the object
    // relies on this LiaisonModeles staying alive.
    if (!changement_) {
        ChangementModele::Services s;
        s.confirmer = [this] {
            // Only the OK answer confirms; Cancel or closing the box returns false.
            return f_.dialogues_.messageBox(Q(f_.etat_.Texte(267)), MsgButtons::OkCancel, MsgIcon::Information, "Ravlin") ==
                   MsgAnswer::Ok;
        };
        s.message = [this](const std::string& texte) {
            f_.dialogues_.messageBox(QU(texte), MsgButtons::Ok, MsgIcon::None, kTitreProgramme);
        };
        s.prepareImage = [this](const std::string& chemin) { return f_.Lecteur().PrepareImage(chemin); };
        s.valideLecteur = [this] { f_.Lecteur().TransfertTerminalVersDonnees(f_.iEcranCourant); };
        s.zoomParDefaut = [this] { f_.ZoomParDefaut(); };
        s.afficheLecteur = [this](int code) {
            FormLecteur& l = f_.Lecteur();
            // The picture is set, and the window is restored if it was minimised, before it is
            // shown and placed. A minimised window would otherwise be placed and filled while
            // still minimised. Code 1 also positions the line before the current screen's data is
            // copied in.
            l.PoseImage();
            if (l.isMinimized())
                l.showNormal();
            f_.AfficherLecteur();
            l.Placement(code);
            if (code == 1)
                l.PositionneLigne();
            l.TransfertDonneesVersTerminal(f_.iEcranCourant);
            l.setVisible(true);
        };
        s.marqueModifie = [this](const std::string& libelle) {
            f_.etat_.iModifie = 1;
            // The caption marks the change only when a file name is set, and "Valider" is turned
            // off.
            if (!f_.sFichierCourant.empty())
                f_.legende(true);
            f_.Panneaux[0]->setText(QU(libelle));
            f_.Boutons[12]->setEnabled(false);
        };
        changement_ = std::make_unique<ChangementModele>(f_.etat_, std::move(s));
        // Assigned after construction because the conversion is a member of ChangementModele, not
        // one of its Services.
        changement_->convertirModele = [this](int p, int n) { return Convertit(p, n); };
    }
    return *changement_;
}

bool LiaisonModeles::Convertit(int iModelePrecedent, int iModeleNouveau)
{
    HoteFenetre hote(
        *f_.Out,
        [this](int ancre) {
            // The anchor becomes current as AllerEcran makes it, but the terminal window is not
            // written back: it still shows the previous model's screen.
            f_.graphique_->SynchroniseBarres();
            f_.graphique_->AjusterPolice();
            f_.iEcranCourant = static_cast<int16_t>(ancre);
            f_.Lecteur().TransfertDonneesVersTerminal(ancre);
        },
        [this] { f_.Lecteur().TransfertDonneesVersTerminal(f_.iEcranCourant); });
    return ConversionModele(f_.etat_, f_.graphe, hote).Convertir(iModelePrecedent, iModeleNouveau);
}
