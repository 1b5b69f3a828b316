// Draws the terminal pictures of the designer from the layouts, so that every key image and
// display line of a layout lies on its drawing. Run once by hand; the pictures are kept in the
// tree:  dessine_terminaux <folder>
#include <QFontMetricsF>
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

// The F-key that shares the place of digit key i, or -1.
int toucheFPartagee(const DispositionTerminal& d, int i)
{
    for (int f = 10; f <= 18; ++f)
        if (d.touches[static_cast<size_t>(f)].image &&
            memePlace(d.touches[static_cast<size_t>(f)].rImage, d.touches[static_cast<size_t>(i)].rImage))
            return f;
    return -1;
}

// F-key f shares a digit's place: it is printed on the digit key, not drawn itself.
bool partagee(const DispositionTerminal& d, int f)
{
    bool oui = false;
    for (int j = 0; j <= 9 && f >= 10 && f <= 18; ++j)
        oui = oui || memePlace(d.touches[static_cast<size_t>(j)].rImage, d.touches[static_cast<size_t>(f)].rImage);
    return oui;
}

// The box of a text's ink where drawText puts it in r with the given alignment.
QRectF encre(const QFont& police, const QString& texte, const QRectF& r, Qt::Alignment alignement)
{
    const QFontMetricsF m(police);
    const double x = alignement & Qt::AlignLeft ? r.left() : r.left() + (r.width() - m.horizontalAdvance(texte)) / 2;
    const double y = alignement & Qt::AlignTop ? r.top() : r.top() + (r.height() - m.height()) / 2;
    return m.tightBoundingRect(texte).translated(x, y + m.ascent());
}

// Where the foot of an F-key label printed above digit key i lies: over the frame that the designer
// draws round an enabled key, unless the label then meets a key above it; then just over the key.
double piedEtiquette(const DispositionTerminal& d, int i, const QFont& etiquette, const QString& nom)
{
    const PlaceTouche& t = d.touches[static_cast<size_t>(i)];
    const QRectF r = dansImage(t.rImage, d);
    const double pied = r.top() - 1;
    if (!t.cadre)
        return pied;
    const double sousLeCadre = std::min(pied, dansImage(t.rCadre, d).top() - 1);
    const QRectF encreLa = QFontMetricsF(etiquette).tightBoundingRect(nom).translated(r.left() + 2, sousLeCadre);
    for (int j = 0; j < 28; ++j) {
        const PlaceTouche& autre = d.touches[static_cast<size_t>(j)];
        if (j != i && autre.image && !partagee(d, j) &&
            dansImage(autre.rImage, d).adjusted(-1, -1, 1, 1).intersects(encreLa))
            return pied;
    }
    return sousLeCadre;
}

// Keys too small to print an F-key's label beside their digit: on one of them the label would
// cover more than half of the digit's width. Such a terminal prints all its F-key labels on the
// casing above their keys.
bool etiquettesAuDessus(const DispositionTerminal& d, const QFont& chiffre, const QFont& etiquette)
{
    for (int i = 0; i <= 9; ++i) {
        const int f = toucheFPartagee(d, i);
        if (!d.touches[static_cast<size_t>(i)].image || f < 0)
            continue;
        const QRectF r = dansImage(d.touches[static_cast<size_t>(i)].rImage, d);
        const QRectF c = encre(chiffre, QString::fromUtf8(kNoms[i]), r, Qt::AlignCenter);
        const QRectF e =
            encre(etiquette, QString::fromUtf8(kNoms[f]), r.adjusted(2, 1, -2, -1), Qt::AlignTop | Qt::AlignLeft);
        if (c.intersected(e).width() > c.width() / 2)
            return true;
    }
    return false;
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
    QFont petite = police;
    petite.setPixelSize(7);
    const bool auDessus = etiquettesAuDessus(d, police, petite);
    for (int i = 0; i < 28; ++i) {
        const PlaceTouche& t = d.touches[static_cast<size_t>(i)];
        if (!t.image)
            continue;
        const QRectF r = dansImage(t.rImage, d);
        if (!fenetre.contains(r.center()) || partagee(d, i))
            continue;
        g.setPen(QPen(QColor(20, 20, 24), 1));
        g.setBrush(i == 24 ? QColor(70, 140, 80) : i == 23 ? QColor(170, 70, 60) : i >= 10 && i <= 18 ? QColor(80, 110, 170) : QColor(225, 225, 228));
        if (t.forme == FormeCadre::Cercle)
            g.drawEllipse(r.adjusted(1, 1, -1, -1));
        else
            g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        g.setPen((i >= 10 && i <= 18) || i == 23 || i == 24 ? Qt::white : QColor(20, 20, 24));
        g.drawText(r, Qt::AlignCenter, QString::fromUtf8(kNoms[i]));
        // The F-key sharing this digit's place: on the key, or in light blue on the casing just
        // above it.
        if (const int f = i <= 9 ? toucheFPartagee(d, i) : -1; f >= 0) {
            g.setFont(petite);
            const QString nom = QString::fromUtf8(kNoms[f]);
            if (auDessus) {
                g.setPen(QColor(150, 185, 245));
                g.drawText(QPointF(r.left() + 2, piedEtiquette(d, i, petite, nom)), nom);
            } else {
                g.setPen(QColor(40, 70, 150));
                g.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignTop | Qt::AlignLeft, nom);
            }
            g.setFont(police);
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
