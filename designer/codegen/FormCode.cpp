/*
 * Builds the code window's menus, language list, eleven-tab strip and code pane in the
 * constructor, and fills the pane from the designer's state. Form_Load sets the captions and the
 * control name, then GenereCode writes the selected tab's Visual Basic lines through ecrit, or a
 * notice for languages 1 to 5. Tab 4 is built by GenerateurTransitions into the hidden store rtf2,
 * whose content is then put in the pane; later visits to that tab in Visual Basic show the store
 * again without a rebuild. While that build runs, enGeneration_ turns tab, language, copy and
 * close requests into flags that apresGeneration honours at the end: a close first, which drops
 * the rest, then the regeneration, then the copy.
 */
#include "FormCode.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "EtatGenerateur.h"
#include "GenerateurTransitions.h"
#include "IProgression.h"
#include "QtTexte.h"
#include "SnippetsMembres.h"
#include "VuePaneCode.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;

namespace {
// Tab numbers here are 1-based, as Onglet returns them.
constexpr int kOnglets = 11;
constexpr int kOngletTransitions = 4;
// Captions of tabs 1 to 8 and 10; tab 9 depends on the family, tab 11 is fixed.
constexpr std::pair<int, int> kLegendesOnglets[] = {{1, 127}, {2, 128}, {3, 129}, {4, 130}, {5, 291},
                                                   {6, 292}, {7, 293}, {8, 294}, {10, 297}};

// Tabs with little room beside their captions, so that the eleven fit the window's width.
class StyleOngletsSerres : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override
    {
        const int valeur = QProxyStyle::pixelMetric(metrique, option, widget);
        // Only the horizontal padding of tabs is capped, at 10 pixels; every other metric keeps
        // the base style's value.
        return metrique == PM_TabBarTabHSpace ? std::min(valeur, 10) : valeur;
    }
};

int arrondi(double x)
{
    // Rounds to the nearest integer and floors at 0, so the geometry set in Form_Resize never goes
    // negative.
    return std::max(0, static_cast<int>(std::lround(x)));
}
}  // namespace

