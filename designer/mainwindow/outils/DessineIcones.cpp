// Draws the designer's toolbar pictures, one per button, at 16 and 32 pixels. Run once by
// hand; the pictures are kept in the tree:  dessine_icones <folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {
using Dessin = std::function<void(QPainter&)>;

// Outline colour shared by most pictures; the arrows, the check mark, the input marks and the "##"
// text use their own colours.
const QColor kTrait(40, 40, 48);

// The handle is drawn first so the filled lens, centred at (13,13) with radius 9, covers its inner
// end. Callers draw their own sign inside the lens afterwards.
void loupe(QPainter& g, const QColor& fond)
{
    g.setPen(QPen(kTrait, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(20, 20), QPointF(28, 28));
    g.setPen(QPen(kTrait, 2.5));
    g.setBrush(fond);
    g.drawEllipse(QPointF(13, 13), 9, 9);
}

// The outline runs from (20,3) straight to (26,9), cutting off the top-right corner. The grey
// triangle drawn over that corner uses the same three points.
void page(QPainter& g)
{
    QPainterPath p;
    p.moveTo(7, 3);
    p.lineTo(20, 3);
    p.lineTo(26, 9);
    p.lineTo(26, 29);
    p.lineTo(7, 29);
    p.closeSubpath();
    g.setPen(QPen(kTrait, 2));
    g.setBrush(Qt::white);
    g.drawPath(p);
    g.setBrush(QColor(210, 210, 215));
    g.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

// The points describe an arrow pointing left, with its tip at x=4. For the right arrow each x is
// mirrored about 16 (x' = 32 - x), so the tip moves to 28 and the shaft end from 28 to 4.
void fleche(QPainter& g, bool gauche)
{
    g.setPen(QPen(kTrait, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(QColor(60, 120, 200));
    QPolygonF f({QPointF(4, 16), QPointF(15, 5), QPointF(15, 11), QPointF(28, 11), QPointF(28, 21), QPointF(15, 21),
                 QPointF(15, 27)});
    if (!gauche)
        for (QPointF& p : f)
            p.setX(32 - p.x());
    g.drawPolygon(f);
}

// The size is set in pixels, so it is measured in the 32-unit drawing space and shrinks with the
// painter's scale at 16 pixels. The default rectangle is the whole picture, so the text is centred
// in it.
void texte(QPainter& g, const QString& t, const QColor& c, int taille, const QRectF& r = QRectF(0, 0, 32, 32))
{
    QFont police("DejaVu Sans");
    police.setBold(true);
    police.setPixelSize(taille);
    g.setFont(police);
    g.setPen(c);
    g.drawText(r, Qt::AlignCenter, t);
}

// Maps each button name to its drawing. Every drawing uses a 32 by 32 coordinate space that main
// scales down for the small size. The name also becomes the file name.
const std::pair<const char*, Dessin> kIcones[] = {
    {"Nouveau", [](QPainter& g) { page(g); }},
    {"Open", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         g.setBrush(QColor(214, 170, 70));
         g.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(11, 8), QPointF(14, 11), QPointF(26, 11), QPointF(26, 27),
                                  QPointF(3, 27)}));
         // The lighter front flap is drawn after the back so that it overlaps it.
         g.setBrush(QColor(244, 204, 100));
         g.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(8, 16), QPointF(30, 16), QPointF(26, 27)}));
     }},
    {"Save", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2));
         g.setBrush(QColor(60, 90, 160));
         g.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
         g.setBrush(Qt::white);
         g.drawRect(QRectF(9, 4, 14, 9));
         g.setBrush(QColor(200, 200, 205));
         g.drawRect(QRectF(8, 18, 16, 10));
     }},
    {"Print", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2));
         g.setBrush(Qt::white);
         g.drawRect(QRectF(9, 3, 14, 10));
         g.setBrush(QColor(150, 150, 160));
         g.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
         g.setBrush(Qt::white);
         g.drawRect(QRectF(9, 19, 14, 10));
         g.setPen(QPen(kTrait, 1.5));
         g.drawLine(QPointF(12, 23), QPointF(20, 23));
         g.drawLine(QPointF(12, 26), QPointF(20, 26));
     }},
    {"Texte", [](QPainter& g) { texte(g, "Ab", Qt::black, 17); }},
    {"Saisie", [](QPainter& g) {
         g.setPen(QPen(QColor(210, 30, 30), 3));
         // Three 6-unit dashes start at x = 4, 12 and 20 on the line y = 24. A vertical stroke is
         // drawn above the first one.
         for (int x : {4, 12, 20})
             g.drawLine(QPointF(x, 24), QPointF(x + 6, 24));
         g.drawLine(QPointF(7, 8), QPointF(7, 19));
     }},
    {"Champs", [](QPainter& g) { texte(g, "##", QColor(30, 60, 220), 18); }},
    {"Gauche", [](QPainter& g) { fleche(g, true); }},
    {"Valider", [](QPainter& g) {
         g.setPen(QPen(QColor(30, 140, 50), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         g.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
     }},
    {"Droite", [](QPainter& g) { fleche(g, false); }},
    {"Coller", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2));
         g.setBrush(QColor(230, 230, 240));
         g.drawRect(QRectF(3, 4, 11, 8));
         g.drawRect(QRectF(3, 20, 11, 8));
         // The dashed, unfilled rectangle is drawn with NoBrush so the background shows through.
         // The curve and the two short strokes ending at (15,7) form the arrow head.
         g.setPen(QPen(QColor(60, 120, 200), 2.5, Qt::DashLine));
         g.setBrush(Qt::NoBrush);
         g.drawRect(QRectF(18, 12, 11, 8));
         g.setPen(QPen(kTrait, 2, Qt::SolidLine, Qt::RoundCap));
         QPainterPath p;
         p.moveTo(21, 11);
         p.quadTo(20, 5, 15, 7);
         g.drawPath(p);
         g.drawLine(QPointF(15, 7), QPointF(18, 4));
         g.drawLine(QPointF(15, 7), QPointF(18, 10));
     }},
    {"Zoom-", [](QPainter& g) {
         loupe(g, QColor(220, 235, 250));
         g.setPen(QPen(kTrait, 2.5));
         g.drawLine(QPointF(8, 13), QPointF(18, 13));
     }},
    {"Zoom+", [](QPainter& g) {
         loupe(g, QColor(220, 235, 250));
         g.setPen(QPen(kTrait, 2.5));
         g.drawLine(QPointF(8, 13), QPointF(18, 13));
         g.drawLine(QPointF(13, 8), QPointF(13, 18));
     }},
    {"Recherche", [](QPainter& g) {
         loupe(g, QColor(255, 250, 220));
         texte(g, "#", kTrait, 12, QRectF(4, 4, 18, 18));
     }},
    {"Propriete", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2));
         g.setBrush(Qt::white);
         g.drawRect(QRectF(4, 3, 24, 26));
         g.setPen(QPen(kTrait, 1.5));
         for (int y : {8, 16, 24}) {
             // Only the middle of the three boxes (y = 16) is filled green.
             g.setBrush(y == 16 ? QColor(30, 140, 50) : Qt::white);
             g.drawRect(QRectF(7, y - 3, 6, 6));
             g.drawLine(QPointF(16, y), QPointF(25, y));
         }
     }},
    {"Lecteur", [](QPainter& g) {
         g.setPen(QPen(kTrait, 2));
         g.setBrush(QColor(90, 94, 106));
         g.drawRoundedRect(QRectF(8, 2, 16, 28), 4, 4);
         g.setBrush(QColor(214, 222, 200));
         g.drawRect(QRectF(11, 5, 10, 8));
         g.setPen(Qt::NoPen);
         g.setBrush(QColor(230, 230, 232));
         // A 3 by 3 grid of 2.5-unit squares at a 4-unit pitch from (11,16). The last square
         // starts at (19,24).
         for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c)
                 g.drawRect(QRectF(11 + c * 4, 16 + r * 4, 2.5, 2.5));
     }},
};
}

int main(int argc, char** argv)
{
    // A QGuiApplication must exist before fonts and text painting can be used.
    QGuiApplication application(argc, argv);
    // With no argument the pictures go to the current folder.
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    for (const auto& [nom, dessin] : kIcones)
        for (int taille : {16, 32}) {
            // The premultiplied alpha format and the transparent fill keep every unpainted pixel
            // transparent.
            QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter g(&image);
            g.setRenderHint(QPainter::Antialiasing);
            // Scales the 32-unit drawing to the picture size: 16/32 = 0.5 for the small picture
            // and 1 for the large one.
            g.scale(taille / 32.0, taille / 32.0);
            dessin(g);
            g.end();
            // "Zoom+" becomes "Zoomplus-16.png" and "Zoom-" becomes "Zoommoins-32.png". The
            // replacements act only on the name, so the "-" before the size, which the pattern
            // adds, is kept.
            image.save(QString("%1/%2-%3.png").arg(dossier, QString(nom).replace("+", "plus").replace("-", "moins")).arg(taille));
        }
    return 0;
}
