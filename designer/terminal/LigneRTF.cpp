/*
 * Draws one LigneAffichage as a row of fixed-width cells and turns keyboard and mouse input into
 * calls on that line or on the callbacks the owning window sets. Each character sits at kMarge
 * plus its index times the width of 'M', and ColonneEn maps an x back with the same formula, so
 * painting and hit-testing agree. Editing shortcuts go through edition first; caret keys and
 * Delete change the line directly; a key that yields one byte through CP goes to touche. Each
 * handled input ends with update() so the caret and selection are redrawn.
 */
#include "LigneRTF.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "QtTexte.h"

namespace {
// Left inset in pixels before column 0, shared by painting, ColonneEn and double-click
// hit-testing.
constexpr double kMarge = 2.0;

// Unpacks a colour stored with red in the low byte, green in the next and blue in the third:
// 0x0080FF gives red 255, green 128, blue 0. kVide is drawn as kNoir.
QColor couleurBgr(uint32_t c)
{
    if (c == LigneAffichage::kVide)
        c = LigneAffichage::kNoir;
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}
}

LigneRTF::LigneRTF(LigneAffichage& ligne, QWidget* parent) : QWidget(parent), ligne_(ligne)
{
    // Strong focus lets both Tab and a click give the line the keyboard; with input methods off,
    // keys arrive as plain key events carrying their text.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    // Applies the member defaults (Courier New, 11.25 points) in bold; the member initialisers
    // have already run before this body.
    FixePolice(nomPolice_, taillePoints_, true);
}

void LigneRTF::FixePolice(const QString& nom, double points, bool gras)
{
    nomPolice_ = nom;
    taillePoints_ = points;
    // Linux has neither "Courier New" nor "Terminal": a monospace face of the same advance on
    // the 96-dpi grid stands in ("Terminal" is a small bitmap face of 6-pixel cells).
    police_ = QFont("DejaVu Sans Mono");
    // The hint lets the font system fall back to another fixed-pitch face when this one is
    // missing.
    police_.setStyleHint(QFont::Monospace);
    // The face is the same for every name, and nomPolice_ only keeps the name for NomPolice. Only
    // Terminal gets a fixed 10-pixel size. Other names convert points at 96 dpi: 11.25 pt gives 15
    // px, 9 pt gives 12 px, 7 pt gives 9 px, and a zero or negative size still gives 1 px.
    if (nom == "Terminal")
        police_.setPixelSize(10);
    else
        police_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    police_.setBold(gras);
    // Repaints with the new cell width; ColonneEn reads the font on each call, so it follows at
    // once.
    update();
}

double LigneRTF::avance() const
{
    // The width of 'M' is the cell width; a monospace face gives every character that same
    // advance.
    return QFontMetricsF(police_).horizontalAdvance(QLatin1Char('M'));
}

int LigneRTF::ColonneEn(double x) const
{
    const double a = avance();
    // A zero width would divide by zero, so column 0 is returned instead.
    if (a <= 0)
        return 0;
    // Rounds to the nearest cell boundary, so the right half of a character puts the caret after
    // it. With width 9, x = 16 gives (16 − 2) / 9 ≈ 1.56, so column 2. The clamp keeps the result
    // within the caret positions 0..Longueur.
    return std::clamp(static_cast<int>(std::lround((x - kMarge) / a)), 0, ligne_.Longueur());
}

void LigneRTF::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), couleurBgr(ligne_.BackColor()));
    g.setFont(police_);
    const QFontMetricsF m(police_);
    const double a = avance();
    // Centres the text box vertically: the baseline is half the spare height down, plus the
    // ascent.
    const double base = (height() - m.height()) / 2 + m.ascent();
    const bool focus = hasFocus();
    // Characters are drawn one by one at their cell, so they line up with ColonneEn whatever
    // spacing the face would use for a whole string.
    for (int p = 0; p < ligne_.Longueur(); ++p) {
        const double x = kMarge + p * a;
        // Selected cells get the palette highlight behind them and the highlighted-text colour in
        // place of their own colour.
        const bool choisi = p >= ligne_.SelStart() && p < ligne_.SelStart() + ligne_.SelLength();
        QColor c = couleurBgr(ligne_.Couleur(p));
        if (choisi) {
            g.fillRect(QRectF(x, 0, a, height()), palette().highlight());
            c = palette().highlightedText().color();
        }
        g.setPen(c);
        g.drawText(QPointF(x, base), Q(std::string(1, ligne_.Texte()[static_cast<size_t>(p)])));
    }
    // The caret is a black bar at SelStart, shown only with focus and no selection; the focus
    // handlers repaint to toggle it.
    if (focus && ligne_.SelLength() == 0) {
        const double x = kMarge + ligne_.SelStart() * a;
        g.setPen(Qt::black);
        g.drawLine(QPointF(x, 2), QPointF(x, height() - 2));
    }
}

