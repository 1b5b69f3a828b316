/*
 * Declares the designer's main window. It owns the chart surface, the scroll bars, the toolbar,
 * the status panels, the menus and the window's state fields. It hands whole tasks to helper
 * objects: CommandesDocument opens and saves documents, LiaisonModeles runs model changes,
 * ImpressionsGenerateur prints, and MenusGenerateur builds the menus and toolbar into the public
 * fields. These helpers are friends, so they read and write the private members directly. The
 * public `*_Click` and event methods can be called from code just as a user's action triggers
 * them.
 */
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "CommandesDocument.h"
#include "EtatGenerateur.h"
#include "FichiersRecents.h"
#include "Graphe.h"
#include "Graphique.h"
#include "Impression.h"
#include "ImpressionsGenerateur.h"
#include "LiaisonModeles.h"
#include "ListeDocument.h"
#include "PlacementLecteur.h"
#include "SurfaceGraphe.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolBar;
class CadreFenetre;
class ChangementModele;
class CrochetMolette;
class FormAbout;
class FormCode;
class FormLecteur;
class FormSaisie;
class CommandesEcran;
class Progression;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// The designer's main window: menus, toolbar, status bar and the chart surface; the document
// commands are CommandesDocument's.
class Generateur : public QMainWindow {
    Q_OBJECT
public:
    Generateur(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues,
               const ravlin::platform::Settings& reglages, QWidget* parent = nullptr);
    ~Generateur() override;

    // The path given on the command line, opened by Load ("" for none).
    void setLigneCommande(const std::string& argument) { ligneCommande_ = argument; }

    // Controls.
    SurfaceGraphe* Out;
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    QFrame* Shape3;
    QToolBar* Toolbar1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 4> Panneaux{};  // panels 1 to 3
    QTimer* Timer1;
    // Indexed by button number, the same way as kBoutons in MenusGenerateur. Slot 0 stays null,
    // and each separator slot holds its separator action so that the numbers do not shift. For
    // example, Boutons[12] is "Valider", which a model change disables.
    std::array<QAction*, 23> Boutons{};  // toolbar buttons 1 to 22, separators included

    QMenu* mFichier;
    QAction* mNouveau;
    QAction* mOuvrir;
    QAction* mEcrire;
    QAction* mEnregistrerSous;
    QMenu* mImprimerTexte;
    QAction* mTotalEcran;
    QAction* mImprimerEcranGraphique;
    QAction* mImprimerFormatTexte;
    // The four recent-file entries. Entry i calls mAncienFichier_Click(i), with i from 0 to 3.
    std::array<QAction*, 4> mAncienFichier{};
    QAction* mQuitter;
    QMenu* mOutils;
    QAction* mSelectToutesTouchesFonction;
    QAction* mDeselectToutesTouchesFonction;
    QAction* mSelectNum;
    QAction* mDeselectNum;
    QAction* mSelectF1F9;
    QAction* mDeselectF1F9;
    QMenu* mLecteur;
    QAction* mK31;
    QAction* mK42;
    QAction* mK43;
    QAction* mK54;
    QAction* mK5437;
    QAction* mK65;
    QAction* mK66;
    QAction* mK76;
    QAction* mGorvath;
    QMenu* mSaisie;
    QAction* mRapide;
    QMenu* mGenerateur;
    QAction* mGenererCodeVisualBasic;
    QMenu* mOptios;
    QAction* mFrench;
    QAction* mEnglish;
    QMenu* m_interrogation;
    QAction* m_Aide;
    QAction* m_a_propos;
    QMenu* Menu_trame;
    QAction* Menu_trame_ecran;
    QAction* mCoordY;

    // State of the main window.
    int16_t iLigneCourante = 0;
    int32_t lCouleurCourante = 0;
    // The current screen. LiaisonModeles moves it to the conversion's anchor after a zoom, and the
    // terminal window is filled from it.
    int16_t iEcranCourant = 1;
    std::string sFichierCourant;
    ListeRecents AnciensFichiers{};
    Graphe graphe;
    int iCompteurMinuterie = 0;

    FormLecteur& Lecteur();
    FormSaisie& Saisie();
    // The model change; the conversion of the document plugs into its convertirModele.
    ChangementModele& Changement();
    // Dereferences graphique_ without a check, so it can only be called once the chart has been
    // created.
    Graphique& Chart() { return *graphique_; }
    CommandesEcran& Commandes();
    // Returns formCode_ as it stands, which is null until it has been set.
    FormCode* Code() const { return formCode_; }
    FormAbout* About() const { return formAbout_; }
    Progression& FenetreProgression();

