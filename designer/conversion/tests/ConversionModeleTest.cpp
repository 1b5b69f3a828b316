#include <gtest/gtest.h>

#include <map>

#include "ConversionModele.h"
#include "Documents.h"
#include "TableAttendue.h"
#include "ModeleTerminal.h"

namespace {
using namespace attendu;
struct Montage {
    EtatGenerateur etat;
    Graphe graphe;
    HoteEnregistreur hote{etat};

    // The model values already hold the new model, the chart stands at the default level.
    Montage(int precedent, int nouveau)
    {
        const ModeleTerminal* m = ModeleParCode(precedent);
        RemplitGraphe(graphe, {m->lignes, m->colonnes}, precedent);
        graphe.FixeNiveau(Graphe::kNiveauDefaut);
        etat.FixeModele(nouveau);
    }
    bool convertit(int precedent, int nouveau)
    {
        ConversionModele c(etat, graphe, hote);
        return c.Convertir(precedent, nouveau);
    }
};

TEST(ConversionModele, PairTableOnARichScreen)
{
    for (int p = 1; p <= 8; ++p) {
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(testing::Message() << "from model " << p << " to " << n);
            const std::string nom = kParClasse[classe(n)][classe(p)];
            const auto r = TableConversions::RoutinePour(p, n);
            ASSERT_EQ(r ? std::string(TableConversions::Description(*r).nom) : kAucune, nom);

            Montage m(p, n);
            RemplitEcranRiche(m.etat.Ecran(1), p);
            auto attendu = std::make_shared<cEcran>();
            RemplitEcranRiche(*attendu, p);
            if (nom != kAucune)
                appliqueAttendu(*attendu, attendus().at(nom), ModeleParCode(n)->colonnes);
            ASSERT_TRUE(m.convertit(p, n));
            EXPECT_EQ(Differences(m.etat.Ecran(1), *attendu), std::vector<std::string>{});
            if (nom == kAucune) {
                EXPECT_TRUE(m.hote.etapes.empty());
            }
        }
    }
}

TEST(ConversionModele, RoutinesNamedAndNoneForUnknownCodes)
{
    EXPECT_FALSE(TableConversions::RoutinePour(0, 3));
    EXPECT_FALSE(TableConversions::RoutinePour(9, 3));
    EXPECT_FALSE(TableConversions::RoutinePour(7, -1));
    EtatGenerateur etat;
    Graphe g;
    HoteEnregistreur hote(etat);
    ConversionModele c(etat, g, hote);
    EXPECT_TRUE(c.Convertir(12, 3));
    EXPECT_TRUE(hote.etapes.empty());
    EXPECT_FALSE(etat.EcranExiste(1));
}

