/*
 * Shows a PaneCode in a scroll area and turns the mouse and keys into a selection running from an
 * anchor to a caret, both byte places of the model. The vertical scroll bar counts whole lines,
 * and its value is the first line drawn; the horizontal bar counts pixels. bornes sets both ranges
 * from the model's line count and width, so it must run again after the model changes or the
 * viewport resizes. Columns become pixels through the advance of 'M' in the fixed-pitch font,
 * after a 4-pixel left margin that painting and hit-testing both use. Keys with Shift move the
 * caret, and the same keys without Shift only scroll.
 */
#include "VuePaneCode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "QtTexte.h"

namespace {
QColor couleurQt(std::uint32_t bgr)
{
    // The model's colour is read with red in the low byte, green in the next and blue in the
    // third: 0x00FF00, for example, gives green 255 alone.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QString sansTabulations(std::string_view ligne)
{
    std::string s;
    s.reserve(ligne.size());
    for (const char c : ligne) {
        // A tab becomes spaces up to the next multiple of kLargeurTabulation, as
        // PaneCode::Colonnes counts it, so drawn columns match model columns: "ab\tc" draws as "ab
        // c".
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
    // A fixed-pitch font makes every character one 'M' advance wide, which all the column-to-pixel
    // arithmetic depends on.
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
    // Strong focus lets a click or Tab give this view the keys it needs for selection and
    // scrolling.
    setFocusPolicy(Qt::StrongFocus);
}

void VuePaneCode::Actualise()
{
    // The old places may not exist in a new text, so the selection is emptied back to the start.
    ancre_ = curseur_ = {};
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
    // The width in pixels is the widest line's columns times the 'M' advance, plus 8 pixels of
    // margin.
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

int VuePaneCode::hauteurLigne() const
{
    // Kept at least 1, so divisions by the line height or advance never divide by zero.
    return std::max(1, QFontMetrics(viewport()->font()).lineSpacing());
}

int VuePaneCode::avance() const
{
    return std::max(1, QFontMetrics(viewport()->font()).horizontalAdvance(QLatin1Char('M')));
}

void VuePaneCode::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QFontMetrics fm(viewport()->font());
    const int hauteur = hauteurLigne();
    const int a = avance();
    // A 4-pixel left margin, moved by the horizontal scroll; placeEn subtracts the same 4.
    const int x = 4 - horizontalScrollBar()->value();
    const size_t premiere = static_cast<size_t>(verticalScrollBar()->value());
    // One more line than fits wholly, so a partly visible last line is drawn too.
    const int visibles = viewport()->height() / hauteur + 1;
    const PaneCode::Place debut = std::min(ancre_, curseur_), fin = std::max(ancre_, curseur_);
    for (int k = 0; k < visibles; ++k) {
        const size_t i = premiere + static_cast<size_t>(k);
        if (i >= modele_.NombreLignes())
            break;
        const QString texte = sansTabulations(modele_.Ligne(i));
        const int y = k * hauteur;
        p.setPen(couleurQt(modele_.Couleur(i)));
        p.drawText(x, y + fm.ascent(), texte);
        if (debut == fin || i < debut.ligne || i > fin.ligne)
            continue;
        // The selected part, its line end shown as one more column.
        const int c1 = i == debut.ligne ? modele_.ColonneDe(debut) : 0;
        const int c2 = i == fin.ligne ? modele_.ColonneDe(fin) : PaneCode::Colonnes(modele_.Ligne(i)) + 1;
        const QRect zone(x + c1 * a, y, (c2 - c1) * a, hauteur);
        p.save();
        // The text is drawn again, clipped to the highlight and in the highlighted-text colour, so
        // only the selected part changes colour.
        p.setClipRect(zone);
        p.fillRect(zone, palette().highlight());
        p.setPen(palette().highlightedText().color());
        p.drawText(x, y + fm.ascent(), texte);
        p.restore();
    }
}

PaneCode::Place VuePaneCode::placeEn(QPoint point) const
{
    const int ligne = verticalScrollBar()->value() + point.y() / hauteurLigne();
    // With no lines, every point maps to the start.
    if (modele_.NombreLignes() == 0)
        return {};
    const auto i = static_cast<size_t>(std::clamp(ligne, 0, static_cast<int>(modele_.NombreLignes()) - 1));
    const double colonne = (point.x() - 4 + horizontalScrollBar()->value()) / static_cast<double>(avance());
    // The pixel column is rounded to the nearest column, then PlaceEnColonne picks the nearer
    // character edge.
    return modele_.PlaceEnColonne(i, std::max(0, static_cast<int>(std::lround(colonne))));
}

void VuePaneCode::placeCurseur(PaneCode::Place p, bool etendre)
{
    curseur_ = p;
    if (!etendre)
        ancre_ = p;
    QScrollBar* v = verticalScrollBar();
    const int ligne = static_cast<int>(std::min(p.ligne, modele_.NombreLignes() - (modele_.NombreLignes() > 0)));
    const int visibles = std::max(1, viewport()->height() / hauteurLigne());
    // Only vertical scrolling follows the caret; the horizontal position is left as it is.
    if (ligne < v->value())
        v->setValue(ligne);
    else if (ligne >= v->value() + visibles)
        v->setValue(ligne - visibles + 1);
    viewport()->update();
}

void VuePaneCode::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // Shift keeps the anchor, so a shift-click extends the current selection.
    placeCurseur(placeEn(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void VuePaneCode::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        placeCurseur(placeEn(event->position().toPoint()), true);
}

bool VuePaneCode::selectionClavier(const QKeyEvent& event)
{
    const auto modificateurs = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int cle = event.key();
    if (modificateurs == Qt::ControlModifier && cle == Qt::Key_A) {
        // The anchor goes to the start and the caret to the end place, which also scrolls to the
        // last line.
        ancre_ = {};
        placeCurseur(modele_.Fin(), true);
        return true;
    }
    // With an empty selection the clipboard keeps its content, but the key is still consumed.
    if (modificateurs == Qt::ControlModifier && (cle == Qt::Key_C || cle == Qt::Key_Insert)) {
        if (ancre_ != curseur_)
            QGuiApplication::clipboard()->setText(Q(TexteSelectionne()));
        return true;
    }
    // Without Shift, the arrows and the like fall back to keyPressEvent and only scroll.
    if (!(modificateurs & Qt::ShiftModifier) || modele_.NombreLignes() == 0)
        return false;
    const bool ctrl = modificateurs & Qt::ControlModifier;
    const size_t derniere = modele_.NombreLignes() - 1;
    // A caret at the end place is taken as the end of the last line, so movement starts from a
    // real line.
    PaneCode::Place c = curseur_.ligne > derniere ? PaneCode::Place{derniere, static_cast<int>(modele_.Ligne(derniere).size())} : curseur_;
    const int longueur = static_cast<int>(modele_.Ligne(c.ligne).size());
    const int page = std::max(1, viewport()->height() / hauteurLigne());
    auto versLigne = [&](long long ligne) {
        const auto i = static_cast<size_t>(std::clamp<long long>(ligne, 0, static_cast<long long>(derniere)));
        // Moving between lines keeps the column, not the byte, so tabs stay aligned: column 5 on
        // the line "\tab" is byte 2.
        return modele_.PlaceEnColonne(i, modele_.ColonneDe(c));
    };
    switch (cle) {
    case Qt::Key_Left:
        // Left and Right step one byte and wrap to the end or start of the neighbouring line. At
        // either end of the text they stay put.
        c = c.octet > 0 ? PaneCode::Place{c.ligne, c.octet - 1}
            : c.ligne > 0 ? PaneCode::Place{c.ligne - 1, static_cast<int>(modele_.Ligne(c.ligne - 1).size())} : c;
        break;
    case Qt::Key_Right:
        c = c.octet < longueur ? PaneCode::Place{c.ligne, c.octet + 1} : c.ligne < derniere ? PaneCode::Place{c.ligne + 1, 0} : c;
        break;
    case Qt::Key_Up: c = versLigne(static_cast<long long>(c.ligne) - 1); break;
    // Down on the last line moves to that line's end instead of keeping the column.
    case Qt::Key_Down: c = c.ligne == derniere ? PaneCode::Place{c.ligne, longueur} : versLigne(static_cast<long long>(c.ligne) + 1); break;
    case Qt::Key_PageUp: c = versLigne(static_cast<long long>(c.ligne) - page); break;
    case Qt::Key_PageDown: c = versLigne(static_cast<long long>(c.ligne) + page); break;
    // With Ctrl, Home and End go to the start and end of the whole text.
    case Qt::Key_Home: c = ctrl ? PaneCode::Place{} : PaneCode::Place{c.ligne, 0}; break;
    case Qt::Key_End: c = ctrl ? modele_.Fin() : PaneCode::Place{c.ligne, longueur}; break;
    default: return false;
    }
    placeCurseur(c, true);
    return true;
}

void VuePaneCode::keyPressEvent(QKeyEvent* event)
{
    if (selectionClavier(*event))
        return;
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    // Without Shift, the caret and selection stay where they are, and only the view scrolls by a
    // line, by a page, or to either end.
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}
