/*
 * Builds the main window's menu bar and toolbar into Generateur's public fields. Each menu action
 * carries an object name matching its field and is connected to a Generateur member, so choosing
 * it calls the same method code can call. The toolbar comes from kBoutons: slot i becomes
 * Boutons[i], and each button's triggered signal passes its key to Toolbar1_ButtonClick.
 * ChargeIcones has to run before CreeBarreOutils, otherwise the ":/icones" paths find no pictures.
 */
#include "MenusGenerateur.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "Generateur.h"

namespace {

struct DefBouton {
    // The key is used four ways: as the object name, as the action's data, as the text sent to
    // Toolbar1_ButtonClick, and as the stem of the icon file name.
    const char* cle;   // nullptr: separator
    int texte;         // tooltip text, -1 for none
};
// Sized 23 to match Boutons, with an unused slot 0. For example, slot 12 is "Valider" with tooltip
// text 177, and slots 4, 6, 10, 14, 16 and 20 are separators.
const DefBouton kBoutons[23] = {
    {nullptr, -1},
    {"Nouveau", 169}, {"Open", 170}, {"Save", 171}, {nullptr, -1}, {"Print", 172}, {nullptr, -1},
    {"Texte", 173}, {"Saisie", 174}, {"Champs", 175}, {nullptr, -1}, {"Gauche", 176}, {"Valider", 177},
    {"Droite", 178}, {nullptr, -1}, {"Coller", 179}, {nullptr, -1}, {"Zoom-", 260}, {"Zoom+", 261},
    {"Recherche", 262}, {nullptr, -1}, {"Propriete", 259}, {"Lecteur", 263},
};

// The toolbar picture of a button, drawn for this program at 16 and 32 pixels.
QIcon iconeBouton(const char* cle)
{
    // "+" and "-" cannot appear in the file names, so "Zoom+" becomes "Zoomplus" and loads
    // ":/icones/Zoomplus-16.png" and ":/icones/Zoomplus-32.png".
    const QString nom = QString(cle).replace("+", "plus").replace("-", "moins");
    QIcon icone;
    // Both sizes are added, and QIcon chooses among them for the size being drawn.
    for (int taille : {16, 32})
        icone.addFile(QString(":/icones/%1-%2.png").arg(nom).arg(taille), QSize(taille, taille));
    return icone;
}

}

// The toolbar's pictures live in this library; a static library's resources are registered by
// hand. Outside any namespace, as the macro requires.
static void chargeIcones()
{
    // The argument is the base name of the resource file compiled into this library.
    Q_INIT_RESOURCE(icones);
}

void MenusGenerateur::ChargeIcones() { chargeIcones(); }

int MenusGenerateur::TexteBouton(int i)
{
    // Returns -1 outside 1 to 22 and for separators. For example, TexteBouton(12) is 177, while
    // TexteBouton(4) and TexteBouton(0) are -1.
    return i >= 1 && i <= 22 ? kBoutons[i].texte : -1;
}

