/*
 * Builds the fixed-size About box in code: the program icon, the name, the release and a notice, a
 * sunken separator line and an OK button that accepts the dialog.
 */
#include "CAboutDlg.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "FitText.h"
#include "UploaderIcons.h"
#include "platform/ui/DialogUnits.h"

using namespace ravlin::platform;

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("About..."));
    // Sizes and positions are given in dialog units and converted to pixels by the DialogUnits
    // helpers.
    setFixedSize(dialogUnitsSize(235, 82));
    m_Icon = new QLabel(this);
    m_Icon->setGeometry(dialogUnitsRect(7, 7, 20, 20));
    // The pixmap is requested at the label's pixel width, which is known only once the geometry
    // above is set.
    m_Icon->setPixmap(UploaderIcons::pixmap(UploaderIcons::Program, m_Icon->width()));
    m_Name = new QLabel(QStringLiteral("Tolvex"), this);
    m_Name->setTextFormat(Qt::PlainText);
    m_Name->setGeometry(dialogUnitsRect(38, 10, 119, 8));
    m_Release = new QLabel(QStringLiteral("Release 1.00"), this);
    m_Release->setTextFormat(Qt::PlainText);
    m_Release->setGeometry(dialogUnitsRect(38, 24, 119, 8));
    m_Notice = new QLabel(QStringLiteral("Program uploader for hand-held terminals"), this);
    m_Notice->setGeometry(dialogUnitsRect(38, 38, 119, 8));
    for (QLabel* text : {m_Name, m_Release, m_Notice})
        widenToText(text);
    m_Line = new QFrame(this);
    m_Line->setFrameShape(QFrame::HLine);
    m_Line->setFrameShadow(QFrame::Sunken);
    m_Line->setGeometry(dialogUnitsRect(11, 55, 213, 1));
    m_OK = new QPushButton(QStringLiteral("OK"), this);
    m_OK->setGeometry(dialogUnitsRect(178, 61, 50, 14));
    // OK is the default button, so Enter closes the box through accept.
    m_OK->setDefault(true);
    connect(m_OK, &QPushButton::clicked, this, &CAboutDlg::accept);
}
