/*
 * Main derives from both QMainWindow and EvenementsRadio, so the link control RF1 delivers its
 * errors, alive answers, configurations and status through the RF1_*Event overrides. The widgets
 * are public raw pointers into Qt's parent tree, created by the constructor and destroyed with the
 * window. Program state lives in the EtatSetup passed in, and the handlers read and change it
 * there. The rest of the class sits on top of Form_Load, which must run once after construction,
 * and on AttenteCinqTics with its depth counter.
 */
#pragma once
// The setup program's window: edits a base-station network held by its radio link control RF1,
// tests it, and opens and saves it as a .kvt file.
#include <QMainWindow>
#include <memory>
#include <string>

#include "BarreEtat.h"
#include "EtatSetup.h"
#include "LiaisonRadio.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

class Main : public QMainWindow, public EvenementsRadio {
    Q_OBJECT
public:
    // etat, dialogues and reglages are held by reference and must outlive the window; the window
    // owns rf1 from here on.
    Main(EtatSetup& etat, ravlin::platform::Dialogs& dialogues,
         const ravlin::platform::Settings& reglages, std::unique_ptr<LiaisonRadio> rf1,
         QWidget* parent = nullptr);
    ~Main() override;

    // The program's command line (its first argument), read by Form_Load.
    void setLigneCommande(const std::string& ligne) { ligneCommande_ = ligne; }

    // Menus
    QMenu* mFichier;
    QAction* mOuvrir;
    // The mtiret entries are separators; mtiret3 is shown only while a recent file exists.
    QAction* mtiret1;
    QAction* m_enregistrer;
    QAction* m_enregistersous;
    QAction* mtiret2;
    // The four recent-file entries; each one's text is the path it opens.
    QAction* mFile1;
    QAction* mFile2;
    QAction* mFile3;
    QAction* mfile4;
    QAction* mtiret3;
    QAction* mQuitter;
    QMenu* m_Options;
    QAction* m_French;
    QAction* m_English;
    QMenu* m_interrogation;
    QAction* m_aide;
    QAction* mtiret4;
    QAction* m_apropos;

    // Page 0 holds the port and terminals, page 1 the station panel, page 2 the network test.
    QTabWidget* Onglet1;
    // Page 0
    QGroupBox* F_port;
    QLabel* L_port;
    QComboBox* C_port;
    QLabel* L_timeout;
    QComboBox* C_timeout;
    QGroupBox* F_terminaux;
    QLabel* L_firsTP;
    // Text1 and Text2 take the first and last terminal numbers, up to four characters each.
    QLineEdit* Text1;
    QLabel* L_lastTP;
    QLineEdit* Text2;
    QLabel* L_nbTP;
    QLabel* L_nbTPChiffre;
    // Page 1
    QGroupBox* F_korvanet;
    QLabel* Label5;
    // Shows the panel's position as "current/count".
    QLabel* l_index;
    QToolButton* b_Prev_antenne;
    QToolButton* b_Next_antenne;
    QLabel* L_satID;
    // Station id typed in the panel, up to four characters. The value 9999 marks a station id that
    // failed its check.
    QLineEdit* Text3;
    QLabel* Label1;
    QComboBox* C_Interface;
    QCheckBox* Check1;
    QPushButton* b_ClearAll;
    QPushButton* b_Insert;
    QPushButton* b_Supp;
    QPushButton* b_GetConfig;
    QPushButton* b_Config;
    QPushButton* b_Alive;
    // Six rows by two columns of station details.
    QTableWidget* MFG1;
    // Page 2
    QGroupBox* Frame1;
    QPushButton* b_Debut_test;
    QPushButton* b_Fin_Test;
    // Test grid: 16 rows by three columns, refilled when page 2 is shown.
    QTableWidget* MFG2;

    BarreEtat* StatusBar1;
    // 50 ms ticks counted by AttenteCinqTics; Timer2 is the 500 ms test poll.
    QTimer* Timer1;
    QTimer* Timer2;
    // The window owns the link control; the destructor detaches from it before it is destroyed.
    std::unique_ptr<LiaisonRadio> RF1;

