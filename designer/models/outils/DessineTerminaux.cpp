// Draws the terminal pictures of the designer from the layouts, so that every key image and
// display line of a layout lies on its drawing. Run once by hand; the pictures are kept in the
// tree:  dessine_terminaux <folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <string>

#include "DispositionTerminal.h"
#include "TableModeles.h"

namespace {
const char* const kNoms[28] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4",
                               "F5", "F6", "F7", "F8", "F9", "\u25C0", "\u25B6", "\u25B2", "\u25BC", "ESC",
                               "\u21B5", "\u21E7", ".", "Fn"};

bool memePlace(const Rect& a, const Rect& b)
{
    return std::abs((a.Left + a.Width / 2) - (b.Left + b.Width / 2)) <= 4 &&
           std::abs((a.Top + a.Height / 2) - (b.Top + b.Height / 2)) <= 4;
}

QRectF dansImage(const Rect& r, const DispositionTerminal& d)
{
    return QRectF(r.Left - d.image.Left, r.Top - d.image.Top, r.Width, r.Height);
}

void dessine(const DispositionTerminal& d, const QString& titre, const QString& chemin)
{
    QImage image(d.image.Width, d.image.Height, QImage::Format_RGB32);
    image.fill(QColor(236, 233, 216));
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    // What the window shows of the picture: the rest is cut off by the window's edges.
    const QRectF fenetre(-d.image.Left, -d.image.Top, d.largeurTwips / 15.0 - 8, d.hauteurTwips / 15.0 - 27);
    const QRectF corps = fenetre.intersected(QRectF(image.rect())).adjusted(4, 4, -4, -4);
    QLinearGradient degrade(corps.topLeft(), corps.topRight());
    degrade.setColorAt(0, QColor(70, 74, 84));
    degrade.setColorAt(0.5, QColor(96, 100, 112));
    degrade.setColorAt(1, QColor(62, 66, 76));
    g.setBrush(degrade);
    g.setPen(QPen(QColor(30, 30, 36), 2));
    g.drawRoundedRect(corps, 18, 18);

    QRectF ecran;
    for (int k = 1; k <= std::min(d.nbLignes, 4 + (d.code >= 4 ? 16 : 0)); ++k) {
        const QRectF r = dansImage(d.lignes[static_cast<size_t>(k)], d);
        if (fenetre.contains(r.center()))
            ecran = ecran.isNull() ? r : ecran.united(r);
    }
    g.setPen(QPen(QColor(20, 20, 20), 2));
    g.setBrush(QColor(40, 44, 40));
    g.drawRoundedRect(ecran.adjusted(-9, -9, 9, 9), 6, 6);
    g.setBrush(QColor(214, 222, 200));
    g.setPen(Qt::NoPen);
    g.drawRect(ecran.adjusted(-3, -3, 3, 3));

    QFont police("DejaVu Sans");
    police.setPixelSize(11);
    police.setBold(true);
    g.setFont(police);
    g.setPen(QColor(220, 220, 225));
    const double hautTitre = ecran.top() - 9 - corps.top();
    // A key above the display (K65's ESC) pushes the title to the left.
    bool toucheEnHaut = false;
    for (const PlaceTouche& t : d.touches)
        toucheEnHaut = toucheEnHaut || (t.image && dansImage(t.rImage, d).bottom() < ecran.top() &&
                                        fenetre.contains(dansImage(t.rImage, d).center()));
    if (hautTitre > 16)
        g.drawText(QRectF(corps.left() + 12, corps.top() + 2, corps.width() - 24, std::min(hautTitre - 4, 24.0)),
                   (toucheEnHaut ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, titre);
    else
        g.drawText(QRectF(corps.left(), corps.bottom() - 20, corps.width(), 16), Qt::AlignCenter, titre);

    police.setPixelSize(9);
    g.setFont(police);
    for (int i = 0; i < 28; ++i) {
        const PlaceTouche& t = d.touches[static_cast<size_t>(i)];
        if (!t.image)
            continue;
        // F-keys that share a digit's place are printed on the digit key.
        bool partage = false;
        for (int j = 0; j <= 9 && i >= 10 && i <= 18; ++j)
            partage = partage || memePlace(d.touches[static_cast<size_t>(j)].rImage, t.rImage);
        const QRectF r = dansImage(t.rImage, d);
        if (!fenetre.contains(r.center()) || partage)
            continue;
        g.setPen(QPen(QColor(20, 20, 24), 1));
        g.setBrush(i == 24 ? QColor(70, 140, 80) : i == 23 ? QColor(170, 70, 60) : i >= 10 && i <= 18 ? QColor(80, 110, 170) : QColor(225, 225, 228));
        if (t.forme == FormeCadre::Cercle)
            g.drawEllipse(r.adjusted(1, 1, -1, -1));
        else
            g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        g.setPen((i >= 10 && i <= 18) || i == 23 || i == 24 ? Qt::white : QColor(20, 20, 24));
        g.drawText(r, Qt::AlignCenter, QString::fromUtf8(kNoms[i]));
        // The F-key sharing this digit's place.
        if (i <= 9)
            for (int f = 10; f <= 18; ++f) {
                const Rect& rf = d.touches[static_cast<size_t>(f)].rImage;
                if (d.touches[static_cast<size_t>(f)].image && memePlace(rf, t.rImage)) {
                    QFont petite = police;
                    petite.setPixelSize(7);
                    g.setFont(petite);
                    g.setPen(QColor(40, 70, 150));
                    g.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignTop | Qt::AlignLeft, QString::fromUtf8(kNoms[f]));
                    g.setFont(police);
                }
            }
    }
    g.end();
    if (!image.save(chemin, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
}
}

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    for (const ModeleTerminal& m : TableModeles::Modeles())
        dessine(*DispositionParCode(m.code), QString::fromUtf8(m.libelle), dossier + "/" + m.image);
    dessine(DispositionScanner(), "Gorvath", dossier + "/" + TableModeles::kImageScanner);
    return 0;
}