    // Events and commands, callable as a user's action would call them.
    void Form_Load();
    void Form_Resize();
    void mNouveau_Click();
    void mOuvrir_Click();
    void mEcrire_Click();
    void mEnregistrerSous_Click();
    void mAncienFichier_Click(int index);
    void mQuitter_Click();
    void mFrench_Click();
    void mEnglish_Click();
    void m_Aide_Click();
    void mGenererCodeVisualBasic_Click();
    void m_a_propos_Click();
    void mRapide_Click();
    void mImprimerEcranGraphique_Click();
    void mImprimerFormatTexte_Click();
    void mTotalEcran_Click();
    void mSelectToutesTouchesFonction_Click();
    void mDeselectToutesTouchesFonction_Click();
    void mSelectNum_Click();
    void mDeselectNum_Click();
    void mSelectF1F9_Click();
    void mDeselectF1F9_Click();
    void Menu_trame_ecran_Click();
    void mCoordY_Click();
    void mK31_Click();
    void mK42_Click();
    void mK43_Click();
    void mK54_Click();
    void mK5437_Click();
    void mK65_Click();
    void mK76_Click();
    void mK66_Click();
    void mGorvath_Click();
    void Timer1_Timer();
    // Receives the key of the clicked button from the toolbar table, for example "Zoom+" or
    // "Valider".
    void Toolbar1_ButtonClick(const QString& cle);
    void Toolbar1_MouseMove(int bouton, int shift, float x, float y);
    void VScroll1_Change();
    void HScroll1_Change();

    // Document routines (CommandesDocument's).
    CommandesDocument& Documents() { return documents_; }
    // These document routines only forward to documents_, so a caller gets the same result whether
    // it goes through the window or through Documents().
    bool OuvrirDocument(const std::string& sNom) { return documents_.OuvrirDocument(sNom); }
    int VerifierFichierEcr(const std::string& sNom, int32_t& lVersion, int32_t& lNombre)
    {
        return documents_.VerifierFichierEcr(sNom, lVersion, lNombre);
    }
    bool EnregistrerDocument(bool bSousNom, bool bAutoSave)
    {
        return documents_.EnregistrerDocument(bSousNom, bAutoSave);
    }
    bool EnregistrerCourant() { return documents_.EnregistrerCourant(); }
    bool QuestionEnregistrer() { return documents_.QuestionEnregistrer(); }

    void AppliquerLangue();
    void DisposerFenetre();
    void AfficherLecteur();
    void Actualiser();
    void Rafraichissement();
    void EffacerGraphe();
    void EcranPrecedent();
    void EcranSuivant();
    void AllerEcran(int n);
    void RestaurerPositions();
    void ZoomGraphe(float facteur);
    void ZoomParDefaut();
    // The printed text listing reads each screen line through this method.
    std::string RenvoieToutTexte(int ecran, int ligne);

    QString Titre() const;
    CrochetMolette* Crochet() const { return crochet_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Installed on Toolbar1 when the toolbar is built, so the toolbar's events pass through this
    // filter first.
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // These helpers work on the private state directly: etat_, dialogues_, graphique_, legende,
    // Panneaux and the rest.
    friend class CommandesDocument;
    friend class ImpressionsGenerateur;
    friend class LiaisonModeles;
    friend class MenusGenerateur;

    void changeModele(int code, bool depuisMenu);
    void afficheNumeroEcran(int n);
    void afficheEtatEcran1();
    void marqueModifie();
    // A change of the chart or of the key tables: the flag and the caption, "Valider" untouched.
    void marqueDocumentModifie();
    // Called with true by a model change, but only when sFichierCourant is not empty.
    void legende(bool modifie);
    void stylo(int bouton, int32_t couleur);
    void disposition(int largeur, int hauteur);
    void creeGraphique();

    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
    std::string ligneCommande_;
    FormLecteur* formLecteur_ = nullptr;
    FormSaisie* formSaisie_ = nullptr;
    FormCode* formCode_ = nullptr;
    FormAbout* formAbout_ = nullptr;
    Progression* progression_ = nullptr;
    CrochetMolette* crochet_ = nullptr;
    bool lecteurDejaAffiche_ = false;
    CadreFenetre* cadre_ = nullptr;
    std::unique_ptr<PlacementLecteur> placementLecteur_;
    bool lecteurVisibleAuMinimise_ = false;
    QWidget* centre_ = nullptr;
    std::unique_ptr<Graphique> graphique_;
    std::unique_ptr<CommandesEcran> commandesEcran_;
    // The helpers are declared last because members are initialised in declaration order.
    // ImpressionsGenerateur's constructor reads dialogues_, so impressions_ has to stay below
    // dialogues_.
    CommandesDocument documents_;
    LiaisonModeles modeles_;
    ImpressionsGenerateur impressions_;
};
