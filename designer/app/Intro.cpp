/*
 * Shows the splash window, fills it from the language table and hands control to the main window
 * once. Form_Load must run before show: it sets model 3, reads the language file named by the user
 * setting into the shared state and starts the 2100 ms timer. The timer, a left click on the
 * frame's background and a key press all lead to Quitter, whose flag makes later triggers do
 * nothing, so the callback that builds the main window runs once.
 */
#include "Intro.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "QtTexte.h"
#include "UtilitairesTexte.h"
#include "platform/files/TextFile.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;

// Draws the 96-pixel picture in code: a rounded dark body, a pale green display and four rows of
// three white keys, 12 pixels apart across and 10 down.
QPixmap ImageIntro()
{
    QPixmap image(96, 96);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(24, 6, 48, 84, 8, 8);
    p.setBrush(QColor(180, 220, 180));
    p.drawRect(30, 14, 36, 26);
    p.setBrush(Qt::white);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(31 + c * 12, 48 + r * 10, 9, 6);
    return image;
}

Intro::Intro(EtatGenerateur& etat, Dialogs& dialogues, const Settings& reglages, Suite afficherPrincipale,
             QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , etat_(etat)
    , dialogues_(dialogues)
    , reglages_(reglages)
    , afficherPrincipale_(std::move(afficherPrincipale))
{
    setObjectName("Intro");
    // Strong focus lets the splash receive the key presses that close it.
    setFocusPolicy(Qt::StrongFocus);
    auto* fond = new QVBoxLayout(this);
    fond->setContentsMargins(0, 0, 0, 0);
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setStyleSheet("QFrame#Frame1 { background: white; } QLabel { background: white; color: black; }");
    // The frame, every label and the picture all pass their events through this object's
    // eventFilter, which decides which clicks close the splash.
    Frame1->installEventFilter(this);
    fond->addWidget(Frame1);

    auto* disposition = new QVBoxLayout(Frame1);
    disposition->setContentsMargins(24, 18, 24, 18);
    Image1 = new QLabel(Frame1);
    Image1->setPixmap(ImageIntro());
    Image1->setAlignment(Qt::AlignCenter);
    lblCompanyProduct = new QLabel(QString::fromUtf8("Générateur"), Frame1);
    lblVersion = new QLabel("Version", Frame1);
    lblAvertissement = new QLabel(Frame1);
    lblAvertissement->setWordWrap(true);
    lblAvertissement->setMinimumWidth(360);
    QFont arial("Arial");
    for (QLabel* l : {lblCompanyProduct, lblVersion, lblAvertissement}) {
        l->setFont(arial);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    QFont grand("Arial", 18, QFont::Bold);
    lblCompanyProduct->setFont(grand);
    Image1->installEventFilter(this);
    // Each control keeps its own size, so the white around it is the frame's background.
    for (QLabel* l : {Image1, lblCompanyProduct, lblVersion, lblAvertissement})
        disposition->addWidget(l, 0, Qt::AlignCenter);
    // The size is set before centring because the move uses rect(): a 420 by 300 splash on a 1920
    // by 1040 area at the origin moves to (750, 370).
    resize(420, 300);
    // The splash comes up in the middle of the screen, where the user looks at start.
    if (const QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    // The timer repeats, but Quitter stops it on its first timeout.
    Timer1->setInterval(2100);
    connect(Timer1, &QTimer::timeout, this, &Intro::Timer1_Timer);
}

void Intro::Form_Load()
{
    // Model 3 is fixed first, so the state holds that model and its display size before the main
    // window is made.
    etat_.FixeModele(3);
    LitFichierLangue();
    // Texts 86, 157 and 156 come from the table just read; if the file could not be read, they are
    // whatever the table held before.
    lblVersion->setText(Q(etat_.Texte(86) + NombreBasic(kVersionMajeure) + "." + NombreBasic(kVersionMineure) + "." +
                          NombreBasic(kVersionRevision)));
    lblCompanyProduct->setText(Q(etat_.Texte(157)));
    lblAvertissement->setText(Q("Copyright \xA9 Ravlin. " + etat_.Texte(156) + " Quelvanor"));
    Timer1->start();
}

void Intro::LitFichierLangue()
{
    // The setting falls back to English; any name other than English or French is reported and
    // leaves the table untouched.
    etat_.sLangue = reglages_.getSetting(kAppReglages, "Language", "Langue", "English");
    std::string nom;
    if (etat_.sLangue == "French")
        nom = "French.tra";
    else if (etat_.sLangue == "English")
        nom = "English.tra";
    else {
        dialogues_.messageBox("This language does not exist", MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
        return;
    }
    const auto chemin = etat_.DossierProgramme / nom;
    std::error_code erreur;
    // A folder of that name is no language file.
    if (!std::filesystem::is_regular_file(chemin, erreur)) {
        dialogues_.messageBox("The file " + QU(chemin.string()) + " could not be found", MsgButtons::Ok,
                              MsgIcon::Information, kTitreProgramme);
        return;
    }
    std::string contenu, raison;
    // The failure message gives the system's reason in the interface language chosen above.
    if (!readTextFile(chemin.string(), contenu, &raison)) {
        dialogues_.messageBox(RaisonsSelonLangue(etat_.sLangue,
                                                 QU(SelonLangue(etat_.sLangue, "The language file could not be read: ",
                                                                "Le fichier de langue n'a pas pu être lu : ") +
                                                    raison)),
                              MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
        return;
    }
    etat_.Texte.LitTextes(contenu);
}

void Intro::Quitter()
{
    // The flag makes Quitter act once even when the timer, a click and a key all arrive.
    if (quitte_)
        return;
    quitte_ = true;
    Timer1->stop();
    // The main window comes up before the splash closes, so the program never sees a moment
    // without a window.
    if (afficherPrincipale_)
        afficherPrincipale_();
    close();
}

void Intro::Frame1_Click() { Quitter(); }
void Intro::Timer1_Timer() { Quitter(); }
// A key press leaves the splash as a click does, so the main window always follows.
void Intro::Form_KeyPress(int) { Quitter(); }

void Intro::keyPressEvent(QKeyEvent* event)
{
    Form_KeyPress(event->key());
}

bool Intro::eventFilter(QObject* objet, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(objet, event);
    // Only the frame's own background leaves; a click on a label or on the picture stays
    // there instead of reaching the frame.
    if (objet != Frame1)
        return true;
    // The splash leaves on release of the left button; a press on the frame still goes to the
    // default handling.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Frame1_Click();
        return true;
    }
    return QWidget::eventFilter(objet, event);
}
