/*
 * Draws the uploader's icons on transparent square pixmaps with QPainter. Every coordinate is a
 * fraction of the side, so one drawing serves each size. The pixmap() cases combine the shared
 * terminal, tick and caption pieces, and icon() gathers the 16, 32 and 48 pixel renderings into
 * one QIcon.
 */
#include "UploaderIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A hand-held terminal in a box of the given size, from its top-left corner.
void drawTerminal(QPainter& p, QRectF box)
{
    // The body takes the middle half of the box's width and its full height; a 32 box gives a body
    // 16 wide that starts 8 in.
    const QRectF body(box.x() + box.width() * 0.25, box.y(), box.width() * 0.5, box.height());
    p.setPen(QPen(QColor(40, 40, 40), box.width() / 24.0));
    p.setBrush(QColor(70, 80, 95));
    p.drawRoundedRect(body, body.width() * 0.18, body.width() * 0.18);
    const QRectF screen(body.x() + body.width() * 0.15, body.y() + body.height() * 0.1, body.width() * 0.7,
                        body.height() * 0.3);
    p.setBrush(QColor(170, 210, 160));
    p.drawRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 220, 220));
    const double key = body.width() * 0.16;
    // The keys form three rows of three in the lower half, with columns at 17%, 42% and 67% of the
    // body's width and rows at 50%, 64% and 78% of its height.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(body.x() + body.width() * (0.17 + col * 0.25), body.y() + body.height() * (0.5 + row * 0.14),
                              key, key * 0.8));
}

void drawTick(QPainter& p, int size, QColor colour)
{
    QPainterPath tick;
    tick.moveTo(size * 0.15, size * 0.55);
    tick.lineTo(size * 0.4, size * 0.8);
    tick.lineTo(size * 0.85, size * 0.2);
    // A wider dark stroke goes down first and the narrower coloured one goes on top of it, which
    // gives the tick an outline.
    p.setPen(QPen(colour.darker(160), size / 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(colour, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void drawCaption(QPainter& p, int size, const QString& text, QColor colour)
{
    QFont f = p.font();
    // The text is a quarter of the side but never below 6 pixels; at 16 that gives 6 instead of 4.
    f.setPixelSize(std::max(6, size / 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    // The caption fills the bottom 28% of the pixmap, below drawings that end by 0.68 of the side.
    p.drawText(QRectF(0, size * 0.72, size, size * 0.28), Qt::AlignCenter, text);
}

} // namespace

namespace UploaderIcons {

QPixmap pixmap(int id, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case Program:
        drawTerminal(p, QRectF(0, 0, size, size));
        break;
    case Abort: {
        p.setPen(QPen(QColor(200, 20, 20), size / 8.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(size * 0.28, size * 0.08), QPointF(size * 0.72, size * 0.6));
        p.drawLine(QPointF(size * 0.72, size * 0.08), QPointF(size * 0.28, size * 0.6));
        drawCaption(p, size, QStringLiteral("Abort"), QColor(160, 0, 0));
        break;
    }
    case Send: {
        // The terminal is moved right and made shorter, so two arrows pointing at it fit on its
        // left above the caption.
        drawTerminal(p, QRectF(size * 0.35, 0, size * 0.6, size * 0.68));
        p.setPen(QPen(QColor(20, 90, 200), size / 14.0, Qt::SolidLine, Qt::RoundCap));
        // Each arrow is a shaft from 5% to 42% of the width with two barbs back to 32%, at heights
        // of 20% and 45%.
        for (double y : {0.2, 0.45}) {
            p.drawLine(QPointF(size * 0.05, size * y), QPointF(size * 0.42, size * y));
            p.drawLine(QPointF(size * 0.42, size * y), QPointF(size * 0.32, size * (y - 0.08)));
            p.drawLine(QPointF(size * 0.42, size * y), QPointF(size * 0.32, size * (y + 0.08)));
        }
        drawCaption(p, size, QStringLiteral("Send"), QColor(0, 60, 150));
        break;
    }
    case Cabled: {
        p.setPen(QPen(QColor(40, 40, 40), size / 24.0));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(size * 0.5, size * 0.15, size * 0.45, size * 0.35));
        p.drawRect(QRectF(size * 0.6, size * 0.55, size * 0.25, size * 0.08));
        // The box begins left of the pixmap, but the body sits in the middle half of the box and
        // stays inside the pixmap.
        drawTerminal(p, QRectF(-size * 0.05, size * 0.2, size * 0.5, size * 0.75));
        p.setPen(QPen(QColor(30, 30, 30), size / 18.0));
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(size * 0.2, size * 0.95);
        // The cable ends at about the middle of the small rectangle's lower edge, at 0.72 of the
        // width and 0.63 of the height.
        cable.cubicTo(size * 0.4, size * 1.0, size * 0.6, size * 0.9, size * 0.72, size * 0.63);
        p.drawPath(cable);
        break;
    }
    case BankWaiting:
        drawTick(p, size, QColor(220, 30, 30));
        break;
    case BankSent:
        drawTick(p, size, QColor(30, 170, 40));
        break;
    case BankSending:
        drawTick(p, size, QColor(240, 200, 20));
        break;
    // An unknown id yields a blank, transparent pixmap.
    default:
        break;
    }
    return pm;
}

QIcon icon(int id)
{
    QIcon i;
    // With one pixmap per size, Qt can choose the nearest rendering instead of scaling a single
    // image.
    for (int size : {16, 32, 48})
        i.addPixmap(pixmap(id, size));
    return i;
}

} // namespace UploaderIcons
