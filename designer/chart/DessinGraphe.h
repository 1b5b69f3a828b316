#pragma once
#include <QColor>
#include <QFont>
#include <QStaticText>
#include <functional>
#include <string>
#include <unordered_map>

#include "Graphe.h"
#include "LiensGraphe.h"
#include "PoliceBoite.h"

class QPainter;
class QPaintDevice;

// Paints the chart with QPainter: link curves, screen boxes in their screen and printable
// forms, the rubber band. Shared by the chart surface, the chart print and the benchmark.
class DessinGraphe {
public:
    static const QColor kCouleurFond;  // RGB(230, 230, 240): box fill and links on screen

    // Texts laid out once and then drawn from that layout, with the same pixels: a redraw draws
    // some 500 texts that seldom change from one redraw to the next.
    class CacheTextes {
    public:
        const QStaticText& Texte(int points, const std::string& cp1252);

    private:
        static constexpr size_t kMaximum = 8192;
        size_t nombre_ = 0;
        std::unordered_map<int, std::unordered_map<std::string, QStaticText>> textes_;
    };

    struct Textes {
        // Composed text of display line (1 to 20) of a screen (1 to 100), Windows-1252.
        std::function<const std::string&(int ligne, int ecran)> ligne;
        std::string titre;  // the language text that names a box
        int modele = 3;
        CacheTextes* cache = nullptr;  // kept across redraws by the caller; none: laid out afresh
    };

    static QFont Police(int points);
    // Measures texts as they will be drawn on the device.
    static PoliceBoite::Mesure Mesure(const QPaintDevice& support);

    static void DessinerLien(QPainter& p, const Graphe& g, int de, int vers, const QColor& couleur);
    static void AfficherLiens(QPainter& p, const Graphe& g, const LiensGraphe::Touches& touches, const QColor& couleur);
    static void DessinerTableLiens(QPainter& p, const Graphe& g, const LiensGraphe& liens, const QColor& couleur);
    // The 100 boxes in screen-number order, current one with its cyan title (0 for none).
    static void DessinerGraphique(QPainter& p, const Graphe& g, const PoliceBoite& police, const Textes& textes,
                                  int courant);
    // The printable form: black outlines and texts, no highlight.
    static void DessinerGraphiquePrinter(QPainter& p, const Graphe& g, const PoliceBoite& police,
                                         const Textes& textes);
    static void TracerRectangleElastique(QPainter& p, const Graphe& g, float x, float y);

private:
    enum class Forme { Ecran, Courant, Imprimante };
    static void dessinerBoites(QPainter& p, const Graphe& g, const PoliceBoite& police, const Textes& textes,
                               int courant, bool imprimante);
};