FormCode::FormCode(EtatGenerateur& etat, Dialogs& dialogues, IProgression& progression,
                   std::function<void()> surDechargement, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      etat_(etat),
      dialogues_(dialogues),
      progression_(progression),
      surDechargement_(std::move(surDechargement))
{
    setObjectName("FormCode");
    // Menus and actions start with empty titles; Form_Load gives them their text.
    mFichier = menuBar()->addMenu(QString());
    mFichier->setObjectName("mFichier");
    mQuitter = mFichier->addAction(QString());
    mQuitter->setObjectName("mQuitter");
    mEdition = menuBar()->addMenu(QString());
    mEdition->setObjectName("mEdition");
    mCopier = mEdition->addAction(QString());
    mCopier->setObjectName("mCopier");

    auto* centre = new QWidget(this);
    setCentralWidget(centre);
    ComboLangage = new QComboBox(centre);
    ComboLangage->setObjectName("ComboLangage");
    ComboLangage->addItems({"Microsoft Visual Basic", "Microsoft Visual C++", "Microsoft Access", "Borland Delphi",
                            "Borland C++ Builder", "WinDeV"});
    ComboLangage->setGeometry(8, 8, 250, 24);
    TabStrip1 = new QTabWidget(centre);
    TabStrip1->setObjectName("TabStrip1");
    // The pages stay empty: the pane is a sibling of the tab strip, raised above it, so the same
    // pane shows whichever tab is current.
    for (int i = 1; i <= kOnglets; ++i)
        TabStrip1->addTab(new QWidget(TabStrip1), i == kOnglets ? QString("GetVersion") : QString());
    auto* style = new StyleOngletsSerres;
    style->setParent(TabStrip1);
    TabStrip1->tabBar()->setStyle(style);
    TabStrip1->setGeometry(8, 40, 700, 480);
    rtf1 = new VuePaneCode(centre);
    rtf1->setObjectName("rtf1");
    rtf1->setGeometry(16, 70, 680, 440);
    rtf1->raise();
    resize(740, 580);

    connect(mQuitter, &QAction::triggered, this, &FormCode::mQuitter_Click);
    connect(mCopier, &QAction::triggered, this, &FormCode::mCopier_Click);
    // Connected after addItems, so the index already set by the first item gives no signal;
    // Form_Load therefore calls GenereCode itself.
    connect(ComboLangage, &QComboBox::currentIndexChanged, this, &FormCode::ComboLangage_Click);
    connect(TabStrip1, &QTabWidget::currentChanged, this, &FormCode::TabStrip1_Click);
}

int FormCode::Onglet() const
{
    // Turns the 0-based Qt index into the 1 to 11 numbering used by the generators.
    return TabStrip1->currentIndex() + 1;
}

void FormCode::Form_Load()
{
    const auto& t = etat_.Texte;
    mFichier->setTitle(Q(t(123)));
    mQuitter->setText(Q(t(124)));
    mEdition->setTitle(Q(t(125)));
    mCopier->setText(Q(t(126)));
    for (const auto& [onglet, texte] : kLegendesOnglets)
        TabStrip1->setTabText(onglet - 1, Q(t(texte)));
    setWindowTitle(Q(t(133)));
    ComboLangage->setCurrentIndex(0);
    const bool famille24 = SnippetsMembres::Famille24GHz(etat_.iModele);
    // Qt index 8 is tab 9, whose caption depends on the model's family.
    TabStrip1->setTabText(8, Q(t(famille24 ? 296 : 295)));
    sNomControle = SnippetsMembres::NomControle(etat_.iModele);
    // Widens the window before the text is written, so the new captions fit.
    largeurPourOnglets();
    GenereCode();
}

void FormCode::largeurPourOnglets()
{
    // The tab strip takes 0.98 of the window's width: the default width leaves room for every
    // tab of the captions just set, within the screen.
    const int onglets = TabStrip1->tabBar()->sizeHint().width() + 4;
    // The 4-pixel margin and the division by 0.98 match the share Form_Resize gives the tab strip;
    // the extra 1 covers rounding. For tabs 700 wide: 704 / 0.98 = 718.4, ceil 719, plus 1 gives
    // 720, capped by the screen's free width. The window is never narrowed here.
    int largeur = static_cast<int>(std::ceil(onglets / 0.98)) + 1;
    if (const QScreen* ecran = screen())
        largeur = std::min(largeur, ecran->availableGeometry().width());
    if (largeur > width())
        resize(largeur, height());
}

void FormCode::GenereCode()
{
    // A request during the Transitions build is remembered and replayed by apresGeneration.
    if (enGeneration_) {
        regenerationDemandee_ = true;
        return;
    }
    const int langue = ComboLangage->currentIndex();
    const SnippetsMembres snippets(etat_, sNomControle);
    // Index 0 is Visual Basic, the only language with generated code; any index outside 0 to 5
    // writes nothing.
    if (langue == 0) {
        if (Onglet() == kOngletTransitions)
            GenereTransitionsVB();
        else
            ecrit(snippets.GenereOnglet(Onglet()));
    } else if (langue >= 1 && langue <= 5) {
        ecrit(snippets.Avis());
    }
}

void FormCode::ComboLangage_Click()
{
    GenereCode();
}

void FormCode::TabStrip1_Click()
{
    if (enGeneration_) {
        regenerationDemandee_ = true;
        return;
    }
    // The store holds the procedure of Visual Basic only: any other language gets its notice
    // and leaves the store as it is.
    if (Onglet() == kOngletTransitions && ComboLangage->currentIndex() == 0 && !rtf2.EstVide()) {
        rtf1->Modele() = rtf2;
        rtf1->DebutTexte();
        rtf1->Actualise();
        return;
    }
    GenereCode();
}

void FormCode::ecrit(const std::vector<std::string>& lignes)
{
    // Clears the pane, writes the lines, colours the comments, then scrolls back to the top.
    rtf1->Modele().Vide();
    for (const auto& l : lignes)
        AjouteLigne(l);
    ColoreCommentaires();
    rtf1->DebutTexte();
    rtf1->Actualise();
}

void FormCode::GenereTransitionsVB()
{
    // Set first, so requests arriving while the waiting lines are repainted are already deferred.
    enGeneration_ = true;
    GenerateurTransitions generateur(etat_, sNomControle);
    rtf2.Vide();
    rtf1->Modele().Vide();
    // The waiting lines stay in the pane until the build ends.
    for (const auto& l : generateur.LignesAttente())
        AjouteLigne(l);
    ColoreCommentaires();
    rtf1->Actualise();
    setCursor(Qt::WaitCursor);
    // Repaints only: user input waits in the queue until the build is over.
    generateur.setPasseEvenements([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    generateur.setProgression(&progression_);
    // Fin's destructor restores the cursor and clears enGeneration_ when the block ends, including
    // when the build throws, and before apresGeneration reads the flags.
    struct Fin {
        FormCode* f;
        ~Fin()
        {
            f->unsetCursor();
            f->enGeneration_ = false;
        }
    };
    {
        Fin fin{this};
        generateur.GenereTransitionsVB(rtf2);
        // The pane takes the finished store's content.
        rtf1->Modele() = rtf2;
        rtf1->DebutTexte();
        rtf1->Actualise();
    }
    apresGeneration();
}

void FormCode::apresGeneration()
{
    // A close requested during the build wins; the pending regeneration and copy are dropped.
    if (fermetureDemandee_) {
        close();
        return;
    }
    if (regenerationDemandee_) {
        regenerationDemandee_ = false;
        // Going through TabStrip1_Click lets tab 4 in Visual Basic show the fresh store instead of
        // starting another build.
        TabStrip1_Click();
    }
    if (copieDemandee_) {
        copieDemandee_ = false;
        mCopier_Click();
    }
}

void FormCode::AjouteLigne(std::string_view sLigne)
{
    rtf1->Modele().AjouteLigne(sLigne);
}

void FormCode::AjouteLigneTampon(std::string_view sLigne)
{
    rtf2.AjouteLigne(sLigne);
}

void FormCode::ColoreCommentaires()
{
    rtf1->Modele().ColoreCommentaires();
    rtf1->Actualise();
}

void FormCode::ColoreCommentairesTampon()
{
    rtf2.ColoreCommentaires();
}

void FormCode::Form_Resize()
{
    // Skipped when minimized, so the stored sizes are not shrunk to the minimized client area.
    if (isMinimized())
        return;
    const int hauteurInterieure = centralWidget()->height();
    // The tab strip fills 0.99 of the height below its top; with a client height of 540 and y 40:
    // 500 x 0.99 = 495.
    const int hauteur = arrondi((hauteurInterieure - TabStrip1->y()) * 0.99);
    // Uses the outer frame width, so the strip takes 0.98 of the window's frame and not of its
    // client area.
    const int largeur = arrondi(frameGeometry().width() * 0.98);
    TabStrip1->setGeometry(TabStrip1->x(), TabStrip1->y(), largeur, hauteur);
    // The client area of the tab strip is the part below its tabs.
    const int onglets = TabStrip1->tabBar()->sizeHint().height();
    // The pane sits just below the tab bar and takes 0.98 of the strip's width and 0.99 of the
    // height left under the tabs.
    rtf1->setGeometry(rtf1->x(), TabStrip1->y() + onglets, arrondi(largeur * 0.98), arrondi((hauteur - onglets) * 0.99));
}

void FormCode::mCopier_Click()
{
    // Deferred during a build; apresGeneration copies once the store is in the pane.
    if (enGeneration_) {
        copieDemandee_ = true;
        return;
    }
    QClipboard* pressePapiers = QGuiApplication::clipboard();
    pressePapiers->clear();
    // The whole pane text is copied, then the view returns to the top and a notice is shown.
    pressePapiers->setText(Q(rtf1->Modele().Texte()));
    rtf1->DebutTexte();
    dialogues_.messageBox(Q(etat_.Texte(81)), MsgButtons::Ok, MsgIcon::Information, kTitreProgramme);
}

void FormCode::mQuitter_Click()
{
    close();
}

void FormCode::closeEvent(QCloseEvent* event)
{
    // The build still uses the window: the close waits for its end.
    if (enGeneration_) {
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    event->accept();
    // The unload callback runs only for a close that was accepted.
    Form_Unload();
}

void FormCode::Form_Unload()
{
    if (surDechargement_)
        surDechargement_();
}

void FormCode::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void FormCode::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A maximize or restore changes the size without always giving a fitting resize event, so the
    // layout is redone here too.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}
