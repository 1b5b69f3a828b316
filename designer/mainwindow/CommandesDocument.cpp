/*
 * Implements the main window's document commands: new, open, recent files, save, save as and a
 * timed autosave, acting on the window f_, the generator state, the dialogs and the settings.
 * Opening checks the .ecr header, reads the file into fresh screens and replaces the document only
 * after a full read, then restores the chart and runs the model change. Saving may ask for a
 * format and a name, copies the existing file aside, writes the file and then an autosave copy,
 * and updates the four recent-file entries. etat_.bEcritureEnCours is set for each read or write,
 * and the commands that read or write return early while it is set. Event pumping during a read or
 * write skips user input but still lets timer events through, so the autosave tick also checks the
 * flag.
 */
#include "CommandesDocument.h"

#include "UtilitairesTexte.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include <span>

#include "ecran/EcrivainEcr.h"
#include "FormAntenne.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "Intro.h"
#include "Progression.h"
#include "ModeleTerminal.h"
#include "QtTexte.h"
#include "ecran/EcrHeader.h"
#include "ecran/cEcran.h"
#include "ecran/cStockage.h"
#include "platform/files/AtomicFile.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;
using ravlin::ecran::cStockage;

namespace {
// Runs a scope's last step on every way out.
template <typename F>
struct EnSortie {
    // The callable runs in the destructor, so the flag reset happens on every return path; the
    // deduction guide below lets EnSortie fin{lambda} deduce F.
    F f;
    ~EnSortie() { f(); }
};
template <typename F>
EnSortie(F) -> EnSortie<F>;

// Any library icon other than Exclamation or Information is shown without an icon.
MsgIcon iconeBibliotheque(ravlin::ecran::MessageIcon icone)
{
    switch (icone) {
    case ravlin::ecran::MessageIcon::Exclamation: return MsgIcon::Exclamation;
    case ravlin::ecran::MessageIcon::Information: return MsgIcon::Information;
    default: return MsgIcon::None;
    }
}
}

CommandesDocument::CommandesDocument(Generateur& fenetre, EtatGenerateur& etat, Dialogs& dialogues,
                                     const Settings& reglages)
    : f_(fenetre), etat_(etat), dialogues_(dialogues), reglages_(reglages)
{
}

void CommandesDocument::ChargerRecents()
{
    // Four entries, stored under keys Fichier1 to Fichier4; an empty stored name hides its menu
    // item.
    for (int i = 0; i < 4; ++i) {
        f_.AnciensFichiers[static_cast<size_t>(i)] =
            reglages_.getSetting(kAppReglages, kSectionRecents, "Fichier" + std::to_string(i + 1), "");
        f_.mAncienFichier[static_cast<size_t>(i)]->setText(QU(f_.AnciensFichiers[static_cast<size_t>(i)]));
        f_.mAncienFichier[static_cast<size_t>(i)]->setVisible(!f_.AnciensFichiers[static_cast<size_t>(i)].empty());
    }
}

void CommandesDocument::TopMinuterie()
{
    // Saves on every fifth tick: ticks 1 to 4 return, the fifth resets the count to 0 and writes
    // only the autosave copy, and only for a named document when no read or write is running.
    if (++f_.iCompteurMinuterie < 5)
        return;
    f_.iCompteurMinuterie = 0;
    if (!f_.sFichierCourant.empty() && !etat_.bEcritureEnCours)
        EnregistrerDocument(false, true);
}

bool CommandesDocument::QuestionEnregistrer()
{
    // Returns false only when the user chose to save and the save failed or was cancelled; callers
    // stop on false. An unmodified document, or the answer No, lets them go on.
    if (etat_.iModifie != 1)
        return true;
    const MsgAnswer r = dialogues_.messageBox(Q(etat_.Texte(290)), MsgButtons::YesNo, MsgIcon::Information, "Ravlin");
    if (r != MsgAnswer::Yes)
        return true;
    return EnregistrerCourant();
}

