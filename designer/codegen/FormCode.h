#pragma once
#include <QMainWindow>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "IProgression.h"
#include "PaneCode.h"

class EtatGenerateur;
class QComboBox;
class QTabWidget;
class VuePaneCode;
namespace ravlin::platform {
class Dialogs;
}

// The code window: Visual Basic source that drives the runtime controls with the current
// document, one topic per tab; the other languages of its list show a notice. It only reads the
// designer's state. While the Transition procedure is built, user input waits for the end of the
// build, and a tab, language, copy or close asked meanwhile takes effect then.
class FormCode : public QMainWindow {
    Q_OBJECT
public:
    FormCode(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues, IProgression& progression,
             std::function<void()> surDechargement, QWidget* parent = nullptr);

    QMenu* mFichier;
    QAction* mQuitter;
    QMenu* mEdition;
    QAction* mCopier;
    QComboBox* ComboLangage;
    QTabWidget* TabStrip1;
    VuePaneCode* rtf1;
    // The Transitions store: never shown.
    PaneCode rtf2;
    std::string sNomControle;

    void Form_Load();
    void GenereCode();
    void ComboLangage_Click();
    void TabStrip1_Click();
    void Form_Resize();
    void mCopier_Click();
    void mQuitter_Click();
    void Form_Unload();

    void AjouteLigne(std::string_view sLigne);
    void AjouteLigneTampon(std::string_view sLigne);
    void ColoreCommentaires();
    void ColoreCommentairesTampon();

    // The selected tab, 1 to 11.
    int Onglet() const;
    bool GenerationEnCours() const { return enGeneration_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ecrit(const std::vector<std::string>& lignes);
    void largeurPourOnglets();
    void GenereTransitionsVB();
    void apresGeneration();

    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    IProgression& progression_;
    std::function<void()> surDechargement_;
    bool enGeneration_ = false;
    bool regenerationDemandee_ = false;
    bool copieDemandee_ = false;
    bool fermetureDemandee_ = false;
};
