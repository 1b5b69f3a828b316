/*
 * Builds the setup program's About dialog in code, placing each label and button in twips through
 * twipsRect, then fills in its texts with Form_Load. Form_Load picks French or English from the
 * language code in the shared EtatSetup, which the dialog reads only through a reference.
 * paintEvent calls Form_Load again before each drawing, so a language change shows the next time
 * the dialog paints. OK closes the dialog with accept, and the system-information button hands off
 * to the platform's SysInfo launcher, passing a fixed French message and the application title.
 */
#include "FrmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "TexteQt.h"
#include "platform/ui/SysInfo.h"
#include "platform/ui/Twips.h"

using ravlin::platform::twipsRect;

FrmAbout::FrmAbout(const EtatSetup& etat, ravlin::platform::Dialogs& dialogues,
                   const ravlin::platform::Settings& reglages, QWidget* parent)
    : QDialog(parent), etat_(etat), dialogues_(dialogues), reglages_(reglages)
{
    setObjectName("frmAbout");
    // The size is fixed so the twips layout below is never stretched.
    setFixedSize(twipsRect(0, 0, 7200, 3600).size());
    Image1 = new QLabel(this);
    Image1->setGeometry(twipsRect(240, 240, 720, 720));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    Image2 = new QLabel(this);
    Image2->setGeometry(twipsRect(240, 2400, 720, 720));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lblTitle = new QLabel(this);
    lblTitle->setGeometry(twipsRect(1200, 240, 4000, 480));
    QFont grand = lblTitle->font();
    // The title uses the default font made four points larger and bold.
    grand.setPointSize(grand.pointSize() + 4);
    grand.setBold(true);
    lblTitle->setFont(grand);
    lblVersion = new QLabel(this);
    lblVersion->setGeometry(twipsRect(1200, 780, 4000, 300));
    Label1 = new QLabel("https://ravlin.example/korvanet", this);
    Label1->setGeometry(twipsRect(1200, 1200, 4000, 300));
    Label2 = new QLabel("https://ravlin.example/support", this);
    Label2->setGeometry(twipsRect(1200, 1560, 4000, 300));
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setGeometry(twipsRect(1200, 2280, 3900, 1080));
    lblDisclaimer->setWordWrap(true);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setGeometry(twipsRect(5400, 240, 1560, 420));
    cmdSysInfo = new QPushButton(this);
    cmdSysInfo->setGeometry(twipsRect(5400, 2760, 1560, 420));
    connect(cmdOK, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::cmdSysInfo_Click);
    // The texts are set once here so the dialog has them before its first paint.
    Form_Load();
}

void FrmAbout::Form_Load()
{
    // Any language code other than FR gives the English texts.
    const bool francais = etat_.parametres.sCodeLangue == "FR";
    const QString version = QString("%1.%2.%3").arg(kVersionMajeure).arg(kVersionMineure).arg(kVersionRevision);
    setWindowTitle(francais ? QString::fromUtf8("À propos de ") + kTitreApplication : QString(kTitreApplication));
    lblTitle->setText(francais ? "Configuration Korvanet" : "Korvanet Configuration");
    lblVersion->setText((francais ? "Version " : "Release ") + version);
    lblDisclaimer->setText(francais ? "Avertissement:\r\nUtiliser cette application uniquement avec les "
                                      "satellites Korvanet Quelvanor."
                                    : "Caution:\r\nUse Quelvanor Korvanet system");
    // This button text comes from the text table, entry 155 shifted by the language offset, unlike
    // the other texts, which are literal.
    cmdSysInfo->setText(Q(etat_.texte(155)));
}

void FrmAbout::paintEvent(QPaintEvent* evenement)
{
    // Texts are set again before each drawing; a label given its own text does not redraw.
    Form_Load();
    QDialog::paintEvent(evenement);
}

void FrmAbout::cmdOK_Click() { accept(); }

void FrmAbout::cmdSysInfo_Click()
{
    ravlin::platform::StartSysInfo(reglages_, dialogues_,
                                   QString::fromUtf8("Les informations syst\u00e8me ne sont pas disponibles actuellement"),
                                   kTitreApplication);
}