// The window steps of each routine in order; the zoom names its anchor, the refresh the
// screen current at that moment.
TEST(ConversionModele, WindowStepsInOrderAnchorMadeCurrent)
{
    const std::string kAgrandit8 = "off,on,zoom";
    const std::string kAgrandit = "off,zoom,on";
    const std::string kReduit = "off,refresh,zoom,on";
    const std::string kZoomAvant = "off,zoom,refresh,on";
    const std::map<Routine, std::pair<int, int>> appels = {
        {Routine::Convertir4x16Vers8x16, {3, 4}},      {Routine::Convertir4x16Vers20Lignes, {1, 7}},
        {Routine::Convertir4x16Vers20x20, {2, 8}},     {Routine::Convertir8x16Vers4x16, {4, 3}},
        {Routine::Convertir8x16Vers20Lignes, {5, 6}},  {Routine::Convertir8x16Vers20x20, {4, 8}},
        {Routine::Convertir20x16Vers20x20, {6, 8}},    {Routine::Convertir20x16Vers20x24, {6, 7}},
        {Routine::Convertir20x20Vers20x24, {8, 7}},    {Routine::Convertir20x16Vers4x16, {6, 1}},
        {Routine::Convertir20x16Vers8x16, {6, 5}},     {Routine::Convertir20x24Vers4x16, {7, 2}},
        {Routine::Convertir20x20Vers4x16, {8, 3}},     {Routine::Convertir20x24Vers8x16, {7, 4}},
        {Routine::Convertir20x20Vers8x16, {8, 5}},     {Routine::Convertir20x24Vers20Lignes, {7, 8}},
        {Routine::Convertir20x20Vers20x16, {8, 6}},
    };
    ASSERT_EQ(appels.size(), 17u);
    for (const auto& [routine, pn] : appels) {
        const auto [p, n] = pn;
        const auto nom = TableConversions::Description(routine).nom;
        SCOPED_TRACE(nom);
        ASSERT_EQ(TableConversions::RoutinePour(p, n), routine);
        Montage m(p, n);
        // Screens 1 to 6 lie off the surface: the anchor is 7.
        for (int i = 1; i <= 6; ++i)
            m.graphe.Position(i) = {-500, 100};
        // The current screen holds a line 5 that every shrinking to 4 lines clears.
        m.hote.iEcranCourant = 9;
        m.etat.Ecran(9).MonAffichage(5)->sTexte = "cinq";

        ASSERT_TRUE(m.convertit(p, n));
        std::string ordre;
        for (const auto& e : m.hote.etapes)
            ordre += (ordre.empty() ? "" : ",") + e.substr(0, e.find(' '));
        const bool zoomAvant = routine == Routine::Convertir20x16Vers8x16;
        const auto& d = TableConversions::Description(routine);
        const bool reduit = d.etapes[0] == Etape::RedessinOff;
        const std::string attendu = routine == Routine::Convertir4x16Vers8x16 ? kAgrandit8
                                    : zoomAvant                              ? kZoomAvant
                                    : reduit                                 ? kReduit
                                                                             : kAgrandit;
        EXPECT_EQ(ordre, attendu);
        // The anchor is taken where the boxes stand when the zoom runs; in every routine but one
        // that is after the chart step, which keeps boxes 1 to 6 off the surface.
        EXPECT_NE(std::find(m.hote.etapes.begin(), m.hote.etapes.end(), "zoom 7"), m.hote.etapes.end());
        EXPECT_EQ(m.hote.iEcranCourant, 7);
        if (reduit && !zoomAvant) {
            EXPECT_NE(std::find(m.hote.etapes.begin(), m.hote.etapes.end(), "refresh 9"), m.hote.etapes.end());
            // The final refresh shows the current screen already converted.
            const bool versPetit = ModeleParCode(n)->lignes < 5;
            EXPECT_EQ(m.hote.texteLigne5AuRafraichissement, versPetit ? "" : "cinq");
        }
        if (zoomAvant) {
            EXPECT_NE(std::find(m.hote.etapes.begin(), m.hote.etapes.end(), "refresh 7"), m.hote.etapes.end());
        }
        // Level 5, the new model's extents times 1.2, the anchor centred.
        Graphe base;
        base.EtendueBoites(n);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.graphe.EtendueBoite[k], static_cast<int32_t>(std::nearbyint(base.EtendueBoite[k] * 1.2f)));
        EXPECT_EQ(m.graphe.iNiveauZoom, 5);
        if (!zoomAvant) {
            EXPECT_EQ(m.graphe.Position(7).X, 800);
            EXPECT_EQ(m.graphe.Position(7).Y, 600);
        }
        // Screens: all 100 after a rewriting routine, none made by a chart-only one.
        int existants = 0;
        for (int i = 1; i <= 100; ++i)
            existants += m.etat.EcranExiste(i);
        EXPECT_EQ(existants, d.travail ? 100 : 1);
    }
}