bool CommandesDocument::EnregistrerCourant()
{
    if (!f_.sFichierCourant.empty())
        return EnregistrerDocument(false, false);
    // An unnamed document goes through Save As; the reader is hidden around the dialog and shown
    // again whatever the outcome.
    f_.Lecteur().hide();
    const bool ok = EnregistrerDocument(true, false);
    f_.Lecteur().show();
    return ok;
}

void CommandesDocument::Nouveau()
{
    if (etat_.bEcritureEnCours || !QuestionEnregistrer())
        return;
    // Out is hidden while every screen is freed and the chart is laid out for the current model
    // size; screen 1 is loaded into the terminal before the extents are recomputed, and the
    // document is marked unmodified last.
    f_.sFichierCourant.clear();
    f_.legende(false);
    f_.VScroll1->setValue(0);
    f_.HScroll1->setValue(0);
    f_.Out->hide();
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i)
        etat_.LibereEcran(i);
    f_.graphe.DispositionNouveau(etat_.iNbLignesModele, etat_.iNbColonnesModele);
    f_.iEcranCourant = 1;
    f_.Lecteur().TransfertDonneesVersTerminal(1);
    f_.graphe.EtendueBoites(etat_.iModelePrecedent);
    f_.ZoomGraphe(1.2f);
    f_.Rafraichissement();
    f_.afficheEtatEcran1();
    etat_.iModifie = 0;
    f_.Out->show();
}

void CommandesDocument::Ouvrir()
{
    if (etat_.bEcritureEnCours)
        return;
    f_.Lecteur().hide();
    if (QuestionEnregistrer())
        OuvrirDocument("");
    f_.Lecteur().show();
}

void CommandesDocument::OuvrirRecent(int index)
{
    // Only indices 0 to 3 match the four entries.
    if (index < 0 || index > 3 || etat_.bEcritureEnCours || !QuestionEnregistrer())
        return;
    const std::string nom = f_.AnciensFichiers[static_cast<size_t>(index)];
    if (!nom.empty())
        OuvrirDocument(nom);
}

void CommandesDocument::Ecrire()
{
    // A document without a name goes through Save As; nothing is marked saved unwritten.
    if (f_.sFichierCourant.empty())
        EnregistrerCourant();
    else
        EnregistrerDocument(false, false);
}

void CommandesDocument::EnregistrerSous()
{
    f_.Lecteur().hide();
    EnregistrerDocument(true, false);
    f_.Lecteur().show();
}


// Returns 1 and fills the outputs only for an Ok header with at least one screen; every other case
// shows a message and returns -1 with the outputs untouched. An Ok header with no screen falls
// through to the invalid-file message.
int CommandesDocument::VerifierFichierEcr(const std::string& sNom, int32_t& lVersion, int32_t& lNombre)
{
    using ravlin::ecran::EcrHeader;
    const EcrHeader entete = ravlin::ecran::readEcrHeader(sNom);
    switch (entete.status) {
    case EcrHeader::Status::Ok:
        // A file without a screen would replace the document with an empty one.
        if (entete.count > 0) {
            lVersion = entete.version;
            lNombre = entete.count;
            return 1;
        }
        [[fallthrough]];
    case EcrHeader::Status::NotEcr:
        dialogues_.messageBox("Le fichier " + QU(sNom) + " n'est pas un fichier .ecr valide", MsgButtons::Ok,
                              MsgIcon::None, kTitreProgramme);
        break;
    case EcrHeader::Status::Empty:
        dialogues_.messageBox(Q(etat_.Texte(40)), MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
        break;
    case EcrHeader::Status::NotAFile:
        // Saying what the name is tells more than "does not exist" of a folder or a FIFO.
        dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue, QU(sNom) + Q(": " + entete.description)), MsgButtons::Ok,
                              MsgIcon::None, kTitreProgramme);
        break;
    case EcrHeader::Status::Error:
        dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue, Q("Probl\xE8me LireVersionFichier " + entete.description)),
                              MsgButtons::Ok,
                              MsgIcon::None, kTitreProgramme);
        break;
    }
    return -1;
}

