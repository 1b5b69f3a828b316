/*
 * Tests the COM Settings and About dialogs, both alone and as opened from CUploadDlg.
 * ScriptedDialogs stands in for the user by running a queued script on each modal dialog. A script
 * sets list indexes, clicks a button and returns the dialog's result, which the caller sees as if
 * the dialog had run modally. Settings kept in a temporary folder show that the port and speed are
 * stored only when the upload dialog exits. A new upload dialog then reads them back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "CAboutDlg.h"
#include "CComSettingsDlg.h"
#include "CUploadDlg.h"
#include "DialogTestKit.h"
#include "TestEnv.h"
#include "UploaderSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {

// Chooses list entries in the COM Settings dialog, then presses a button.
ScriptedDialogs::ModalScript choose(int com, int baud, bool ok)
{
    // Captures the indexes and the button choice by value, so the script stays valid after
    // choose() returns and runs later when the dialog opens.
    return [=](QDialog& form) {
        // A reference dynamic_cast throws std::bad_cast if another dialog class opened, so a
        // script queued for the wrong dialog fails loudly.
        auto& dlg = dynamic_cast<CComSettingsDlg&>(form);
        dlg.m_ComNumber->setCurrentIndex(com);
        dlg.m_BaudRate->setCurrentIndex(baud);
        (ok ? dlg.m_OK : dlg.m_Cancel)->click();
        // Returns the accept or reject code that the click set, as exec() would.
        return dlg.result();
    };
}

} // namespace

TEST(CComSettingsDlg, ListsAndTheirSelection)
{
    testApp();
    CComSettingsDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "COM Settings");
    // Both numbers start at -1, meaning no choice, until a caller sets them.
    EXPECT_EQ(dlg.m_nBaudRate, -1);
    EXPECT_EQ(dlg.m_nComNumber, -1);
    ASSERT_EQ(dlg.m_ComNumber->count(), 4);
    EXPECT_EQ(dlg.m_ComNumber->itemText(3), "COM4");
    ASSERT_EQ(dlg.m_BaudRate->count(), 4);
    EXPECT_EQ(dlg.m_BaudRate->itemText(0), "9600");
    EXPECT_EQ(dlg.m_BaudRate->itemText(3), "57600");
    EXPECT_EQ(dlg.size(), QSize(365, 115));
    // Labels show their whole text, whatever the font.
    for (const QLabel* text : {dlg.m_lblComNumber, dlg.m_lblBaudRate}) {
        // A label narrower than its size hint would clip its text. Its right edge must also stay
        // left of the OK button.
        EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
        EXPECT_LE(text->geometry().right(), dlg.m_OK->x());
    }
    // Index 12 is past the four ports, so OnInitDialog() leaves the COM list with no selection
    // (index -1) instead of clamping.
    dlg.m_nComNumber = 12;  // out of range selects nothing
    dlg.m_nBaudRate = 2;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_ComNumber->currentIndex(), -1);
    EXPECT_EQ(dlg.m_BaudRate->currentIndex(), 2);
}

TEST(CComSettingsDlg, OkTakesTheChoiceCancelKeepsTheValuesAndCloseSavesThem)
{
    testApp();
    TempFolder tmp;
    Settings settings(tmp.path);
    ScriptedDialogs dialogs;
    {
        // The upload dialog lives in its own scope, so the stored values are checked after it is
        // gone and then read by a new instance.
        CUploadDlg d(dialogs, settings);
        // The queued script answers the modal dialog that OnComSettings() opens. The dialog's
        // class name and title are then recorded as the last question.
        dialogs.answerModal(choose(2, 2, true));
        d.OnComSettings();
        EXPECT_EQ(dialogs.lastQuestion().text, "CComSettingsDlg");
        EXPECT_EQ(dialogs.lastQuestion().title, "COM Settings");
        EXPECT_EQ(d.m_nComNumber, 2);
        EXPECT_EQ(d.m_nBaudRate, 2);
        // Nothing is stored before the dialog closes.
        EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "ComNumber"), "0");

        // Cancel keeps both members, even though the script moved both lists to 0.
        dialogs.answerModal(choose(0, 0, false));
        d.OnComSettings();
        EXPECT_EQ(d.m_nComNumber, 2);
        EXPECT_EQ(d.m_nBaudRate, 2);

        dialogs.answerModal(choose(-1, -1, true));  // OK with nothing selected keeps the values
        d.OnComSettings();
        EXPECT_EQ(d.m_nComNumber, 2);
        EXPECT_EQ(d.m_nBaudRate, 2);

        // This script checks that the dialog opens on the current members. It then changes only
        // the baud index, so the port stays at 2.
        dialogs.answerModal([](QDialog& form) {
            auto& dlg = dynamic_cast<CComSettingsDlg&>(form);
            EXPECT_EQ(dlg.m_ComNumber->currentIndex(), 2);  // opens on the present values
            EXPECT_EQ(dlg.m_BaudRate->currentIndex(), 2);
            dlg.m_BaudRate->setCurrentIndex(3);
            dlg.m_OK->click();
            return dlg.result();
        });
        d.OnComSettings();
        EXPECT_EQ(d.m_nBaudRate, 3);
        // OnExit() writes both members as text under UploaderSettings::kKey. The new instance
        // below reads them back on construction.
        d.OnExit();
    }
    EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "ComNumber"), "2");
    EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "BaudRate"), "3");
    CUploadDlg next(dialogs, settings);
    EXPECT_EQ(next.m_nComNumber, 2);
    EXPECT_EQ(next.m_nBaudRate, 3);
}

TEST(CAboutDlg, NamesTheProgramAndItsRelease)
{
    testApp();
    TempFolder tmp;
    Settings settings(tmp.path);
    ScriptedDialogs dialogs;
    CUploadDlg d(dialogs, settings);
    dialogs.answerModal([](QDialog& form) {
        auto& about = dynamic_cast<CAboutDlg&>(form);
        EXPECT_EQ(about.windowTitle(), "About...");
        EXPECT_EQ(about.m_Name->text(), "Tolvex");
        EXPECT_EQ(about.m_Release->text(), "Release 1.00");
        EXPECT_FALSE(about.m_Notice->text().isEmpty());
        for (const QLabel* text : {about.m_Name, about.m_Release, about.m_Notice}) {
            EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
            EXPECT_LE(text->geometry().right(), about.width());
        }
        about.m_OK->click();
        return about.result();
    });
    // Triggering the Help menu action opens the About dialog through ScriptedDialogs.
    d.mnuHelpAbout->trigger();
    EXPECT_EQ(dialogs.lastQuestion().text, "CAboutDlg");
    // Zero pending answers shows that the queued script was used by that one dialog.
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}