bool LigneRTF::edition(const QKeyEvent& event)
{
    // Only Shift, Ctrl and Alt are compared, and each shortcut needs exactly one of them alone:
    // Ctrl+Shift+C is not a copy.
    const auto modificateurs = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = modificateurs == Qt::ControlModifier;
    const bool shift = modificateurs == Qt::ShiftModifier;
    const int cle = event.key();
    QClipboard* pressePapiers = QGuiApplication::clipboard();
    if (ctrl && cle == Qt::Key_A) {
        ligne_.SelectionneTout();
    } else if ((ctrl && cle == Qt::Key_C) || (ctrl && cle == Qt::Key_Insert)) {
        // Copy with an empty selection is still consumed, so Ctrl+C never falls through to typing.
        if (ligne_.SelLength() > 0)
            pressePapiers->setText(Q(ligne_.TexteSelectionne()));
    } else if ((ctrl && cle == Qt::Key_X) || (shift && cle == Qt::Key_Delete)) {
        if (ligne_.SelLength() > 0) {
            pressePapiers->setText(Q(ligne_.Coupe()));
            // modifiee is only called when something was actually cut.
            if (modifiee)
                modifiee();
        }
    } else if ((ctrl && cle == Qt::Key_V) || (shift && cle == Qt::Key_Insert)) {
        // The paste itself is left to the window: colle receives the clipboard text converted by
        // CP, and the line is not touched here.
        if (colle)
            colle(CP(pressePapiers->text()));
    } else if (ctrl && cle == Qt::Key_Z) {
        // Annule's result gates the notice, so an undo with nothing to undo marks nothing.
        if (ligne_.Annule() && modifiee)
            modifiee();
    } else {
        // False hands the key on to keyPressEvent's caret keys and typing.
        return false;
    }
    return true;
}

void LigneRTF::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts are tried first, so Shift+Delete cuts instead of reaching the Delete case below.
    if (edition(*event)) {
        update();
        return;
    }
    const bool etendre = event->modifiers() & Qt::ShiftModifier;
    const int fin = ligne_.SelStart() + ligne_.SelLength();
    switch (event->key()) {
    case Qt::Key_Left:
        // With a selection and no Shift, Left collapses to the selection's start instead of
        // moving. Otherwise it goes one left of SelStart, and Shift decides whether the selection
        // grows.
        ligne_.DeplaceCurseur(etendre || ligne_.SelLength() == 0 ? ligne_.SelStart() - 1 : ligne_.SelStart(), etendre);
        break;
    case Qt::Key_Right:
        // Right mirrors Left from the selection's end: with the caret at 1 and no selection,
        // Shift+Right asks for 2.
        ligne_.DeplaceCurseur(etendre || ligne_.SelLength() == 0 ? fin + 1 : fin, etendre);
        break;
    case Qt::Key_Home:
        ligne_.DeplaceCurseur(0, etendre);
        break;
    case Qt::Key_End:
        ligne_.DeplaceCurseur(ligne_.Longueur(), etendre);
        break;
    case Qt::Key_Delete:
        // Delete edits the line directly and skips touche, so the window's edition count is not
        // raised.
        ligne_.Supprime();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys go to QWidget for focus movement or the parent. They return before update
        // because the line did not change.
        QWidget::keyPressEvent(event);
        return;
    default: {
        // −1 means no code, so the key is passed on.
        int code = -1;
        // Backspace and Enter get codes 8 and 13 for touche, whatever text the event carries.
        if (event->key() == Qt::Key_Backspace)
            code = 8;
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            code = 13;
        else if (!event->text().isEmpty()) {
            const std::string octets = CP(event->text());
            // Only text that CP turns into exactly one byte is typed; longer text is passed on.
            if (octets.size() == 1)
                code = static_cast<unsigned char>(octets[0]);
        }
        if (code < 0) {
            QWidget::keyPressEvent(event);
            return;
        }
        // touche takes the code by reference; the window applies the pen and the line editing.
        if (touche)
            touche(code);
    }
    }
    update();
}

void LigneRTF::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken for any button, so a right click also makes this the focused line.
    setFocus(Qt::MouseFocusReason);
    // Only the left button moves the caret; Shift extends the selection to it.
    if (event->button() == Qt::LeftButton)
        ligne_.DeplaceCurseur(ColonneEn(event->position().x()), event->modifiers() & Qt::ShiftModifier);
    // boutonEnfonce receives every button, the right one included.
    if (boutonEnfonce)
        boutonEnfonce(event->button());
    update();
}

void LigneRTF::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with the left button extends the selection to the column under the pointer.
    if (event->buttons() & Qt::LeftButton) {
        ligne_.DeplaceCurseur(ColonneEn(event->position().x()), true);
        update();
    }
}

void LigneRTF::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click with another button acts as a second press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // Uses the cell under the pointer (floor) rather than the nearest boundary: with width 9, x =
    // 16 is cell 1 here, while ColonneEn gives 2. The divisor is at least 1, so a zero width
    // cannot divide by zero.
    ligne_.SelectionneMot(static_cast<int>(std::floor((event->position().x() - kMarge) / std::max(avance(), 1.0))));
    update();
}

void LigneRTF::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // focusRecu lets the window learn which line now has the keyboard.
    if (focusRecu)
        focusRecu();
    update();
}

void LigneRTF::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
