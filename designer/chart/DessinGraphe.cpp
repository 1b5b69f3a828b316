/*
 * Paints the chart with QPainter. Links of one colour go through ajouteLien into a single path
 * that is stroked once. Boxes go through dessinerBoites in both their screen and printer forms,
 * and anything wholly off the viewport is skipped. Box edges are clamped near the viewport, and
 * box texts are laid out through CacheTextes, either the caller's cache kept across redraws or a
 * local one that lasts a single call.
 */
#include "DessinGraphe.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>

#include "platform/ui/QtText.h"

const QColor DessinGraphe::kCouleurFond(230, 230, 240);

namespace {
QString texte(const std::string& cp1252) { return ravlin::platform::fromCp1252(cp1252); }

// Pixels beyond the viewport to which far edges are clamped, enough to keep the clamped edge out
// of sight.
constexpr int64_t kMarge = 1000;

bool blanc(const std::string& s)
{
    // An empty line counts as blank too.
    return s.find_first_not_of(' ') == std::string::npos;
}
}

const QStaticText& DessinGraphe::CacheTextes::Texte(int points, const std::string& cp1252)
{
    // On a miss, operator[] creates the map for this size.
    auto& parTaille = textes_[points];
    if (const auto it = parTaille.find(cp1252); it != parTaille.end())
        return it->second;
    // A full cache is emptied all at once. The count covers texts of every size, so kMaximum
    // bounds the whole cache.
    if (nombre_ >= kMaximum) {
        textes_.clear();
        nombre_ = 0;
    }
    QStaticText t(texte(cp1252));
    t.setTextFormat(Qt::PlainText);
    ++nombre_;
    // The lookup is done again because clear() destroyed the map that parTaille referred to.
    // Elements of an unordered_map keep their address across rehashing, so the returned reference
    // stays valid until the next clear or the cache's end.
    return textes_[points].emplace(cp1252, std::move(t)).first->second;
}

QFont DessinGraphe::Police(int points)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    // Sizes below 1 are raised to 1.
    f.setPointSize(std::max(points, 1));
    return f;
}

PoliceBoite::Mesure DessinGraphe::Mesure(const QPaintDevice& support)
{
    const QPaintDevice* d = &support;
    // Only a pointer to the device is captured: the device must outlive the returned measure.
    return [d](int points, const std::string& t) {
        // QFontMetrics takes a non-const device only to read its resolution.
        const QFontMetrics m(Police(points), const_cast<QPaintDevice*>(d));
        return PoliceBoite::Taille{m.horizontalAdvance(texte(t)), m.height()};
    };
}

