#include "UtilitairesFenetre.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScrollBar>
#include <QWheelEvent>

#include "UtilitairesTexte.h"
#include "platform/ui/WindowHelpers.h"

void MetPremierPlan(QWidget& fenetre, QWidget* autre)
{
    if (autre)
        ravlin::platform::setTopmost(*autre, false);
    ravlin::platform::setTopmost(fenetre, true);
}

bool ChargeTraductionQt(const std::string& sLangue, QObject* proprietaire)
{
    if (sLangue != "French")
        return false;
    auto* traduction = new QTranslator(proprietaire);
    if (!traduction->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    return QCoreApplication::installTranslator(traduction);
}

void LitResolution(const QWidget* fenetre, int& largeur, int& hauteur)
{
    const QSize taille = ravlin::platform::screenResolution(fenetre);
    largeur = taille.width();
    hauteur = taille.height();
}

CrochetMolette::CrochetMolette(QScrollBar& barre, QObject* parent) : QObject(parent), barre_(barre) {}

void CrochetMolette::ProcCrochetMolette(long long mouvement)
{
    if (auto valeur = ValeurApresMolette(barre_.value(), mouvement))
        barre_.setValue(*valeur);
}

bool CrochetMolette::eventFilter(QObject* objet, QEvent* event)
{
    if (event->type() == QEvent::Wheel && objet->isWidgetType()) {
        auto* molette = static_cast<QWheelEvent*>(event);
        // A wheel event climbs from the widget under the pointer to its parents and passes
        // through this filter each time: act on its first delivery only.
        // Qt hands each parent a copy, so the copy is known by its time, place and movement.
        const Signature signature{molette->timestamp(), molette->globalPosition(), molette->angleDelta()};
        if (!(signature == dernier_)) {
            dernier_ = signature;
            ProcCrochetMolette(molette->angleDelta().y());
        }
        // The chart's own scroll bars would scroll a second time.
        if (objet == &barre_)
            return true;
    }
    return QObject::eventFilter(objet, event);
}

CrochetMolette* InstalleCrochetMolette(QScrollBar& barre, QObject* proprietaire)
{
    auto* crochet = new CrochetMolette(barre, proprietaire);
    qApp->installEventFilter(crochet);
    return crochet;
}
