/*
 * Checks the chart scaling step of each conversion. EchelleGraphe::LignePour picks the row of
 * factors for a routine and a destination model, and Applique maps a chart point through that row.
 * Applique throws ravlin::text::OverflowError when a coordinate leaves the 32-bit range. The first
 * test runs every case of kCas through both calls. The second checks that the table holds 20 rows
 * and that every routine TableConversions selects has a row for its destination.
 */
#include <gtest/gtest.h>

#include <optional>

#include "EchelleGraphe.h"
#include "TableConversions.h"
#include "platform/text/BasicErrors.h"

namespace {
using R = Routine;

// One scaling case; modele is the model code passed to LignePour with the routine, the
// destination, as the second test pairs each routine with its target n.
struct Cas {
    Routine routine;
    int modele;
    PointGraphe avant;
    std::optional<PointGraphe> apres;  // none: the chart step overflows
};

// Every chart-step example of the conversions, ties included, and rows at the 32-bit edge.
const Cas kCas[] = {
    {R::Convertir4x16Vers8x16, 4, {10, 1}, PointGraphe{8, 2}},
    {R::Convertir4x16Vers8x16, 5, {30, 3}, PointGraphe{26, 4}},
    {R::Convertir4x16Vers8x16, 4, {464, 15}, PointGraphe{394, 22}},
    {R::Convertir4x16Vers20Lignes, 6, {464, 15}, PointGraphe{394, 53}},
    {R::Convertir4x16Vers20Lignes, 7, {464, 15}, PointGraphe{571, 52}},
    {R::Convertir4x16Vers20x20, 8, {464, 15}, PointGraphe{478, 52}},
    {R::Convertir4x16Vers8x16, 4, {-37, -8}, PointGraphe{-31, -12}},
    {R::Convertir4x16Vers20Lignes, 6, {-37, -8}, PointGraphe{-31, -28}},
    {R::Convertir4x16Vers20Lignes, 7, {-37, -8}, PointGraphe{-46, -28}},
    {R::Convertir4x16Vers20x20, 8, {-37, -8}, PointGraphe{-38, -28}},
    {R::Convertir4x16Vers20Lignes, 6, {10, 1}, PointGraphe{8, 4}},
    {R::Convertir4x16Vers20Lignes, 7, {10, 1}, PointGraphe{12, 4}},
    {R::Convertir4x16Vers20x20, 8, {10, 1}, PointGraphe{10, 4}},
    {R::Convertir8x16Vers4x16, 3, {464, 15}, PointGraphe{371, 7}},
    {R::Convertir8x16Vers20Lignes, 6, {464, 15}, PointGraphe{390, 28}},
    {R::Convertir8x16Vers20Lignes, 7, {464, 15}, PointGraphe{557, 29}},
    {R::Convertir8x16Vers20x20, 8, {464, 15}, PointGraphe{464, 29}},
    {R::Convertir8x16Vers4x16, 1, {100, 100}, PointGraphe{80, 47}},
    {R::Convertir8x16Vers20Lignes, 6, {100, 100}, PointGraphe{84, 189}},
    {R::Convertir8x16Vers20Lignes, 7, {100, 100}, PointGraphe{120, 196}},
    {R::Convertir8x16Vers20x20, 8, {100, 100}, PointGraphe{100, 196}},
    {R::Convertir8x16Vers4x16, 2, {-37, -8}, PointGraphe{-30, -4}},
    {R::Convertir20x16Vers20x20, 8, {464, 90}, PointGraphe{464, 75}},
    {R::Convertir20x16Vers20x20, 8, {0, 0}, PointGraphe{0, 0}},
    {R::Convertir20x16Vers20x20, 8, {464, 15}, PointGraphe{464, 12}},
    {R::Convertir20x16Vers20x20, 8, {581, 21}, PointGraphe{581, 18}},
    {R::Convertir20x16Vers20x20, 8, {698, 6}, PointGraphe{698, 5}},
    {R::Convertir20x16Vers20x24, 7, {100, 100}, PointGraphe{113, 87}},
    {R::Convertir20x16Vers20x24, 7, {464, 1500}, PointGraphe{524, 1305}},
    {R::Convertir20x20Vers20x24, 7, {100, 100}, PointGraphe{99, 83}},
    {R::Convertir20x20Vers20x24, 7, {464, 1500}, PointGraphe{459, 1245}},
    {R::Convertir20x16Vers4x16, 3, {464, 15}, PointGraphe{367, 3}},
    {R::Convertir20x16Vers4x16, 3, {815, 1500}, PointGraphe{644, 332}},
    {R::Convertir20x16Vers8x16, 4, {464, 15}, PointGraphe{371, 6}},
    {R::Convertir20x16Vers8x16, 4, {815, 1500}, PointGraphe{652, 569}},
    {R::Convertir20x24Vers4x16, 3, {464, 15}, PointGraphe{274, 3}},
    {R::Convertir20x20Vers4x16, 3, {464, 15}, PointGraphe{321, 3}},
    {R::Convertir20x24Vers4x16, 3, {100, 100}, PointGraphe{59, 20}},
    {R::Convertir20x20Vers4x16, 3, {100, 100}, PointGraphe{69, 20}},
    {R::Convertir20x24Vers4x16, 3, {-37, -8}, PointGraphe{-22, -2}},
    {R::Convertir20x20Vers4x16, 3, {-37, -8}, PointGraphe{-26, -2}},
    {R::Convertir20x24Vers4x16, 3, {150, 0}, PointGraphe{88, 0}},
    {R::Convertir20x24Vers4x16, 3, {50, 0}, PointGraphe{30, 0}},
    {R::Convertir20x20Vers4x16, 3, {1500, 1500}, PointGraphe{1036, 298}},
    {R::Convertir20x24Vers8x16, 4, {340, 460}, PointGraphe{201, 161}},
    {R::Convertir20x20Vers8x16, 5, {340, 460}, PointGraphe{233, 163}},
    {R::Convertir20x24Vers20Lignes, 6, {464, 15}, PointGraphe{274, 12}},
    {R::Convertir20x24Vers20Lignes, 6, {1000, 1500}, PointGraphe{590, 1230}},
    {R::Convertir20x24Vers20Lignes, 8, {464, 15}, PointGraphe{325, 12}},
    {R::Convertir20x24Vers20Lignes, 8, {815, 60}, PointGraphe{570, 50}},
    {R::Convertir20x24Vers20Lignes, 7, {815, 60}, PointGraphe{815, 60}},
    {R::Convertir20x24Vers20Lignes, 1, {-3, 2147483647}, PointGraphe{-3, 2147483647}},
    {R::Convertir20x20Vers20x16, 6, {464, 15}, PointGraphe{318, 12}},
    {R::Convertir20x20Vers20x16, 6, {1000, 1500}, PointGraphe{685, 1245}},
    // The 32-bit edge: the integer product, then the rounded result.
    {R::Convertir4x16Vers20Lignes, 6, {0, 6753093}, PointGraphe{0, 23860929}},
    {R::Convertir4x16Vers20Lignes, 6, {0, 6753094}, std::nullopt},
    {R::Convertir4x16Vers20Lignes, 6, {0, -6753093}, PointGraphe{0, -23860929}},
    {R::Convertir4x16Vers20Lignes, 6, {0, -6753094}, std::nullopt},
    {R::Convertir4x16Vers20Lignes, 7, {1745921664, 0}, PointGraphe{2147483647, 0}},
    {R::Convertir4x16Vers20Lignes, 7, {1745921665, 0}, std::nullopt},
    {R::Convertir4x16Vers20Lignes, 7, {-1745921665, 0}, PointGraphe{-2147483648, 0}},
    {R::Convertir4x16Vers20Lignes, 7, {-1745921666, 0}, std::nullopt},
    {R::Convertir8x16Vers20x20, 8, {2147483647, 0}, PointGraphe{2147483647, 0}},
};

// The edge cases show where rounding meets int32. Y 6753093 scales to 23860929 while 6753094
// throws, and X reaches 2147483647 from 1745921664 while the next value throws. On the negative
// side the limit is one further out, -1745921665 giving -2147483648, since int32 holds one more
// negative value.
TEST(EchelleGraphe, EveryExampleAndTheEdge)
{
    for (const Cas& c : kCas) {
        // The routine's name only labels the trace, so a failing case is named by routine, model
        // and point.
        const auto nom = TableConversions::Description(c.routine).nom;
        SCOPED_TRACE(testing::Message() << nom << " model " << c.modele << " (" << c.avant.X << ", "
                                        << c.avant.Y << ")");
        // The row may be null and is passed on as it is: Convertir20x24Vers20Lignes with model 7
        // has none, and its case expects (815, 60) back unchanged.
        const LigneFacteurs* ligne = EchelleGraphe::LignePour(c.routine, c.modele);
        if (!c.apres) {
            // An expected overflow is checked by exception type alone, and continue skips the
            // value checks.
            EXPECT_THROW(EchelleGraphe::Applique(ligne, c.avant), ravlin::text::OverflowError);
            continue;
        }
        const PointGraphe p = EchelleGraphe::Applique(ligne, c.avant);
        EXPECT_EQ(p.X, c.apres->X);
        EXPECT_EQ(p.Y, c.apres->Y);
    }
}

TEST(EchelleGraphe, TwentyRowsOnePerRoutineAndModel)
{
    // This counts the whole table, so an added or removed row fails here even when no pair below
    // needs it.
    EXPECT_EQ(EchelleGraphe::Lignes().size(), 20u);
    // Every rewriting or chart-only routine has a row for the models that call it, except the
    // narrowing of 20x24 for a code that never calls it.
    for (int p = 1; p <= 8; ++p)
        for (int n = 1; n <= 8; ++n)
            if (const auto r = TableConversions::RoutinePour(p, n)) {
                // Every ordered pair of codes 1 to 8 is tried, skipping pairs for which
                // RoutinePour returns no routine; rows are looked up by the destination n, as in
                // the first test.
                EXPECT_NE(EchelleGraphe::LignePour(*r, n), nullptr) << p << " -> " << n;
            }
    // This routine has no row for model 7; since the loop above passes, RoutinePour never selects
    // it with 7 as destination.
    EXPECT_EQ(EchelleGraphe::LignePour(Routine::Convertir20x24Vers20Lignes, 7), nullptr);
}
}
