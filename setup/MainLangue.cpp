/*
 * Applies the interface language. The language code chooses the text offset, and every menu, tab,
 * frame, label and button is then relabelled with texte(id). Choosing a language from the Options
 * menu updates the check marks, stores the code in the parameters and writes Setup.ini.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "Main.h"

// "FR" gives offset 0 and "US" gives 100; any other code leaves the offset as it was.
void Main::ChargeLangue()
{
    if (etat_.parametres.sCodeLangue == "FR") etat_.iDecalageLangue = 0;
    else if (etat_.parametres.sCodeLangue == "US") etat_.iDecalageLangue = 100;

    mFichier->setTitle(texte(101));
    mOuvrir->setText(texte(102));
    m_enregistrer->setText(texte(103));
    m_enregistersous->setText(texte(104));
    mQuitter->setText(texte(105));
    m_Options->setTitle(texte(106));
    m_French->setText(texte(107));
    m_English->setText(texte(108));
    m_aide->setText(texte(111));
    m_apropos->setText(texte(110));
    Onglet1->setTabText(0, texte(112));
    F_port->setTitle(texte(113));
    F_terminaux->setTitle(texte(114));
    L_firsTP->setText(texte(115));
    L_lastTP->setText(texte(116));
    L_nbTP->setText(texte(117));
    Label5->setText(texte(118));
    L_satID->setText(texte(119));
    Label1->setText(texte(120));
    Check1->setText(texte(121));
    b_ClearAll->setText(texte(122));
    b_Insert->setText(texte(123));
    b_Supp->setText(texte(124));
    b_GetConfig->setText(texte(125));
    b_Config->setText(texte(126));
    b_Alive->setText(texte(127));
    // Tab 1 keeps its fixed title, so only tabs 0 and 2 are relabelled.
    Onglet1->setTabText(2, texte(128));
    b_Debut_test->setText(texte(129));
    b_Fin_Test->setText(texte(130));
    // The result is dropped here; the call is made only for what status() does.
    status();
    // Pending input is checked again, so any message it gives appears in the new language.
    ValideSaisies();
}

// Exactly one of the two menu entries stays checked. The Setup.ini write result is ignored, so a
// failed save does not report anything here.
void Main::choisitLangue(const char* code)
{
    m_French->setChecked(std::string(code) == "FR");
    m_English->setChecked(std::string(code) == "US");
    etat_.parametres.sCodeLangue = code;
    ChargeLangue();
    bool ok = false;
    EcritSetupIni(ok);
}

void Main::m_French_Click() { choisitLangue("FR"); }
void Main::m_English_Click() { choisitLangue("US"); }