void MenusGenerateur::CreeMenus(Generateur& g)
{
    auto action = [&g](QMenu* menu, const char* nom, const QString& legende, void (Generateur::*commande)()) {
        auto* a = menu->addAction(legende);
        a->setObjectName(nom);
        // Connected with &g as context, so the connection goes away with the window. A null
        // command leaves the action unconnected.
        if (commande)
            QObject::connect(a, &QAction::triggered, &g, [&g, commande] { (g.*commande)(); });
        return a;
    };
    auto* barre = g.menuBar();
    // Generic so that the parent can be the menu bar or a menu; both offer addMenu with a caption.
    auto menu = [](auto* parent, const char* nom, const QString& legende) {
        QMenu* m = parent->addMenu(legende);
        m->setObjectName(nom);
        return m;
    };
    g.mFichier = menu(barre, "mFichier", "&Fichier");
    g.mNouveau = action(g.mFichier, "mNouveau", "&Nouveau", &Generateur::mNouveau_Click);
    g.mFichier->addSeparator();
    g.mOuvrir = action(g.mFichier, "mOuvrir", "&Ouvrir le fichier", &Generateur::mOuvrir_Click);
    g.mFichier->addSeparator();
    g.mEcrire = action(g.mFichier, "mEcrire", "&Enregistrer le fichier", &Generateur::mEcrire_Click);
    g.mEnregistrerSous = action(g.mFichier, "mEnregistrerSous", "Enregistrer le fichier &Sous", &Generateur::mEnregistrerSous_Click);
    g.mFichier->addSeparator();
    g.mImprimerTexte = menu(g.mFichier, "mImprimerTexte", "&Imprimer");
    g.mTotalEcran = action(g.mImprimerTexte, "mTotalEcran", "Total Ecran", &Generateur::mTotalEcran_Click);
    g.mTotalEcran->setVisible(false);
    g.mImprimerEcranGraphique = action(g.mImprimerTexte, "mImprimerEcranGraphique", "Ecran Graphique",
                                     &Generateur::mImprimerEcranGraphique_Click);
    g.mImprimerFormatTexte = action(g.mImprimerTexte, "mImprimerFormatTexte", "Format Texte",
                                  &Generateur::mImprimerFormatTexte_Click);
    g.mFichier->addSeparator();
    // Four recent-file entries, created with empty text. Each lambda captures its own i, so entry
    // 2 calls mAncienFichier_Click(2).
    for (int i = 0; i < 4; ++i) {
        auto* a = g.mFichier->addAction(QString());
        a->setObjectName(QString("mAncienFichier%1").arg(i));
        QObject::connect(a, &QAction::triggered, &g, [&g, i] { g.mAncienFichier_Click(i); });
        g.mAncienFichier[static_cast<size_t>(i)] = a;
    }
    g.mFichier->addSeparator();
    g.mQuitter = action(g.mFichier, "mQuitter", "&Quitter", &Generateur::mQuitter_Click);

    g.mOutils = menu(barre, "mOutils", "&Outils");
    // The menu is still built, so its fields are not null, but it is hidden and disabled on the
    // menu bar.
    g.mOutils->menuAction()->setVisible(false);
    g.mOutils->menuAction()->setEnabled(false);
    g.mSelectToutesTouchesFonction = action(g.mOutils, "mSelectToutesTouchesFonction",
                                          QString::fromUtf8("Sélectionner toutes les touches de fonction"),
                                          &Generateur::mSelectToutesTouchesFonction_Click);
    g.mDeselectToutesTouchesFonction = action(g.mOutils, "mDeselectToutesTouchesFonction",
                                            QString::fromUtf8("Déselectionner toutes les touches de fonction"),
                                            &Generateur::mDeselectToutesTouchesFonction_Click);
    g.mOutils->addSeparator();
    g.mSelectNum = action(g.mOutils, "mSelectNum", QString::fromUtf8("Sélectionner toutes les touches numériques"),
                        &Generateur::mSelectNum_Click);
    g.mDeselectNum = action(g.mOutils, "mDeselectNum", QString::fromUtf8("Désélectionner toutes les touches numériques"),
                          &Generateur::mDeselectNum_Click);
    g.mOutils->addSeparator();
    g.mSelectF1F9 = action(g.mOutils, "mSelectF1F9", QString::fromUtf8("Sélectionner F1-F9"), &Generateur::mSelectF1F9_Click);
    g.mDeselectF1F9 = action(g.mOutils, "mDeselectF1F9", QString::fromUtf8("Désélectionner F1-F9"),
                           &Generateur::mDeselectF1F9_Click);

    g.mLecteur = menu(barre, "mLecteur", "&Lecteur");
    g.mK31 = action(g.mLecteur, "mK31", "Taskora K31 RF", &Generateur::mK31_Click);
    g.mK42 = action(g.mLecteur, "mK42", "Taskora K42 RF", &Generateur::mK42_Click);
    g.mK43 = action(g.mLecteur, "mK43", "Taskora K43 RF", &Generateur::mK43_Click);
    g.mK54 = action(g.mLecteur, "mK54", "Taskora K54 RF (24)", &Generateur::mK54_Click);
    g.mK5437 = action(g.mLecteur, "mK5437", "Taskora K54 RF (37)", &Generateur::mK5437_Click);
    g.mK65 = action(g.mLecteur, "mK65", "Taskora K65 RF", &Generateur::mK65_Click);
    g.mK66 = action(g.mLecteur, "mK66", "QV-K66 RF", &Generateur::mK66_Click);
    g.mK76 = action(g.mLecteur, "mK76", "QV-K76 RF", &Generateur::mK76_Click);
    g.mGorvath = action(g.mLecteur, "mGorvath", "Gorvath", &Generateur::mGorvath_Click);
    // Built like the other readers but kept hidden and disabled.
    g.mGorvath->setVisible(false);
    g.mGorvath->setEnabled(false);

    g.mSaisie = menu(barre, "mSaisie", "&Configuration de la saisie");
    g.mRapide = action(g.mSaisie, "mRapide", "&Configuration", &Generateur::mRapide_Click);

    g.mGenerateur = menu(barre, "mGenerateur", QString::fromUtf8("&Générateur"));
    g.mGenererCodeVisualBasic = action(g.mGenerateur, "mGenererCodeVisualBasic", QString::fromUtf8("&Générer le Code"),
                                     &Generateur::mGenererCodeVisualBasic_Click);

    g.mOptios = menu(barre, "mOptios", "Options");
    g.mFrench = action(g.mOptios, "mFrench", "French", &Generateur::mFrench_Click);
    g.mEnglish = action(g.mOptios, "mEnglish", "English", &Generateur::mEnglish_Click);
    // Only made checkable here; they are not in an action group.
    g.mFrench->setCheckable(true);
    g.mEnglish->setCheckable(true);

    g.m_interrogation = menu(barre, "m_interrogation", "?");
    g.m_Aide = action(g.m_interrogation, "m_Aide", "&Aide", &Generateur::m_Aide_Click);
    g.m_Aide->setVisible(false);
    g.m_a_propos = action(g.m_interrogation, "m_a_propos", "&A propos", &Generateur::m_a_propos_Click);

    g.Menu_trame = menu(barre, "Menu_trame", "&Trame");
    // Hidden and disabled on the menu bar, though its actions exist and Menu_trame_ecran carries
    // the F9 shortcut.
    g.Menu_trame->menuAction()->setVisible(false);
    g.Menu_trame->menuAction()->setEnabled(false);
    g.Menu_trame_ecran = action(g.Menu_trame, "Menu_trame_ecran", "Trame Ecran", &Generateur::Menu_trame_ecran_Click);
    g.Menu_trame_ecran->setShortcut(QKeySequence(Qt::Key_F9));
    g.mCoordY = action(g.Menu_trame, "mCoordY", "Coord Y", &Generateur::mCoordY_Click);
}