bool CommandesDocument::OuvrirDocument(const std::string& sNom)
{
    if (etat_.bEcritureEnCours)
        return false;
    std::string chemin = sNom;
    // An empty name opens the file dialog in the program folder; cancelling returns false with the
    // document unchanged.
    if (chemin.empty()) {
        // The Open dialog lists every file: no file-type list.
        FileDialogOptions o;
        o.defaultExtension = "*.ecr";
        o.initialDir = QU(etat_.DossierProgramme.string());
        const auto choix = dialogues_.openFile(o);
        if (!choix)
            return false;
        chemin = U(*choix);
    }
    std::error_code ec;
    // The error_code overload does not throw; an error counts as a missing file.
    if (!std::filesystem::exists(chemin, ec)) {
        dialogues_.messageBox(Q(etat_.Texte(41)) + " " + QU(chemin), MsgButtons::Ok, MsgIcon::None, kTitreProgramme);
        return false;
    }
    int32_t version = 0, nombre = 0;
    if (VerifierFichierEcr(chemin, version, nombre) != 1)
        return false;
    // The same test as the reader's: only an ordinary file counts as the marker.
    if (version < 6 && !std::filesystem::is_regular_file(ravlin::ecran::version5MarkerPath(), ec)) {
        dialogues_.messageBox(Q(etat_.Texte(5)), MsgButtons::Ok, MsgIcon::Information, kTitreProgramme);
        return false;
    }

    // The file is read into 100 new screens; the document takes them over only when the
    // reader got through the whole file.
    std::array<std::shared_ptr<cEcran>, EtatGenerateur::kEcrans> lus;
    for (auto& e : lus) {
        // Each fresh screen starts with model 3; the model chosen later is the highest
        // iTypelecteur over all screens.
        e = std::make_shared<cEcran>();
        e->iTypelecteur = 3;
    }
    std::array<int32_t, 600> donnees{};
    int32_t resultat = cStockage::kEchec;
    {
        // The flag is cleared by fin when this block ends, even if LireFichier throws, and so
        // before any later dialog. The reader's first callback shows library messages; the second
        // pumps events other than user input.
        etat_.bEcritureEnCours = true;
        EnSortie fin{[this] { etat_.bEcritureEnCours = false; }};
        cStockage lecteur(
            [this](const ravlin::ecran::LibraryMessage& m) {
                dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue, Q(m.text)), MsgButtons::Ok,
                                      iconeBibliotheque(m.icon),
                                      m.title.empty() ? QString(kTitreProgramme) : Q(m.title));
            },
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        resultat = lecteur.LireFichier(chemin, lus, donnees);
    }
    // A version-4 file holds nothing the reader can take: taking it over would let the next
    // save replace it with an empty document, so it is refused like any older file.
    if (resultat == cStockage::kVersion4)
        dialogues_.messageBox(Q(etat_.Texte(5)), MsgButtons::Ok, MsgIcon::Information, kTitreProgramme);
    // Any result other than kLu discards lus, so the open document stays as it was.
    if (resultat != cStockage::kLu) {
        f_.Out->show();
        return false;
    }

    // Ecrans() is indexed from 1, as the subspan(1) in ecritFichier also assumes.
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i)
        etat_.Ecrans()[static_cast<size_t>(i)] = lus[static_cast<size_t>(i - 1)];
    // A version-9 file sets iFormatChoisi to 0, which makes the next manual save ask before
    // switching it to 1.
    etat_.iFormatChoisi = version == 9 ? 0 : 1;
    f_.sFichierCourant = chemin;
    f_.legende(false);
    f_.EffacerGraphe();
    f_.Out->hide();

    // The model is the highest iTypelecteur, and at least 1: screens tagged 3 and 7 give 7. A code
    // ModeleParCode does not know falls back to 3.
    int modele = 1;
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i) {
        cEcran& e = etat_.Ecran(i);
        modele = std::max<int>(modele, e.iTypelecteur);
        e.MonActivationSaisie()->iSaisieMasseStandard = 0;
    }
    if (!ModeleParCode(modele))
        modele = 3;
    // From version 8 on, each screen has six values with its position in the first two; older
    // files have two. Screen 2 (k 1) reads slots 6 and 7, or slots 2 and 3.
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        if (version >= 8)
            Graphe::FixePoint(f_.graphe.Position(i), donnees[6 * k], donnees[6 * k + 1]);
        else
            Graphe::FixePoint(f_.graphe.Position(i), donnees[2 * k], donnees[2 * k + 1]);
    }
    // For version 8 on, the extents are slots 2 to 5, inside the first screen's six values.
    if (version >= 8)
        f_.graphe.EtendueBoite = {donnees[2], donnees[3], donnees[4], donnees[5]};
    else
        f_.graphe.EtendueBoites(modele);
    f_.Chart().geste.bDeplacementBoite = false;
    f_.Chart().geste.bDeplacementSelection = false;

    RecentApresOuverture(f_.AnciensFichiers, f_.sFichierCourant);
    metAJourRecents();

    etat_.iModele = static_cast<int16_t>(modele);
    f_.Lecteur().TransfertDonneesVersTerminal(f_.iEcranCourant);
    etat_.iModelePrecedent = static_cast<int16_t>(modele);
    // The chart keeps the scale it was saved at: the model change finds the level at its default
    // and the level is then read back from the extents.
    f_.graphe.FixeNiveau(Graphe::kNiveauDefaut);
    f_.changeModele(modele, false);
    f_.graphe.FixeNiveau(f_.graphe.NiveauSelonEtendue(modele));
    f_.Chart().SynchroniseBarres();
    etat_.iModifie = 0;
    f_.legende(false);
    // Button 12 is disabled after an open and enabled again only by a manual save.
    f_.Boutons[12]->setEnabled(false);
    f_.afficheEtatEcran1();
    f_.Out->show();
    return true;
}

