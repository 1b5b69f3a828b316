#include <gtest/gtest.h>

#include <QPainter>
#include <utility>

#include "../../app/tests/BancDesigner.h"
#include "SurfaceGraphe.h"

// A surface hidden while its window changes size (a document opened while the main window is
// being laid out) keeps what is drawn on it, and shows it once it is shown again.
TEST(SurfaceGraphe, DrawingWhileHiddenAfterAResizeIsKept)
{
    testApp();
    QWidget fenetre;
    auto* surface = new SurfaceGraphe(&fenetre);
    surface->setGeometry(0, 0, 80, 20);
    fenetre.show();
    // Into the persistent image, then onto the working copy.
    for (const auto& [persistante, taille] : {std::pair{true, QSize(600, 400)}, std::pair{false, QSize(700, 450)}}) {
        SCOPED_TRACE(persistante);
        surface->hide();
        surface->resize(taille);
        surface->setAutoRedraw(persistante);
        {
            QPainter p(&surface->Cible());
            p.fillRect(500, 300, 10, 10, Qt::red);
        }
        surface->show();
        EXPECT_EQ(surface->Affichee().size(), taille);
        EXPECT_EQ(surface->Affichee().pixelColor(505, 305), QColor(Qt::red));
    }
}
