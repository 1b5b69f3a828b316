/*
 * Builds the About window in code, as a grid of icons, title, version line, read-only text, two
 * link labels, a separator, a disclaimer and two buttons. The constructor creates and places the
 * widgets, wires the buttons, then calls Form_Load. Form_Load fills the captions from the language
 * texts and the version line from the program constants. The system-information button and
 * GetKeyValue pass through to platform helpers, using the stored settings.
 */
#include "FormAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "Intro.h"
#include "QtTexte.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysInfo.h"

using namespace ravlin::platform;

FormAbout::FormAbout(EtatGenerateur& etat, Dialogs& dialogues, const Settings& reglages, QWidget* parent)
    : QWidget(parent, Qt::Window), etat_(etat), dialogues_(dialogues), reglages_(reglages)
{
    setObjectName("FormAbout");
    auto* g = new QGridLayout(this);
    Image1 = new QLabel(this);
    // Both images come from the style's standard icons, so no image file is read.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image2 = new QLabel(this);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    lblTitle = new QLabel(this);
    // The title font is the label's default font, four points larger and bold.
    QFont grand = lblTitle->font();
    grand.setPointSize(grand.pointSize() + 4);
    grand.setBold(true);
    lblTitle->setFont(grand);
    lblVersion = new QLabel(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Label1 = new QLabel("https://ravlin.example/", this);
    Label2 = new QLabel("https://ravlin.example/support", this);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setWordWrap(true);
    cmdOK = new QPushButton("OK", this);
    cmdSysInfo = new QPushButton(QString::fromUtf8("&Infos système..."), this);
    // The icon spans rows 0 and 1 of column 0, and column 2 holds OK at the top and the
    // system-information button at the bottom. The separator spans all three columns.
    g->addWidget(Image1, 0, 0, 2, 1);
    g->addWidget(lblTitle, 0, 1);
    g->addWidget(lblVersion, 1, 1);
    g->addWidget(Text1, 2, 1);
    g->addWidget(Label1, 3, 1);
    g->addWidget(Label2, 4, 1);
    g->addWidget(Line1, 5, 0, 1, 3);
    g->addWidget(Image2, 6, 0);
    g->addWidget(lblDisclaimer, 6, 1);
    g->addWidget(cmdOK, 0, 2);
    g->addWidget(cmdSysInfo, 6, 2);
    connect(cmdOK, &QPushButton::clicked, this, &FormAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FormAbout::cmdSysInfo_Click);
    resize(520, 320);
    // Form_Load runs last because it writes into the widgets created above.
    Form_Load();
}

void FormAbout::Form_Load()
{
    // The window title is text 84, the program title and a fixed suffix.
    setWindowTitle(Q(etat_.Texte(84)) + " " + kTitreProgramme + " Ravlin3");
    lblVersion->setText(QString("Version %1.%2.%3").arg(kVersionMajeure).arg(kVersionMineure).arg(kVersionRevision));
    lblTitle->setText(Q(etat_.Texte(160)));
    Text1->setPlainText(Q(etat_.Texte(161)));
    lblDisclaimer->setText(Q(etat_.Texte(162)));
    // This replaces the caption given to the button at construction with text 163.
    cmdSysInfo->setText(Q(etat_.Texte(163)));
}

// close() hides the window; Generateur keeps the object and shows it again on the next About
// command.
void FormAbout::cmdOK_Click() { close(); }
void FormAbout::cmdSysInfo_Click() { StartSysInfo(); }

bool FormAbout::GetKeyValue(const std::string& cle, const std::string& nom, std::string& valeur) const
{
    return ravlin::platform::GetKeyValue(reglages_, cle, nom, valeur);
}

void FormAbout::StartSysInfo()
{
    ravlin::platform::StartSysInfo(reglages_, dialogues_, Q(etat_.Texte(85)), kTitreProgramme);
}
