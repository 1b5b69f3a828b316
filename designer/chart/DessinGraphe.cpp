#include "DessinGraphe.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>

#include "platform/text/CodePage.h"

const QColor DessinGraphe::kCouleurFond(230, 230, 240);

namespace {
QString texte(const std::string& cp1252)
{
    return QString::fromStdString(ravlin::text::cp1252ToUtf8(cp1252));
}

bool blanc(const std::string& s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}
}

QFont DessinGraphe::Police(int points)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(std::max(points, 1));
    return f;
}

PoliceBoite::Mesure DessinGraphe::Mesure(const QPaintDevice& support)
{
    const QPaintDevice* d = &support;
    return [d](int points, const std::string& t) {
        // QFontMetrics takes a non-const device only to read its resolution.
        const QFontMetrics m(Police(points), const_cast<QPaintDevice*>(d));
        return PoliceBoite::Taille{m.horizontalAdvance(texte(t)), m.height()};
    };
}

namespace {
// One link as one poly-Bezier on a painter whose pen is already set.
void traceLien(QPainter& p, const Graphe& g, int de, int vers)
{
    std::array<PointGraphe, 7> pts{};
    const int n = LiensGraphe::PointsLien(g, de, vers, pts);
    if (n == 0)
        return;
    // A curve lies within the hull of its points: one wholly off the surface draws nothing.
    int64_t gauche = pts[0].X, droite = pts[0].X, haut = pts[0].Y, bas = pts[0].Y;
    for (size_t i = 1; i < static_cast<size_t>(n); ++i) {
        gauche = std::min<int64_t>(gauche, pts[i].X);
        droite = std::max<int64_t>(droite, pts[i].X);
        haut = std::min<int64_t>(haut, pts[i].Y);
        bas = std::max<int64_t>(bas, pts[i].Y);
    }
    const QRect zone = p.viewport();
    if (droite < zone.left() - 1 || gauche > zone.right() + 1 || bas < zone.top() - 1 || haut > zone.bottom() + 1)
        return;
    QPainterPath chemin(QPointF(pts[0].X, pts[0].Y));
    for (size_t i = 1; i + 2 < static_cast<size_t>(n); i += 3)
        chemin.cubicTo(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
    p.drawPath(chemin);
}

void plume(QPainter& p, const QColor& couleur)
{
    p.setPen(QPen(couleur, 0));
    p.setBrush(Qt::NoBrush);
}
}

void DessinGraphe::DessinerLien(QPainter& p, const Graphe& g, int de, int vers, const QColor& couleur)
{
    std::array<PointGraphe, 7> pts{};
    if (LiensGraphe::PointsLien(g, de, vers, pts) == 0)
        return;
    plume(p, couleur);
    traceLien(p, g, de, vers);
}

void DessinGraphe::AfficherLiens(QPainter& p, const Graphe& g, const LiensGraphe::Touches& touches,
                                 const QColor& couleur)
{
    plume(p, couleur);
    LiensGraphe::ParcourirLiens(touches, [&](int de, int vers) { traceLien(p, g, de, vers); });
}

void DessinGraphe::DessinerTableLiens(QPainter& p, const Graphe& g, const LiensGraphe& liens, const QColor& couleur)
{
    plume(p, couleur);
    liens.ParcourirTable([&](int de, int vers) { traceLien(p, g, de, vers); });
}

void DessinGraphe::DessinerGraphique(QPainter& p, const Graphe& g, const PoliceBoite& police, const Textes& textes,
                                     int courant)
{
    dessinerBoites(p, g, police, textes, courant, false);
}

void DessinGraphe::DessinerGraphiquePrinter(QPainter& p, const Graphe& g, const PoliceBoite& police,
                                            const Textes& textes)
{
    dessinerBoites(p, g, police, textes, 0, true);
}

void DessinGraphe::dessinerBoites(QPainter& p, const Graphe& g, const PoliceBoite& police, const Textes& textes,
                                  int courant, bool imprimante)
{
    const QFont policeLignes = Police(police.iTaillePolice);
    const QFont policeTitre = Police(police.iTaillePolice + 1);
    const int ascentLignes = QFontMetrics(policeLignes, p.device()).ascent();
    const int ascentTitre = QFontMetrics(policeTitre, p.device()).ascent();
    const int lignes = PoliceBoite::NombreLignes(textes.modele);
    const QColor noir(0, 0, 0);
    const int64_t l = g.EtendueBoite[0], r = g.EtendueBoite[1], u = g.EtendueBoite[2], d = g.EtendueBoite[3];
    p.setBrush(Qt::NoBrush);
    for (int n = 1; n <= Graphe::kEcrans; ++n) {
        const int64_t x = g.Position(n).X, y = g.Position(n).Y;
        const QRectF boite(QPointF(x - l, y - u), QPointF(x + r, y + d));
        if (imprimante) {
            p.setPen(QPen(noir, 0));
            p.drawRect(boite);
        } else {
            p.fillRect(boite, kCouleurFond);
        }
        const QColor titre = imprimante ? noir : (n == courant ? QColor(0, 255, 255) : QColor(255, 255, 0));
        p.setFont(policeTitre);
        p.setPen(titre);
        p.drawText(QPointF(x - l, y - police.lDecalageTitre + ascentTitre),
                   texte(textes.titre + " " + " " + std::to_string(n)));
        p.setFont(policeLignes);
        p.setPen(imprimante ? noir : QColor(0, 0, 255));
        for (int k = 1; k <= lignes; ++k) {
            const std::string& t = textes.ligne(k, n);
            if (blanc(t))
                continue;
            const auto haut = police.HautLigne(textes.modele, k, static_cast<int32_t>(y));
            p.drawText(QPointF(x - l, static_cast<double>(*haut) + ascentLignes), texte(t));
        }
    }
}

void DessinGraphe::TracerRectangleElastique(QPainter& p, const Graphe& g, float x, float y)
{
    const QPen ancien = p.pen();
    const QBrush ancienne = p.brush();
    p.setPen(QPen(QColor(0, 255, 0), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(g.lSelectionGauche, g.lSelectionHaut), QPointF(x, y)));
    p.setPen(ancien);
    p.setBrush(ancienne);
}
