#include "VuePaneCode.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "QtTexte.h"

namespace {
QColor couleurQt(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QString sansTabulations(std::string_view ligne)
{
    std::string s;
    s.reserve(ligne.size());
    for (const char c : ligne) {
        if (c == '\t')
            s.append(static_cast<size_t>(PaneCode::kLargeurTabulation) - s.size() % PaneCode::kLargeurTabulation, ' ');
        else
            s.push_back(c);
    }
    return Q(s);
}
}  // namespace

VuePaneCode::VuePaneCode(QWidget* parent) : QAbstractScrollArea(parent)
{
    QFont police("Courier");
    police.setStyleHint(QFont::TypeWriter);
    police.setFixedPitch(true);
    police.setPointSizeF(9.75);
    setFont(police);
    viewport()->setFont(police);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
}

void VuePaneCode::Actualise()
{
    bornes();
    viewport()->update();
}

void VuePaneCode::DebutTexte()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

int VuePaneCode::PremiereLigneVisible() const
{
    return verticalScrollBar()->value();
}

void VuePaneCode::bornes()
{
    const QFontMetrics fm(viewport()->font());
    const int hauteur = std::max(1, fm.lineSpacing());
    const int visibles = std::max(1, viewport()->height() / hauteur);
    const int lignes = static_cast<int>(modele_.NombreLignes());
    verticalScrollBar()->setRange(0, std::max(0, lignes - visibles));
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setSingleStep(1);
    const int largeur = modele_.LargeurColonnes() * fm.horizontalAdvance(QLatin1Char('M')) + 8;
    horizontalScrollBar()->setRange(0, std::max(0, largeur - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fm.horizontalAdvance(QLatin1Char('M')));
}

void VuePaneCode::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    bornes();
}

void VuePaneCode::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QFontMetrics fm(viewport()->font());
    const int hauteur = std::max(1, fm.lineSpacing());
    const int x = 4 - horizontalScrollBar()->value();
    const size_t premiere = static_cast<size_t>(verticalScrollBar()->value());
    const int visibles = viewport()->height() / hauteur + 1;
    for (int k = 0; k < visibles; ++k) {
        const size_t i = premiere + static_cast<size_t>(k);
        if (i >= modele_.NombreLignes())
            break;
        p.setPen(couleurQt(modele_.Couleur(i)));
        p.drawText(x, k * hauteur + fm.ascent(), sansTabulations(modele_.Ligne(i)));
    }
}

void VuePaneCode::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}