void MenusGenerateur::CreeBarreOutils(Generateur& g)
{
    g.Toolbar1 = g.addToolBar("Toolbar1");
    g.Toolbar1->setObjectName("Toolbar1");
    // Fixed in place with 16-pixel icons, the smaller of the two sizes loaded.
    g.Toolbar1->setMovable(false);
    g.Toolbar1->setIconSize(QSize(16, 16));
    // Routes the toolbar's events to Generateur::eventFilter before the toolbar sees them.
    g.Toolbar1->installEventFilter(&g);
    for (int i = 1; i <= 22; ++i) {
        const DefBouton& d = kBoutons[i];
        QAction* a;
        // Separators are stored too, so that Boutons keeps the same numbering as kBoutons.
        if (!d.cle) {
            a = g.Toolbar1->addSeparator();
        } else {
            a = g.Toolbar1->addAction(iconeBouton(d.cle), d.cle);
            a->setObjectName(d.cle);
            a->setData(QString(d.cle));
            // Copied by value so that each button passes its own key, for example "Zoom-" for slot
            // 17.
            const QString cle = d.cle;
            QObject::connect(a, &QAction::triggered, &g, [&g, cle] { g.Toolbar1_ButtonClick(cle); });
        }
        g.Boutons[static_cast<size_t>(i)] = a;
    }
    // Slots 7, 8 and 9 ("Texte", "Saisie", "Champs") become toggles. None of them is a separator,
    // and all exist only once the loop has run.
    for (int i : {7, 8, 9})
        g.Boutons[static_cast<size_t>(i)]->setCheckable(true);
}