    // Shell
    void Form_Load();
    // ok reports whether Setup.ini at CheminSetupIni() was read or written.
    void LitSetupIni(bool& ok);
    void EcritSetupIni(bool& ok);
    void MajFichiersRecents();
    void OuvrirFichier();
    void mFichier_Click();
    void mFile1_Click();
    void mFile2_Click();
    void mFile3_Click();
    void mfile4_Click();
    void mQuitter_Click();
    void m_apropos_Click();
    // Language
    void ChargeLangue();
    void m_French_Click();
    void m_English_Click();
    // File commands
    void mOuvrir_Click();
    void m_enregistrer_Click();
    void m_enregistersous_Click();
    // Network operations
    std::string status();
    void OuvreReseau();
    void FermeReseau();
    void FermePort();
    void ReouvrePort();
    void RF1_ErrorEvent(std::int16_t ErrorID, const std::string& ErrorDesc) override;
    void RF1_AliveEvent(std::int16_t SatID, const std::string& Info) override;
    void RF1_SatCfgEvent(std::int16_t SatID) override;
    void RF1_StatusEvent(std::int16_t SatID) override;
    void Timer1_Timer();
    void Timer2_Timer();
    // Base-station panel
    void AfficheSatellite(std::int16_t ID);
    void InitGrille();
    bool ValideSatellite();
    std::int16_t TrouveIndexSatellite(std::int16_t ID);
    void ActiveBoutons();
    void DesactiveBoutons();
    void AfficheConfiguration();
    void b_Alive_Click();
    void b_GetConfig_Click();
    void b_Config_Click();
    void b_Insert_Click();
    void b_Supp_Click();
    void b_Next_antenne_Click();
    void b_Prev_antenne_Click();
    void b_ClearAll_Click();
    void b_Debut_test_Click();
    void b_Fin_Test_Click();
    // Receives the page that was just left; the switch itself uses the current page.
    void Onglet1_Click(int PreviousTab);
    // Input checks
    void Text1_Change();
    void Text1_LostFocus();
    void Text2_Change();
    void Text2_LostFocus();
    void C_port_LostFocus();
    void C_timeout_LostFocus();
    void Text3_LostFocus();
    void C_Interface_LostFocus();
    void Check1_LostFocus();
    void ValideSaisies();

    // The five-tick wait: window events are processed until Timer1 has ticked five times.
    void AttenteCinqTics();
    // True while at least one AttenteCinqTics is running, nested or not.
    bool enAttente() const { return profondeurAttente_ > 0; }

    EtatSetup& etat() { return etat_; }

protected:
    // Routes real focus losses of the checked inputs to their _LostFocus handlers.
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Defers the close while a wait is running.
    void closeEvent(QCloseEvent* evenement) override;

private:
    void construitMenus();
    void construitPage0(QWidget* page);
    void construitPage1(QWidget* page);
    void construitPage2(QWidget* page);
    void relie();
    void afficheListesRecentes();
    void choisitLangue(const char* code);
    void message(const std::string& cp1252);
    // Puts the text for id, in the current language, on the status bar.
    void messageTexte(int id) { message(etat_.texte(id)); }
    // Text id followed by the reason a file operation failed, in the interface language.
    void messageRaison(int id, const std::string& raison);
    QString texte(int id) const;
    void verifiePlage(QLineEdit* boite, std::int16_t& propre, std::int16_t autre, bool premier);
    bool idPanneau(std::int16_t& id, bool accepteDetection);
    bool idFocus(std::int16_t& id);
    void ecritPanneau(std::int16_t id, bool avecEnabled);
    bool enregistrementPermis() const;
    bool enregistre();
    void metCelluleMFG1(int ligne, const std::string& texte);
    void metCelluleMFG2(int ligne, int colonne, const std::string& texte);
    std::int16_t idTape() const;
    // The file to open next; a failed load gives the previous name back.
    void choisitFichier(const std::string& chemin);
    void ouvreRecent(const QAction* entree);
    bool ouvre();

    EtatSetup& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
    std::string ligneCommande_;
    // The configuration file in use before the last choisitFichier, given back when a load fails.
    std::string fichierPrecedent_;
    // Page shown before the last tab change, passed to Onglet1_Click.
    int pagePrecedente_ = 0;
    // Nesting depth of AttenteCinqTics.
    int profondeurAttente_ = 0;
    // Set by a close during a wait; the outermost wait performs the close when it returns.
    bool fermetureDemandee_ = false;
};
