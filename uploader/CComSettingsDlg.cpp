/*
 * Builds the COM settings dialog and moves the chosen port and speed between its two lists and the
 * integer indexes m_nComNumber and m_nBaudRate. OnInitDialog copies the indexes into the lists,
 * and accept copies the selections back before closing. Cancel rejects without touching the
 * indexes.
 */
#include "CComSettingsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "FitText.h"
#include "UploaderIcons.h"
#include "platform/ui/DialogUnits.h"

using namespace ravlin::platform;

CComSettingsDlg::CComSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CComSettingsDlg"));
    setWindowTitle(QStringLiteral("COM Settings"));
    setFixedSize(dialogUnitsSize(243, 71));
    m_OK = new QPushButton(QStringLiteral("OK"), this);
    m_OK->setGeometry(dialogUnitsRect(186, 7, 50, 14));
    m_OK->setDefault(true);
    m_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_Cancel->setGeometry(dialogUnitsRect(186, 24, 50, 14));
    // Cancel is kept from becoming the auto-default button, so Enter stays on OK.
    m_Cancel->setAutoDefault(false);
    m_lblComNumber = new QLabel(QStringLiteral("COM Number"), this);
    m_lblComNumber->setGeometry(dialogUnitsRect(52, 7, 44, 8));
    widenToText(m_lblComNumber);
    m_ComNumber = new QComboBox(this);
    // A drop-down list's template height includes its list; the closed box is one line high.
    m_ComNumber->setGeometry(dialogUnitsRect(52, 19, 96, 13));
    m_ComNumber->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    m_lblBaudRate = new QLabel(QStringLiteral("MAX Baud Rate"), this);
    m_lblBaudRate->setGeometry(dialogUnitsRect(52, 38, 52, 8));
    widenToText(m_lblBaudRate);
    m_BaudRate = new QComboBox(this);
    m_BaudRate->setGeometry(dialogUnitsRect(52, 51, 94, 13));
    // The dialog stores only the position in this list, from 0 for 9600 to 3 for 57600, not the
    // speed itself.
    m_BaudRate->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600")});
    m_Icon = new QLabel(this);
    m_Icon->setGeometry(dialogUnitsRect(7, 7, 20, 20));
    // The pixmap is sized to the label's width in pixels, which the geometry above sets.
    m_Icon->setPixmap(UploaderIcons::pixmap(UploaderIcons::Cabled, m_Icon->width()));
    connect(m_OK, &QPushButton::clicked, this, &CComSettingsDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CComSettingsDlg::reject);
}

void CComSettingsDlg::OnInitDialog() { DoDataExchange(false); }

void CComSettingsDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        // currentIndex is -1 when a list has no selection, and that value is handed back as it is.
        m_nBaudRate = m_BaudRate->currentIndex();
        m_nComNumber = m_ComNumber->currentIndex();
        return;
    }
    // An index outside the list, such as 4 or -1 for four items, clears the selection instead of
    // picking an item.
    const auto select = [](QComboBox* list, int index) { list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1); };
    select(m_BaudRate, m_nBaudRate);
    select(m_ComNumber, m_nComNumber);
}

void CComSettingsDlg::accept()
{
    // The selections are saved before the dialog closes, so the caller finds them once the dialog
    // returns Accepted.
    DoDataExchange(true);
    QDialog::accept();
}