namespace {
// Adds one link's poly-Bezier to the path; a curve lies within the hull of its points, so one
// wholly off the painted area is left out.
void ajouteLien(QPainterPath& chemin, const QRect& zone, const Graphe& g, int de, int vers)
{
    std::array<PointGraphe, 7> pts{};
    // The first point is followed by groups of three control points; for instance 7 points make
    // two cubic segments. A count of 0 means the link draws nothing.
    const int n = LiensGraphe::PointsLien(g, de, vers, pts);
    if (n == 0)
        return;
    int64_t gauche = pts[0].X, droite = pts[0].X, haut = pts[0].Y, bas = pts[0].Y;
    for (size_t i = 1; i < static_cast<size_t>(n); ++i) {
        gauche = std::min<int64_t>(gauche, pts[i].X);
        droite = std::max<int64_t>(droite, pts[i].X);
        haut = std::min<int64_t>(haut, pts[i].Y);
        bas = std::max<int64_t>(bas, pts[i].Y);
    }
    // Allows a tolerance of 1 pixel around the painted area.
    if (droite < zone.left() - 1 || gauche > zone.right() + 1 || bas < zone.top() - 1 || haut > zone.bottom() + 1)
        return;
    chemin.moveTo(pts[0].X, pts[0].Y);
    for (size_t i = 1; i + 2 < static_cast<size_t>(n); i += 3)
        chemin.cubicTo(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
}

// Links in one colour are stroked as one path: each curve stays a sub-path of its own, drawn
// with the same pixels as alone, without the painter's set-up for every one of 2500 curves.
template <typename Parcours>
void traceLiens(QPainter& p, const Graphe& g, const Parcours& parcours)
{
    QPainterPath chemin;
    chemin.reserve(4 * LiensGraphe::kCapacite);
    const QRect zone = p.viewport();
    parcours([&](int de, int vers) { ajouteLien(chemin, zone, g, de, vers); });
    if (!chemin.isEmpty())
        p.drawPath(chemin);
}

void plume(QPainter& p, const QColor& couleur)
{
    // A width of 0 gives Qt's cosmetic pen, one pixel wide whatever the transform.
    p.setPen(QPen(couleur, 0));
    p.setBrush(Qt::NoBrush);
}
}

void DessinGraphe::DessinerLien(QPainter& p, const Graphe& g, int de, int vers, const QColor& couleur)
{
    std::array<PointGraphe, 7> pts{};
    // Checked first, so the pen is left unchanged when the link has no points.
    if (LiensGraphe::PointsLien(g, de, vers, pts) == 0)
        return;
    plume(p, couleur);
    traceLiens(p, g, [&](const auto& lien) { lien(de, vers); });
}

void DessinGraphe::AfficherLiens(QPainter& p, const Graphe& g, const LiensGraphe::Touches& touches,
                                 const QColor& couleur)
{
    plume(p, couleur);
    traceLiens(p, g, [&](const auto& lien) { LiensGraphe::ParcourirLiens(touches, lien); });
}

void DessinGraphe::DessinerTableLiens(QPainter& p, const Graphe& g, const LiensGraphe& liens, const QColor& couleur)
{
    plume(p, couleur);
    traceLiens(p, g, [&](const auto& lien) { liens.ParcourirTable(lien); });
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
    CacheTextes local;
    // Without a cache from the caller, the texts are laid out again on every call.
    CacheTextes& cache = textes.cache ? *textes.cache : local;
    const int taille = police.iTaillePolice;
    const QFont policeLignes = Police(taille);
    const QFont policeTitre = Police(taille + 1);
    // The title's line height serves as the margin when testing boxes against the painted area.
    const int64_t hauteurTexte = QFontMetrics(policeTitre, p.device()).height();
    const int lignes = PoliceBoite::NombreLignes(textes.modele);
    const QColor noir(0, 0, 0);
    const int64_t l = g.EtendueBoite[0], r = g.EtendueBoite[1], u = g.EtendueBoite[2], d = g.EtendueBoite[3];
    const QRect zone = p.viewport();
    p.setBrush(Qt::NoBrush);
    for (int n = 1; n <= Graphe::kEcrans; ++n) {
        const int64_t x = g.Position(n).X, y = g.Position(n).Y;
        // Everything of a box starts at its left edge and lies between its highest and lowest
        // text or edge: a box wholly beside or below the painted area draws nothing.
        int64_t haut = std::min({y - u, y + d, y - police.lDecalageTitre});
        int64_t bas = std::max({y - u, y + d, y - police.lDecalageTitre});
        std::array<int64_t, 21> hautLignes{};
        for (int k = 1; k <= lignes; ++k) {
            // Every line k from 1 to NombreLignes has a top, so the value is read directly.
            const int64_t h = *police.HautLigne(textes.modele, k, y);
            hautLignes[static_cast<size_t>(k)] = h;
            haut = std::min(haut, h);
            bas = std::max(bas, h);
        }
        // Horizontally, only a box starting right of the area is skipped, since its texts may
        // reach further right than its edge. Vertically, two title heights of margin are kept.
        if (x - l > zone.right() + 1 || bas + 2 * hauteurTexte < zone.top() - 1 ||
            haut - 2 * hauteurTexte > zone.bottom() + 1)
            continue;
        // Edges far off the surface are brought nearer, where they are not seen either: the
        // painter works in 32-bit fixed point and gives up on coordinates past its range.
        const auto proche = [](int64_t v, int mini, int maxi) {
            // With a zone from 0 to 799, -5000000 becomes -1000 and 5000 becomes 1799.
            return static_cast<double>(std::clamp<int64_t>(v, mini - kMarge, maxi + kMarge));
        };
        const QRectF boite(QPointF(proche(x - l, zone.left(), zone.right()), proche(y - u, zone.top(), zone.bottom())),
                           QPointF(proche(x + r, zone.left(), zone.right()), proche(y + d, zone.top(), zone.bottom())));
        if (imprimante) {
            p.setPen(QPen(noir, 0));
            p.drawRect(boite);
        } else {
            p.fillRect(boite, kCouleurFond);
        }
        // The current box's title is cyan and the others yellow; in the printer form both are
        // black.
        const QColor titre = imprimante ? noir : (n == courant ? QColor(0, 255, 255) : QColor(255, 255, 0));
        p.setFont(policeTitre);
        p.setPen(titre);
        // A text is left out only when it lies off the surface by more than a line's height.
        const auto texteVisible = [&](int64_t hautTexte, const QStaticText& st) {
            const QSizeF dim = st.size();
            return x - l + 2 * dim.height() + dim.width() >= zone.left() &&
                   hautTexte + 2 * dim.height() >= zone.top() && hautTexte - dim.height() <= zone.bottom();
        };
        // The title, two blanks and the screen number: title "T" for screen 12 gives "T  12".
        const QStaticText& titreBoite = cache.Texte(taille + 1, textes.titre + " " + " " + std::to_string(n));
        if (texteVisible(y - police.lDecalageTitre, titreBoite))
            p.drawStaticText(QPointF(x - l, y - police.lDecalageTitre), titreBoite);
        p.setFont(policeLignes);
        p.setPen(imprimante ? noir : QColor(0, 0, 255));
        for (int k = 1; k <= lignes; ++k) {
            const std::string& ligne = textes.ligne(k, n);
            // Blank lines are not drawn and take no place in the cache.
            if (blanc(ligne))
                continue;
            const QStaticText& texteLigne = cache.Texte(taille, ligne);
            const int64_t hautLigne = hautLignes[static_cast<size_t>(k)];
            if (texteVisible(hautLigne, texteLigne))
                p.drawStaticText(QPointF(x - l, hautLigne), texteLigne);
        }
    }
}

void DessinGraphe::TracerRectangleElastique(QPainter& p, const Graphe& g, float x, float y)
{
    // The pen and brush are restored afterwards, so the rubber band leaves the painter as it found
    // it.
    const QPen ancien = p.pen();
    const QBrush ancienne = p.brush();
    p.setPen(QPen(QColor(0, 255, 0), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(g.lSelectionGauche, g.lSelectionHaut), QPointF(x, y)));
    p.setPen(ancien);
    p.setBrush(ancienne);
}
