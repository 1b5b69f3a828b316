#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ControleDemo.h"
#include "ScenarioArticles.h"
#include "TableArticles.h"
#include "TextesDemo.h"

class QGroupBox;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace ravlin::platform {
class Dialogs;
}

// The one window of both demo programs: the article grid, the trace pane, the start, stop and
// version buttons, and the runtime control that plays the article lookup on the terminals.
class FormDemo : public QWidget {
    Q_OBJECT
public:
    FormDemo(const TextesDemo& textes, ControleDemo& controle, ravlin::platform::Dialogs& dialogues,
             QWidget* parent = nullptr);
    ~FormDemo() override;

    // Column widths in twips for a grid W twips wide: W/4, W/2 and the rest less 340.
    static std::array<int, 3> LargeursColonnes(float largeurGrille);

    QTableWidget* MSFlexGrid1;
    QGroupBox* Frame1;
    QTextEdit* RichTextBox1;
    QPushButton* cmdStartEnglish;
    QPushButton* cmdStartFrench;
    QPushButton* CmdGetVersion;
    QPushButton* cmdStop;
    QTimer* Timer1;

    // The folder the demo files are taken from (the program's own by default).
    std::string sDossierProgramme;
    // The local UDP port that the 2.4 GHz control opens.
    int32_t lPortLocal = 1001;

    TableArticles& Articles() { return table_; }
    ScenarioArticles& Scenario() { return scenario_; }
    int32_t DemoLanguage() const { return scenario_.DemoLanguage; }

    void Form_Load();
    void cmdStartFrench_Click();
    void cmdStartEnglish_Click();
    void cmdStop_Click();
    void CmdGetVersion_Click();
    void Form_Unload();
    void Form_Terminate();
    // The control's events; each program's control is named after it (RavlinKvtRF1, Ravlin24RF1).
    void RavlinKvtRF1_Trace(const std::string& sMsgTrace) { Controle_Trace(sMsgTrace); }
    void RavlinKvtRF1_Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                                 int16_t iSynchro)
    {
        Controle_Transition(sData, iTerAdress, iMode, iScreen, iSynchro);
    }
    void Ravlin24RF1_Trace(const std::string& sMsgTrace) { Controle_Trace(sMsgTrace); }
    void Ravlin24RF1_Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                                int16_t iSynchro)
    {
        Controle_Transition(sData, iTerAdress, iMode, iScreen, iSynchro);
    }

    void Timer1_Timer();

    // Trace lines reach the pane in batches, a few times a second, and the pane keeps the last
    // kLignesJournal lines without an undo history: a flood of lines costs bounded memory.
    static constexpr int kLignesJournal = 2000;
    static constexpr int kIntervalleJournalMs = 100;
    // Writes the lines waiting for the next batch now.
    void ecritJournalEnAttente();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Controle_Trace(const std::string& sMsgTrace);
    void Controle_Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                             int16_t iSynchro);
    void demarre(int32_t langue);
    // Queues the text for the next batch.
    void journal(const std::string& texte);
    // Inserts at the caret, then moves the caret up to the next "1".
    void ecritJournal(const std::string& texte);
    void ligneGrille(int ligne);

    const TextesDemo& textes_;
    ControleDemo& controle_;
    ravlin::platform::Dialogs& dialogues_;
    TableArticles table_;
    ScenarioArticles scenario_;
    bool termine_ = false;
    QTimer* minuterieJournal_;
    std::vector<std::string> journalEnAttente_;
};