void CommandesDocument::metAJourRecents()
{
    // Refreshes the menu texts from AnciensFichiers, then writes all four entries back to the
    // settings.
    for (int i = 0; i < 4; ++i)
        f_.mAncienFichier[static_cast<size_t>(i)]->setText(QU(f_.AnciensFichiers[static_cast<size_t>(i)]));
    enregistreRecents();
}

void CommandesDocument::enregistreRecents()
{
    for (int i = 0; i < 4; ++i)
        reglages_.saveSetting(kAppReglages, kSectionRecents, "Fichier" + std::to_string(i + 1),
                              f_.AnciensFichiers[static_cast<size_t>(i)]);
}

bool CommandesDocument::ecritFichier(const std::string& chemin, bool version9, bool quiet)
{
    // Positions are taken for screens 1 to 100, in the same order as the screens passed to the
    // writer.
    ravlin::ecran::GrapheEcr graphe;
    graphe.etendueBoite = f_.graphe.EtendueBoite;
    for (int n = 1; n <= EtatGenerateur::kEcrans; ++n)
        graphe.positions.push_back({f_.graphe.Position(n).X, f_.graphe.Position(n).Y});
    ravlin::ecran::EcrivainEcr ecrivain(std::span(etat_.Ecrans()).subspan(1), graphe);
    // Only a visible save shows the progress window; the writer pumps events other than user input
    // either way.
    if (!quiet)
        ecrivain.setProgression(&f_.FenetreProgression());
    ecrivain.setPasseEvenements([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    const bool ok = version9 ? ecrivain.EnregistrerEcrV9(chemin, 100, quiet)
                             : ecrivain.EnregistrerEcrV10(chemin, 100, quiet);
    // A failure shows a message even for a quiet write and returns false.
    if (!ok)
        dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue,
                                                 QU(SelonLangue(etat_.sLangue, "The file " + chemin + " could not be saved: ",
                                                                "Le fichier " + chemin + " n'a pas pu être enregistré : ") +
                                                    ecrivain.Erreur())),
                              MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
    return ok;
}

bool CommandesDocument::EnregistrerDocument(bool bSousNom, bool bAutoSave)
{
    if (etat_.bEcritureEnCours)
        return false;
    std::string chemin = f_.sFichierCourant;
    if (bSousNom) {
        f_.Lecteur().hide();
        // For model codes below 4, FormAntenne chooses the save format; -1 after the dialog means
        // it was cancelled.
        if (etat_.iModele < 4) {
            const int16_t formatAvant = etat_.iFormatSauvegarde;
            FormAntenne choix(etat_, &f_);
            dialogues_.showModal(choix);
            if (etat_.iFormatSauvegarde == -1) {
                // Cancelled: the format stays what it was and nothing is written.
                etat_.iFormatSauvegarde = formatAvant;
                f_.Lecteur().show();
                return false;
            }
            f_.Rafraichissement();
        }
        FileDialogOptions o;
        o.defaultExtension = "*.ecr";
        o.filter = Q(etat_.Texte(256)) + "|*.ecr";
        if (!f_.sFichierCourant.empty())
            o.initialDir = QU(std::filesystem::path(f_.sFichierCourant).parent_path().string());
        const auto choix = dialogues_.saveFile(o);
        f_.Lecteur().show();
        if (!choix)
            return false;
        chemin = U(*choix);
    }
    if (chemin.empty()) {
        dialogues_.messageBox(Q(etat_.Texte(4)), MsgButtons::Ok, MsgIcon::None, kTitreProgramme);
        return false;
    }
    f_.Lecteur().TransfertTerminalVersDonnees(f_.iEcranCourant);

    bool version9;
    // Autosave uses version 9 only for codes up to 3, when the file was read as version 9 or the
    // save format is 0. A manual save of a version-9 document asks once, then sets iFormatChoisi
    // to 1; codes above 3 always use format 1, so iModele 5 always writes version 10.
    if (bAutoSave) {
        // The autosave writes as the next save would and leaves the save format alone.
        version9 = etat_.iModele <= 3 && (etat_.iFormatChoisi == 0 || etat_.iFormatSauvegarde == 0);
    } else {
        if (etat_.iFormatChoisi == 0) {
            const MsgAnswer r = dialogues_.messageBox(Q(etat_.Texte(268)), MsgButtons::OkCancel,
                                                      MsgIcon::Information, "Ravlin");
            if (r != MsgAnswer::Ok)
                return false;
            etat_.iFormatChoisi = 1;
        }
        if (etat_.iModele > 3)
            etat_.iFormatSauvegarde = 1;
        version9 = etat_.iFormatSauvegarde == 0;
    }

    const NomsSauvegarde noms = NomsSauvegardePour(chemin);
    // The flag is set only after the dialogs, and fin clears it on every return below.
    etat_.bEcritureEnCours = true;
    EnSortie fin{[this] { etat_.bEcritureEnCours = false; }};
    if (bAutoSave) {
        // Autosave writes only noms.autoSave and leaves the name, the modified state and button 12
        // alone, but still refreshes the recent entries.
        if (!ecritFichier(noms.autoSave, version9, true))
            return false;
        RecentApresEnregistrement(f_.AnciensFichiers, f_.sFichierCourant);
        metAJourRecents();
        return true;
    }

    std::error_code ec;
    // A document itself named <stem>.bak would be its own previous-file copy.
    if (noms.precedent != chemin && std::filesystem::is_regular_file(chemin, ec)) {
        // The previous file is copied, not moved: it stays in place until the new one replaces it.
        std::string erreur;
        if (!ravlin::platform::copyFileAtomically(chemin, noms.precedent, &erreur)) {
            dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue,
                                                     QU(SelonLangue(etat_.sLangue,
                                                                    "The file " + noms.precedent + " could not be written: ",
                                                                    "Le fichier " + noms.precedent + " n'a pas pu être écrit : ") +
                                                        erreur)),
                                  MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
            return false;
        }
    }
    if (!ecritFichier(chemin, version9, false))
        return false;
    // The autosave copy follows a successful write; its failure still shows a message but does not
    // change the result.
    ecritFichier(noms.autoSave, version9, true);

    // The name is adopted only after a successful write, so a failed Save As keeps the old name.
    f_.sFichierCourant = chemin;
    RecentApresEnregistrement(f_.AnciensFichiers, f_.sFichierCourant);
    metAJourRecents();
    etat_.iModifie = 0;
    f_.legende(false);
    f_.Boutons[12]->setEnabled(true);
    return true;
}