// Whole-routine chart: the chart step, the zoom's scaling, the same shift for every box.
TEST(ConversionModele, ChartThroughTheWholeRoutine)
{
    Montage m(3, 4);
    m.graphe.Position(1) = {10, 1};
    m.graphe.Position(2) = {30, 3};
    ASSERT_TRUE(m.convertit(3, 4));
    // (8, 2) and (26, 4), scaled to (10, 2) and (31, 5), then both shifted alike.
    const PointGraphe a = m.graphe.Position(1);
    const PointGraphe b = m.graphe.Position(2);
    EXPECT_EQ(b.X - a.X, 21);
    EXPECT_EQ(b.Y - a.Y, 3);

    // 20x16 to 8x16 zooms first, so its chart step works on zoomed positions.
    Montage z(6, 4);
    for (int i = 1; i <= 100; ++i)
        z.graphe.Position(i) = {-10, -10};
    z.graphe.Position(1) = {464, 15};
    z.graphe.Position(2) = {815, 1500};
    Graphe attendu = z.graphe;
    attendu.EtendueBoites(4);
    ASSERT_NE(attendu.ZoomGraphe(1.2f, 1600, 1200), 0);
    const auto* f = EchelleGraphe::LignePour(Routine::Convertir20x16Vers8x16, 4);
    ASSERT_TRUE(z.convertit(6, 4));
    for (int i : {1, 2, 50}) {
        const PointGraphe p = EchelleGraphe::Applique(f, attendu.Position(i));
        EXPECT_EQ(z.graphe.Position(i).X, p.X);
        EXPECT_EQ(z.graphe.Position(i).Y, p.Y);
    }
}

// A chart coordinate that would leave 32 bits refuses the routine before anything changes:
// in the chart step, in the zoom's scaling after it, in the zoom before it, or in its centring.
TEST(ConversionModele, OverflowRefusedWithNothingChanged)
{
    struct Cas {
        int p, n;
        PointGraphe point;  // of box 60
        bool autresLoin = false;
    };
    const Cas cas[] = {
        {3, 6, {0, 6753094}},           // Y x 318 past 2^31
        {3, 7, {1745921665, 0}},        // X x 1.23 rounds past 2^31
        {3, 7, {1745921664, 0}},        // the chart step fits, the zoom's x 1.2 does not
        {6, 4, {0, 1789569707}},        // 20x16 to 8x16 zooms first: x 1.2 past 2^31
        // Each box fits, the shift that centres them does not: no box on the surface, so the
        // zoom centres box 1, far left, which takes box 60, far right, past 2^31.
        {6, 8, {1700000000, 10}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.p << " -> " << c.n << " (" << c.point.X << ", " << c.point.Y << ")");
        Montage m(c.p, c.n);
        for (int i = 1; c.autresLoin && i <= 100; ++i)
            m.graphe.Position(i) = {-1700000000, 10};
        RemplitEcranRiche(m.etat.Ecran(5), c.p);
        auto avant = std::make_shared<cEcran>();
        RemplitEcranRiche(*avant, c.p);
        m.graphe.Position(60) = c.point;
        const Graphe grapheAvant = m.graphe;
        ConversionModele conv(m.etat, m.graphe, m.hote);
        const bool fait = conv.Convertir(c.p, c.n);
        EXPECT_FALSE(fait);
        EXPECT_TRUE(m.hote.etapes.empty());
        for (int i = 1; i <= 100; ++i) {
            EXPECT_EQ(m.graphe.Position(i).X, grapheAvant.Position(i).X);
            EXPECT_EQ(m.graphe.Position(i).Y, grapheAvant.Position(i).Y);
        }
        EXPECT_EQ(m.graphe.EtendueBoite, grapheAvant.EtendueBoite);
        EXPECT_EQ(m.graphe.iNiveauZoom, grapheAvant.iNiveauZoom);
        EXPECT_EQ(Differences(m.etat.Ecran(5), *avant), std::vector<std::string>{});
        int existants = 0;
        for (int i = 1; i <= 100; ++i)
            existants += m.etat.EcranExiste(i);
        EXPECT_EQ(existants, 1);
    }
}
}
